#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "base/buildings/BuildStatus.h"
#include "platform/content/ContentFields.h"
#include "platform/content/Reflection.h"
#include "platform/content/Template.h"
#include "platform/loop/Routine.h"
#include "platform/object/Behaviour.h"
#include "platform/object/GameObject.h"
#include "platform/object/Ref.h"
#include "platform/reactive/AuthoredEvent.h"
#include "platform/rendering/Material.h"
#include "platform/rendering/Renderer.h"

namespace quillon {

class Slot;
class SlotOccupierInstance;

// The scene side of a building, made from its model's view template and placed on its slot's
// view. It shows the construction timer while a construction runs and the placement shading.
class SlotOccupierView : public platform::Behaviour {
    QUILLON_COMPONENT(SlotOccupierView)

public:
    static void Reflect(platform::Reflection<SlotOccupierView>& r);
    // Where buildings wait while their slot has no view yet (the block scene is not loaded).
    static constexpr platform::Vector3 FAR_POINT{3000.0f, 3000.0f, 3000.0f};

    platform::Ref<platform::Transform> BasePositioner;
    platform::Ref<platform::Transform> TopPositioner;
    // The construction timer template.
    platform::Template* ProgressPrefab = nullptr;
    platform::Ref<platform::GameObject> Canvas;
    platform::AuthoredEvent<> DuringConstruction;
    platform::AuthoredEvent<> OnFinishConstruction;
    platform::AuthoredEvent<> OnFinishConstructionReal;

    // A view from the model's template on the slot; none (logged when the template is wrong)
    // without a template.
    static SlotOccupierView* Create(SlotOccupierInstance& instance, Slot* slot);

    std::shared_ptr<SlotOccupierInstance> Data() const { return data_.lock(); }
    // Parents the view under the slot's view at its building point; while the slot has no view
    // the view waits at FAR_POINT and is placed once the view exists.
    void SetNewSlot(Slot* slot);
    void Construct(const BuildStatus& status);
    void Shade();
    void Unshade();
    void FinishConstrcution();

    platform::GameObject* Timer() const { return timer_.Get(); }
    const std::optional<BuildStatus>& ShownStatus() const { return shown_; }


private:
    platform::Routine PlaceWhenSlotHasView();
    bool WaitingForSlotView() const;
    void PlaceOnSlotView();

    std::weak_ptr<SlotOccupierInstance> data_;
    platform::Ref<platform::Renderer> renderer_;
    std::vector<std::shared_ptr<platform::Material>> normalMaterials_;
    std::vector<std::shared_ptr<platform::Material>> shadedMaterials_;
    std::optional<BuildStatus> shown_;
    platform::Ref<platform::GameObject> timer_;
    platform::RoutineHandle placing_;
};

}  // namespace quillon
