/*
 * Places two buttons on either side of the screen point of a followed transform. Bind stores the
 * target, adds the click callbacks and activates the object; Update then projects the target
 * through the main camera and moves the buttons; Unbind drops the listeners and deactivates the
 * object.
 */
#include "ui/views/ApproveCancelModal.h"

#include <algorithm>

#include "platform/app/Screen.h"
#include "platform/object/GameObject.h"
#include "platform/rendering/Camera.h"
#include "platform/ui/layout/RectTransform.h"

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

// _target is not reset here, so Target() can still return the last followed transform while the
// pair is hidden.
void ApproveCancelModal::Unbind() {
    if (platform::Button* button = Cancel.Get()) button->OnClick.RemoveAllListeners();
    if (platform::Button* button = Approve.Get()) button->OnClick.RemoveAllListeners();
    GetGameObject()->SetActive(false);
}

void ApproveCancelModal::Update() {
    platform::Transform* target = _target.Get();
    platform::Camera* camera = platform::Camera::Main();
    // With no target or no main camera the buttons keep their last position.
    if (!target || !camera) return;
    // Offset is added after the projection, so it counts in screen units, not world units.
    platform::Vector3 point = camera->WorldToScreenPoint(target->Position()) + Offset;
    const platform::Vector3 half(Spacing / 2.0f, 0.0f, 0.0f);
    // A building at the edge of the view keeps both buttons on the screen, where they can be tapped.
    const platform::Vector2 size = ButtonSize();
    // The reach is the distance from the pair's centre to its outer edge. With Spacing 25 and
    // buttons 100 wide it is 12.5 + 50 = 62.5, so on a screen 1000 wide point.x stays between 62.5
    // and 937.5.
    const float reachX = half.x + size.x / 2.0f;
    const float reachY = size.y / 2.0f;
    const float width = static_cast<float>(platform::Screen::Width());
    const float height = static_cast<float>(platform::Screen::Height());
    // std::clamp needs a low bound that is not above the high one, so an axis too small for the
    // pair is left unclamped.
    if (width >= 2.0f * reachX) point.x = std::clamp(point.x, reachX, width - reachX);
    if (height >= 2.0f * reachY) point.y = std::clamp(point.y, reachY, height - reachY);
    if (platform::Button* button = Cancel.Get()) button->GetTransform()->SetPosition(point - half);
    if (platform::Button* button = Approve.Get()) button->GetTransform()->SetPosition(point + half);
}

platform::Vector2 ApproveCancelModal::ButtonSize() const {
    platform::Vector2 size{0.0f, 0.0f};
    for (const platform::Button* button : {Cancel.Get(), Approve.Get()}) {
        // A missing button or RectTransform adds nothing to the size; with neither present, only
        // Spacing counts in the reach.
        const auto* rect = button ? button->GetGameObject()->GetComponent<platform::RectTransform>() : nullptr;
        if (!rect) continue;
        const platform::Rect screen = rect->ScreenRect();
        size = {std::max(size.x, screen.Width), std::max(size.y, screen.Height)};
    }
    return size;
}

}  // namespace quillon
