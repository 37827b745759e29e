/*
 * Runs the base HUD: resource bars, the build menu, building panels and options, placement helpers
 * and the settings window. One registered instance serves the other HUD components, which feed
 * their taps and drags into its shared interruption stream. Opening a menu or options view fills
 * it from the current game state and binds its buttons to game actions, and LateUpdate then closes
 * the options once the selection moves elsewhere. Windows and helpers made at run time are held by
 * reference and checked before use, since they can be gone by then.
 */
#include "ui/hud/UIManager.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "base/buildings/BarracksOccupierInstance.h"
#include "base/buildings/MinerOccupierInstance.h"
#include "base/buildings/SlotOccupierInstance.h"
#include "base/buildings/SlotOccupierModel.h"
#include "base/buildings/SlotOccupierView.h"
#include "base/buildings/UpgradeOccupierInstance.h"
#include "base/slots/Slot.h"
#include "base/slots/SlotView.h"
#include "core/model/GameModels.h"
#include "core/model/GameState.h"
#include "core/session/GameManager.h"
#include "platform/log/Log.h"
#include "platform/rendering/QualitySettings.h"
#include "platform/text/TextFormat.h"
#include "platform/ui/events/EventSystem.h"
#include "ui/views/BaseView.h"
#include "ui/widgets/IconSprite.h"
#include "ui/widgets/PurchasableItemView.h"

namespace quillon {

using platform::GameObject;
using platform::Log;

// Set in Awake and cleared by the destructor, so callers must expect null outside that span.
UIManager* UIManager::instance_ = nullptr;

void UIManager::Reflect(platform::Reflection<UIManager>& r) {
    r.Field("MainUI", &UIManager::MainUI)
        .Field("EconomyView", &UIManager::EconomyView)
        .Field("BuildViewContent", &UIManager::BuildViewContent)
        .Field("BuildMenu", &UIManager::BuildMenu)
        .Field("ContextualBuildingOptions", &UIManager::ContextualBuildingOptions)
        .Field("SettingsPrefab", &UIManager::SettingsPrefab)
        .Field("ResourceBarPrefab", &UIManager::ResourceBarPrefab)
        .Field("PurchasablePrefab", &UIManager::PurchasablePrefab)
        .Field("ArrowsPrefab", &UIManager::ArrowsPrefab)
        .Field("ApproveCancelPrefab", &UIManager::ApproveCancelPrefab)
        .Field("MinerInformationPanel", &UIManager::MinerInformationPanel)
        .Field("BarracksInformationPanel", &UIManager::BarracksInformationPanel)
        .Field("UpgradeInformationPanel", &UIManager::UpgradeInformationPanel)
        .Field("ContextualBuildingOptionsHeader", &UIManager::ContextualBuildingOptionsHeader)
        .Field("InfoButton", &UIManager::InfoButton)
        .Field("UpgradeButton", &UIManager::UpgradeButton)
        .Field("FinishConstructionButton", &UIManager::FinishConstructionButton)
        .Field("_menuQuality", &UIManager::_menuQuality)
        .Field("TestYourOwnBase", &UIManager::TestYourOwnBase)
        .Method("PopulateBuildView", &UIManager::PopulateBuildView)
        .Method("RequestSettings", &UIManager::RequestSettings)
        .Method("ClearUI", &UIManager::ClearUI)
        .Method("Activate", &UIManager::Activate);
}

// Copies the authored fields and StopCloseContext. Run-time state, such as the open panel,
// resource bars, helpers and the base-loaded subscription, is left out, so a copy does not control
// objects that belong to the source.
UIManager::UIManager(const UIManager& other)
    : Behaviour(other),
      MainUI(other.MainUI),
      EconomyView(other.EconomyView),
      BuildViewContent(other.BuildViewContent),
      BuildMenu(other.BuildMenu),
      ContextualBuildingOptions(other.ContextualBuildingOptions),
      SettingsPrefab(other.SettingsPrefab),
      ResourceBarPrefab(other.ResourceBarPrefab),
      PurchasablePrefab(other.PurchasablePrefab),
      ArrowsPrefab(other.ArrowsPrefab),
      ApproveCancelPrefab(other.ApproveCancelPrefab),
      MinerInformationPanel(other.MinerInformationPanel),
      BarracksInformationPanel(other.BarracksInformationPanel),
      UpgradeInformationPanel(other.UpgradeInformationPanel),
      ContextualBuildingOptionsHeader(other.ContextualBuildingOptionsHeader),
      InfoButton(other.InfoButton),
      UpgradeButton(other.UpgradeButton),
      FinishConstructionButton(other.FinishConstructionButton),
      _menuQuality(other._menuQuality),
      TestYourOwnBase(other.TestYourOwnBase),
      StopCloseContext(other.StopCloseContext) {}

UIManager::~UIManager() {
    // A duplicate that Awake turned away must not unregister the real instance when it is
    // destroyed.
    if (instance_ == this) instance_ = nullptr;
}

void UIManager::Awake() {
    // The first manager to wake stays registered, and a later one removes itself.
    if (instance_ && instance_ != this) {
        platform::Destroy(this);
        return;
    }
    instance_ = this;
}

void UIManager::Start() {
    // A duplicate may still exist when Start runs, and it must not subscribe as well.
    if (instance_ != this) return;
    if (GameManager* manager = GameManager::Instance()) {
        baseLoaded_ = manager->OnBaseLoaded.Subscribe([this] { OnBaseLoaded(); });
        Disposables().Add(baseLoaded_);
    }
}

// Completes the stream, so subscribers know that no more interruptions will come from this HUD.
void UIManager::OnDestroy() { _onSelectionInterruption.OnCompleted(); }

void UIManager::Activate() {
    if (GameObject* main = MainUI.Get()) main->SetActive(true);
}

void UIManager::OnBaseLoaded() { platform::QualitySettings::SetQualityLevel(_menuQuality); }

// ---- Resource bars -------------------------------------------------------------------------------

void UIManager::CreateResourceBar(const ResourceAmountTuple& tuple) {
    // Both the prefab's view component and the parent are needed, so they are checked together
    // before anything is made.
    const ResourceBarView* prefab = ResourceBarPrefab ? ResourceBarPrefab->GetComponent<ResourceBarView>() : nullptr;
    GameObject* parent = EconomyView.Get();
    if (!prefab || !parent) {
        Log::Error("UIManager has no ResourceBarPrefab with a ResourceBarView or no EconomyView, so no resource bar is "
                   "shown; set both on the HUD.");
        return;
    }
    ResourceModel* resource = tuple.Resource;
    // The bar gets a function instead of a number. It looks up the current player on each call, so
    // it does not hold on to an old one, and gives 0 when there is no player or the economy lacks
    // the resource.
    ResourceBarView* bar = ResourceBarView::Create(parent->GetTransform(), *prefab, resource, [resource] {
        Player* player = GameState::CurrentPlayer();
        return player && player->Economy().Contains(resource) ? GameState::TruncateAmount(player->Economy().Amount(resource))
                                                              : 0;
    });
    if (bar) _resourceBarInstances.emplace_back(bar);
}

void UIManager::UpdateResourceBarTimer(const ResourceModel* resource, float time) {
    // Only the first live bar for the resource is updated. References to destroyed bars stay in
    // the list and are skipped.
    for (const auto& entry : _resourceBarInstances) {
        ResourceBarView* bar = entry.Get();
        if (!bar || bar->Resource() != resource) continue;
        platform::TextLabel* timer = bar->Timer.Get();
        if (!timer) return;
        if (time > 0.0f) {
            // Widened to double before the multiplication, because tick counts soon exceed what a
            // float can hold exactly. A time of 90 seconds reads "00:01:30".
            const auto ticks = static_cast<std::int64_t>(static_cast<double>(time) * platform::TimeSpan::TICKS_PER_SECOND);
            timer->SetText(platform::FormatTimeSpan(ticks, "hh\\:mm\\:ss"));
            timer->GetGameObject()->SetActive(true);
        } else {
            // With no time left the label is hidden instead of showing zeros.
            timer->GetGameObject()->SetActive(false);
        }
        return;
    }
}

// ---- Build menu ----------------------------------------------------------------------------------

void UIManager::PopulateBuildView() {
    GameObject* content = BuildViewContent.Get();
    GameManager* manager = GameManager::Instance();
    if (!content || !manager) return;
    // Old entries go first, or populating again would list each model twice. This happens before
    // the prefab check, so a missing prefab leaves the menu empty.
    for (const auto& child : content->Children()) platform::Destroy(child.get());
    const PurchasableItemView* prefab = PurchasablePrefab ? PurchasablePrefab->GetComponent<PurchasableItemView>() : nullptr;
    if (!prefab) {
        Log::Error("UIManager has no PurchasablePrefab with a PurchasableItemView, so the build menu stays empty.");
        return;
    }
    Player& player = manager->GetPlayer();
    for (SlotOccupierModel* model : manager->Data().SlotOccupierDefinitions()) {
        if (!model->AvailableToPurchase) continue;
        // A one-time building is left out once any slot holds one. Models are matched by object
        // name, and slots without an occupier or model are passed over.
        if (model->PurchasableOnce) {
            const bool owned = std::any_of(player.Slots().begin(), player.Slots().end(), [&](const auto& slot) {
                return slot->Occupier() && slot->Occupier()->Model &&
                       slot->Occupier()->Model->ObjectName() == model->ObjectName();
            });
            if (owned) continue;
        }
        PurchasableItemView* entry = platform::Instantiate(*prefab, content->GetTransform());
        const ResourceAmountTuple cost = model->ResourceCost();
        if (platform::TextLabel* label = entry->Cost.Get()) label->SetText(platform::ToString(cost.Amount));
        if (platform::TextLabel* label = entry->Name.Get()) label->SetText(model->Name);
        if (platform::Image* image = entry->Object.Get()) image->Sprite = IconSprite(model->Icon);
        if (platform::Image* image = entry->Resource.Get()) {
            // A model without a cost resource gets no icon, and canPay below is false for it.
            image->Sprite = cost.Resource ? IconSprite(cost.Resource->Icon) : nullptr;
        }
        if (platform::TextLabel* label = entry->mmrValue.Get()) label->SetText(std::to_string(model->MinimumMMRForPurchase));
        const bool enoughMMR = model->HasEnoughMMR();
        // Placing needs both a free slot and enough MMR. It is kept apart from payment because the
        // entry shows the two differently: the lock stands for placement, the disabled button for
        // missing funds.
        const bool canPlace = !player.AvailableSlots().empty() && enoughMMR;
        const bool canPay = cost.Resource && player.Economy().CanPurchase(cost);
        if (GameObject* needed = entry->mmrNeeded.Get()) needed->SetActive(!enoughMMR);
        if (platform::Button* purchase = entry->Purchase.Get()) {
            purchase->OnClick.RemoveAllListeners();
            // Click actions are attached when both checks pass at this moment. The result is not
            // updated later, so the menu must be populated again after resources or slots change.
            if (canPlace && canPay) {
                // The listener holds a reference it can test, so a menu destroyed in the meantime
                // is skipped. The model in the next listener is a plain pointer and must outlive
                // the entry.
                platform::Ref<PanelView> menu = BuildMenu;
                purchase->OnClick.AddListener([menu] {
                    if (PanelView* panel = menu.Get()) panel->ClosePanel();
                });
                purchase->OnClick.AddListener([model] {
                    if (GameManager* gm = GameManager::Instance()) gm->StartOccupierPlacementFlow(model);
                });
            }
            purchase->SetInteractable(canPay);
        }
        entry->Lock(!canPlace);
    }
}

// ---- Building options ----------------------------------------------------------------------------

namespace {

// Finds the gold resource by a case-insensitive search of object names, so "GoldCoin" would match.
// The first match wins, and null means that none did.
ResourceModel* GoldResource() {
    for (ResourceModel* resource : GameModels::Resources()) {
        std::string name = resource->ObjectName();
        // Taking unsigned char matters: std::tolower is undefined for negative char values.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        if (name.find("gold") != std::string::npos) return resource;
    }
    return nullptr;
}

}  // namespace

// Chooses what to show from the building's status: a placed one gets an information panel of its
// kind, one under construction gets the paid finish button. Any other status changes just the
// header and clears the listeners. The building must be owned by a shared_ptr, because the
// construction case calls shared_from_this.
void UIManager::PopulateContextualBuildingOptionsView(SlotOccupierInstance& instance) {
    if (platform::TextLabel* header = ContextualBuildingOptionsHeader.Get()) header->SetText(instance.Name);
    // These buttons are reused from building to building, so a listener left in place would still
    // act on the previous one.
    for (SimpleButton* button : {InfoButton.Get(), UpgradeButton.Get(), FinishConstructionButton.Get()}) {
        if (button && button->Button.Get()) button->Button->OnClick.RemoveAllListeners();
    }
    SimpleButton* finish = FinishConstructionButton.Get();
    switch (instance.Status()) {
        case SlotOccupierStatus::Placed: {
            if (finish) finish->GetGameObject()->SetActive(false);
            platform::Template* panelTemplate = nullptr;
            // The run-time type picks the template, and the first matching test wins.
            if (dynamic_cast<MinerOccupierInstance*>(&instance)) {
                panelTemplate = MinerInformationPanel;
            } else if (dynamic_cast<BarracksOccupierInstance*>(&instance)) {
                panelTemplate = BarracksInformationPanel;
            } else if (dynamic_cast<UpgradeOccupierInstance*>(&instance)) {
                panelTemplate = UpgradeInformationPanel;
            }
            // Returns ahead of ClearUI, so a building without a template leaves an open panel as
            // it is.
            if (!panelTemplate) return;
            // One panel at a time: the one already open goes before the next is made.
            ClearUI();
            GameObject* made = platform::Instantiate(*panelTemplate, MainUI.Get() ? MainUI->GetTransform() : nullptr);
            if (!made) return;
            // Filled before activation, so the panel does not open with template contents.
            if (auto* view = made->GetComponent<BaseView<SlotOccupierInstance*>>()) view->Populate(&instance);
            // Remembered so that ClearUI can close this panel later.
            _panel = made->GetComponent<UIView_Panel>();
            if (UIView_Panel* panel = _panel.Get()) panel->Activate();
            return;
        }
        case SlotOccupierStatus::UnderConstrcution: {
            if (GameObject* options = ContextualBuildingOptions.Get()) options->SetActive(true);
            // Upgrade and info are hidden during construction, leaving finish as the one option of
            // the three.
            if (SimpleButton* button = UpgradeButton.Get()) button->GetGameObject()->SetActive(false);
            if (SimpleButton* button = InfoButton.Get()) button->GetGameObject()->SetActive(false);
            if (!finish) return;
            finish->GetGameObject()->SetActive(true);
            ResourceModel* gold = GoldResource();
            GameManager* manager = GameManager::Instance();
            const int multiplier = manager ? manager->FinishConstructionMultiplier : 100;
            // The price comes from the construction time read now and is captured by the click
            // handler below. It stays the same until the options are populated again.
            const int cost = GameManager::AlgorithmicCost(instance.CurrentConstructionTime(), multiplier);
            Player* player = GameState::CurrentPlayer();
            // Each test guards the next, so the economy is not asked about a null resource or one
            // it does not contain.
            const bool canPay = gold && player && player->Economy().Contains(gold) && player->Economy().CanPurchase(gold, static_cast<float>(cost));
            if (!gold) {
                Log::Error("No resource's name contains \"gold\", so \"Finish Now\" cannot be paid and stays disabled; "
                           "add a gold resource.");
            }
            if (platform::Button* button = finish->Button.Get()) button->SetInteractable(canPay);
            // A weak pointer keeps the button from prolonging the building's life. If the building
            // is gone by the time of the click, nothing is charged.
            std::weak_ptr<SlotOccupierInstance> weak = instance.shared_from_this();
            finish->Populate("Finish Now", cost, [this, weak, gold, cost] {
                if (auto building = weak.lock()) PayToFinishConstrcution(*building, gold, cost);
            }, gold, false);
            return;
        }
        default:
            return;
    }
}

// Charges the player, then completes the construction. The status is checked before payment, and
// the building is finished only after the purchase succeeds.
void UIManager::PayToFinishConstrcution(SlotOccupierInstance& instance, ResourceModel* resource, int cost) {
    // A construction that ended since the button was filled is not paid for again.
    if (instance.Status() != SlotOccupierStatus::UnderConstrcution || instance.IsBuilt()) {
        if (GameObject* options = ContextualBuildingOptions.Get()) options->SetActive(false);
        return;
    }
    Player* player = GameState::CurrentPlayer();
    // A failed purchase leaves the options open and the construction running.
    if (!resource || !player || !player->Economy().TryPurchase(resource, static_cast<float>(cost))) return;
    if (GameObject* options = ContextualBuildingOptions.Get()) options->SetActive(false);
    instance.ForceFinishConstruction();
    // Raised after the forced finish, so listeners run once that call has returned.
    if (SlotOccupierView* view = instance.View()) view->OnFinishConstructionReal.Invoke();
}

void UIManager::ClearUI() {
    // Dropping the reference makes a second call harmless, so callers need not check whether a
    // panel is open.
    if (UIView_Panel* panel = _panel.Get()) panel->Deactivate();
    _panel = nullptr;
}

// ---- Placement -----------------------------------------------------------------------------------

void UIManager::RequestMovementArrows(platform::Transform* follow) {
    // Made on the first request and reused afterwards. If the arrows have been destroyed, the
    // reference gives null and a new set is made.
    if (!_arrowsInstance.Get() && ArrowsPrefab) _arrowsInstance = platform::InstantiateAs<MoveOccupierArrows>(*ArrowsPrefab);
    if (MoveOccupierArrows* arrows = _arrowsInstance.Get()) arrows->Bind(follow);
}

void UIManager::RequestStopMovementArrows() {
    if (MoveOccupierArrows* arrows = _arrowsInstance.Get()) arrows->UnBind();
}

void UIManager::RequestApproveCancel(std::function<void()> cancel, std::function<void()> approve,
                                     platform::Transform* stickTo, platform::Quaternion rotation) {
    // Reused in the same way as the arrows, with each request binding new callbacks to the one
    // modal.
    if (!_modalInstance.Get() && ApproveCancelPrefab) {
        _modalInstance = platform::InstantiateAs<ApproveCancelModal>(*ApproveCancelPrefab,
                                                                     MainUI.Get() ? MainUI->GetTransform() : nullptr);
    }
    if (ApproveCancelModal* modal = _modalInstance.Get()) modal->Bind(std::move(cancel), std::move(approve), stickTo, rotation);
}

void UIManager::RequesStopApproveCancel() {
    if (ApproveCancelModal* modal = _modalInstance.Get()) modal->Unbind();
}

// ---- Other ---------------------------------------------------------------------------------------

void UIManager::RequestSettings() {
    // While a settings window exists, further requests do nothing. Once it is destroyed, the next
    // request makes another.
    if (_settings.Get() || !SettingsPrefab) return;
    _settings = platform::Instantiate(*SettingsPrefab, MainUI.Get() ? MainUI->GetTransform() : nullptr);
}

// Forwards each event into the shared stream. The caller owns the returned subscription and must
// dispose of it to stop the forwarding, as the handler uses this manager directly.
platform::DisposablePtr UIManager::AddInterruptionSource(platform::Observable<platform::Unit> source) {
    return source.Subscribe([this](platform::Unit unit) { _onSelectionInterruption.OnNext(unit); });
}

void UIManager::LateUpdate() {
    // The flag holds back both steps, so the test button's state is not refreshed either while it
    // is set.
    if (StopCloseContext) return;
    CloseOptionsUnlessSelected();
    UpdateTestYourOwnBase();
}

// Keeps the options open while the UI selection lies inside them or inside the selected slot's
// view, and closes them otherwise.
void UIManager::CloseOptionsUnlessSelected() {
    GameObject* options = ContextualBuildingOptions.Get();
    if (!options || !options->ActiveInHierarchy()) return;
    platform::EventSystem* events = platform::EventSystem::Current();
    GameObject* tested = events ? events->CurrentSelectedGameObject() : nullptr;
    Slot* selectedSlot = Slot::Selected();
    const GameObject* slotView = selectedSlot && selectedSlot->View() ? selectedSlot->View()->GetGameObject() : nullptr;
    // Walks up from the selected object, testing it and at most nine ancestors. Options nested
    // deeper than that count as not selected. With nothing selected the loop does not run and the
    // options close.
    for (int count = 0; tested && count < 10; ++count, tested = tested->Parent()) {
        if (tested == options || (slotView && tested == slotView)) return;
    }
    options->SetActive(false);
}

void UIManager::UpdateTestYourOwnBase() {
    platform::Button* button = TestYourOwnBase.Get();
    Player* player = GameState::CurrentPlayer();
    if (!button || !player) return;
    const std::vector<Slot*> occupied = player->OccupiedSlots();
    const SlotOccupierInstance* barracks = nullptr;
    // The first barracks found decides, and later ones are not looked at.
    for (Slot* slot : occupied) {
        if (dynamic_cast<BarracksOccupierInstance*>(slot->Occupier().get())) {
            barracks = slot->Occupier().get();
            break;
        }
    }
    // Moving is the one status that disables the button, so barracks under construction leave it
    // usable. Without barracks it is off.
    button->SetInteractable(!occupied.empty() && barracks && barracks->Status() != SlotOccupierStatus::Moving);
}

}  // namespace quillon
