#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/model/ResourceModel.h"
#include "platform/content/Reflection.h"
#include "platform/content/Template.h"
#include "platform/math/MathTypes.h"
#include "platform/object/Behaviour.h"
#include "platform/object/GameObject.h"
#include "platform/object/Ref.h"
#include "platform/reactive/Disposable.h"
#include "platform/reactive/Observable.h"
#include "platform/reactive/ReactiveProperty.h"
#include "platform/reactive/Subject.h"
#include "platform/reactive/Unit.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/graphics/TextLabel.h"
#include "ui/views/ApproveCancelModal.h"
#include "ui/views/PanelView.h"
#include "ui/views/UIView_Panel.h"
#include "ui/widgets/MoveOccupierArrows.h"
#include "ui/widgets/ResourceBarView.h"
#include "ui/widgets/SimpleButton.h"

namespace quillon {

class SlotOccupierInstance;

// The base screen's HUD: resource bars, the build menu, the options of the selected building
// (its information panel, or "Finish Now" while it is under construction), the move arrows and
// approve/cancel pair of a placement, the settings window, the test-own-base button, and the one
// stream of selection interruptions.
class UIManager : public platform::Behaviour {
    QUILLON_COMPONENT(UIManager)

public:
    static void Reflect(platform::Reflection<UIManager>& r);

    UIManager() = default;
    UIManager(const UIManager& other);
    ~UIManager() override;

    static UIManager* Instance() { return instance_; }

    platform::Ref<platform::GameObject> MainUI;
    platform::Ref<platform::GameObject> EconomyView;
    platform::Ref<platform::GameObject> BuildViewContent;
    platform::Ref<PanelView> BuildMenu;
    platform::Ref<platform::GameObject> ContextualBuildingOptions;
    platform::Template* SettingsPrefab = nullptr;
    platform::Template* ResourceBarPrefab = nullptr;
    platform::Template* PurchasablePrefab = nullptr;
    platform::Template* ArrowsPrefab = nullptr;
    platform::Template* ApproveCancelPrefab = nullptr;
    platform::Template* MinerInformationPanel = nullptr;
    platform::Template* BarracksInformationPanel = nullptr;
    platform::Template* UpgradeInformationPanel = nullptr;
    platform::Ref<platform::TextLabel> ContextualBuildingOptionsHeader;
    platform::Ref<SimpleButton> InfoButton;
    platform::Ref<SimpleButton> UpgradeButton;
    platform::Ref<SimpleButton> FinishConstructionButton;
    int _menuQuality = 1;
    platform::Ref<platform::Button> TestYourOwnBase;

    // While true the late step (closing the options, the test button) does nothing.
    bool StopCloseContext = false;
    platform::BehaviorSubject<bool> UpgradeInProgress{false};
    platform::Observable<platform::Unit> OnSelectionInterruption() const {
        return _onSelectionInterruption.AsObservable();
    }

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // Shows MainUI (the base has loaded).
    void Activate();
    void OnBaseLoaded();

    void CreateResourceBar(const ResourceAmountTuple& tuple);
    const std::vector<platform::Ref<ResourceBarView>>& ResourceBars() const { return _resourceBarInstances; }
    // Shows `time` seconds as hh:mm:ss on the resource's bar while above 0, hides it otherwise.
    void UpdateResourceBarTimer(const ResourceModel* resource, float time);

    void PopulateBuildView();
    void PopulateContextualBuildingOptionsView(SlotOccupierInstance& instance);
    // Pays and finishes at once, only while the building is still under construction.
    void PayToFinishConstrcution(SlotOccupierInstance& instance, ResourceModel* resource, int cost);
    void ClearUI();
    UIView_Panel* CurrentPanel() const { return _panel.Get(); }

    void RequestMovementArrows(platform::Transform* follow);
    void RequestStopMovementArrows();
    void RequestApproveCancel(std::function<void()> cancel, std::function<void()> approve, platform::Transform* stickTo,
                              platform::Quaternion rotation);
    void RequesStopApproveCancel();
    MoveOccupierArrows* Arrows() const { return _arrowsInstance.Get(); }
    ApproveCancelModal* ApproveCancel() const { return _modalInstance.Get(); }

    void RequestSettings();
    platform::DisposablePtr AddInterruptionSource(platform::Observable<platform::Unit> source);

private:
    void CloseOptionsUnlessSelected();
    void UpdateTestYourOwnBase();

    static UIManager* instance_;

    std::vector<platform::Ref<ResourceBarView>> _resourceBarInstances;
    platform::Ref<MoveOccupierArrows> _arrowsInstance;
    platform::Ref<ApproveCancelModal> _modalInstance;
    platform::Subject<platform::Unit> _onSelectionInterruption;
    platform::Ref<UIView_Panel> _panel;
    platform::Ref<platform::GameObject> _settings;
    platform::DisposablePtr baseLoaded_;
};

}  // namespace quillon
