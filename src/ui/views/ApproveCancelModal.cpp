#include "ui/views/ApproveCancelModal.h"

#include "platform/object/GameObject.h"
#include "platform/rendering/Camera.h"

namespace quillon {

void ApproveCancelModal::Reflect(platform::Reflection<ApproveCancelModal>& r) {
    r.Field("Cancel", &ApproveCancelModal::Cancel)
     .Field("Approve", &ApproveCancelModal::Approve)
     .Field("Offset", &ApproveCancelModal::Offset)
     .Field("Spacing", &ApproveCancelModal::Spacing);
}

void ApproveCancelModal::Bind(std::function<void()> cancel, std::function<void()> approve, platform::Transform* stick,
                              platform::Quaternion rotation) {
    _target = stick;
    if (platform::Button* button = Cancel.Get()) button->OnClick.AddListener(std::move(cancel));
    if (platform::Button* button = Approve.Get()) button->OnClick.AddListener(std::move(approve));
    GetTransform()->SetRotation(rotation);
    GetGameObject()->SetActive(true);
}

void ApproveCancelModal::Unbind() {
    if (platform::Button* button = Cancel.Get()) button->OnClick.RemoveAllListeners();
    if (platform::Button* button = Approve.Get()) button->OnClick.RemoveAllListeners();
    GetGameObject()->SetActive(false);
}

void ApproveCancelModal::Update() {
    platform::Transform* target = _target.Get();
    platform::Camera* camera = platform::Camera::Main();
    if (!target || !camera) return;
    const platform::Vector3 point = camera->WorldToScreenPoint(target->Position()) + Offset;
    const platform::Vector3 half(Spacing / 2.0f, 0.0f, 0.0f);
    if (platform::Button* button = Cancel.Get()) button->GetTransform()->SetPosition(point - half);
    if (platform::Button* button = Approve.Get()) button->GetTransform()->SetPosition(point + half);
}

}  // namespace quillon
