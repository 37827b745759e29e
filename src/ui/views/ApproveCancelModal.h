#pragma once

#include <functional>

#include "platform/content/Reflection.h"
#include "platform/math/MathTypes.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/object/Transform.h"
#include "platform/ui/controls/Button.h"

namespace quillon {

// The approve and cancel pair that follows a world object on screen while a building is placed:
// each frame Cancel sits Spacing / 2 to the left of the target's screen point (plus Offset) and
// Approve as far to the right. Made once by the base HUD and reused: bound and shown, unbound
// and hidden. Near an edge of the screen the pair moves inwards just enough to stay whole on it.
class ApproveCancelModal : public platform::Behaviour {
    QUILLON_COMPONENT(ApproveCancelModal)

public:
    static void Reflect(platform::Reflection<ApproveCancelModal>& r);

    platform::Ref<platform::Button> Cancel;
    platform::Ref<platform::Button> Approve;
    platform::Vector3 Offset{0.0f, 0.0f, 0.0f};
    float Spacing = 25.0f;

    // Adds the two callbacks as click listeners (earlier ones stay until Unbind), follows
    // `stick`, turns to `rotation` and shows the pair.
    void Bind(std::function<void()> cancel, std::function<void()> approve, platform::Transform* stick,
              platform::Quaternion rotation);
    // Removes every click listener of both buttons and hides the pair.
    void Unbind();

    platform::Transform* Target() const { return _target.Get(); }

    void Update() override;

private:
    // The larger width and height of the two buttons on screen.
    platform::Vector2 ButtonSize() const;

    platform::Ref<platform::Transform> _target;
};

}  // namespace quillon
