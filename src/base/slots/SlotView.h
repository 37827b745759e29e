#pragma once

#include "platform/content/Reflection.h"
#include "platform/object/Behaviour.h"
#include "platform/object/GameObject.h"
#include "platform/object/Ref.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Sprite.h"

namespace quillon {

class Slot;
class SlotViewParameters;

// The scene side of a building place, in the block scene: three images, the points where a
// building stands, an effect and the tap target. Bound to its slot when the block loads.
class SlotView : public platform::Behaviour {
    QUILLON_COMPONENT(SlotView)

public:
    static void Reflect(platform::Reflection<SlotView>& r);
    platform::Ref<platform::Image> Background;
    platform::Ref<platform::Image> UtilityIcon;
    platform::Ref<platform::Image> Outline;
    platform::Ref<platform::Transform> TopPositioner;
    platform::Ref<platform::Transform> BasePositioner;
    platform::Ref<platform::ParticleSystem> PSView;
    platform::Ref<platform::GameObject> Selectable;
    // The bound slot (set by the slot, cleared when the slot goes).
    quillon::Slot* Slot = nullptr;

    // Makes this view's object the selected one, then reports the slot as selected.
    void Select();
    // Each image shows its sprite when the parameters have one, and is hidden otherwise.
    void ManipulateView(const SlotViewParameters& parameters);
    void TurnOff();
    void TurnOffSelectable();

    // Where the building view stands: TopPositioner, or the view's own transform without one.
    platform::Transform* BuildingAnchor() const;

    void Awake() override;
    void OnDestroy() override;


private:
    platform::SpritePtr initialBackground_;
    platform::SpritePtr initialIcon_;
    platform::SpritePtr initialOutline_;
};

}  // namespace quillon
