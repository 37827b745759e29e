/*
 * Enters the game's UI classes in the platform's registries in one straight pass, with no branches
 * and no state of its own. Scene components go through ComponentFields, while the carousel's
 * PanelData is an asset and goes through AssetRegistry. Component classes such as
 * NotificationBadge pair the registration made here with a static Reflect that names their
 * authored fields. The groups follow the screens and kits the classes belong to, and each class is
 * listed once.
 */
#include "ui/UiTypes.h"

#include "platform/content/AssetRegistry.h"
#include "platform/content/ComponentFields.h"
#include "ui/abilities/AbilityFromBookView.h"
#include "ui/abilities/AbilityInfoUIView.h"
#include "ui/abilities/AbilityInfoView.h"
#include "ui/abilities/AbilityInfoViewNew.h"
#include "ui/badges/NotificationBadge.h"
#include "ui/badges/NotificationBadgeHandler.h"
#include "ui/badges/NotificationBadgeProxyToPanel.h"
#include "ui/badges/OnEnableNotificationSource.h"
#include "ui/carousel/Panel.h"
#include "ui/carousel/PanelData.h"
#include "ui/carousel/PanelGroup.h"
#include "ui/carousel/PanelShortcutButton.h"
#include "ui/carousel/SetScrollRectVerticalOnPanelDeselected.h"
#include "ui/carousel/TweenCanvasAlphaOnPanelSelected.h"
#include "ui/characters/CharacterSelectItem.h"
#include "ui/characters/CharacterSelectionUI.h"
#include "ui/hud/BuildingReadyForUpgradeNotice.h"
#include "ui/hud/ButtonInterruptionSource.h"
#include "ui/hud/DefensePowerBar.h"
#include "ui/hud/ScrollRectInterruptionSource.h"
#include "ui/hud/UIManager.h"
#include "ui/views/ApproveCancelModal.h"
#include "ui/views/MessagePanel.h"
#include "ui/views/Modal.h"
#include "ui/views/PanelView.h"
#include "ui/views/UIView_Panel.h"
#include "ui/widgets/BuildingProgressTimerView.h"
#include "ui/widgets/CollectResourcesUIView.h"
#include "ui/widgets/Fader.h"
#include "ui/widgets/IPhoneYOffset.h"
#include "ui/widgets/InstantiateChild.h"
#include "ui/widgets/LayoutSeparators.h"
#include "ui/widgets/MoveOccupierArrows.h"
#include "ui/widgets/ObjectiveCounter.h"
#include "ui/widgets/OpenHyperlink.h"
#include "ui/widgets/PurchasableItemView.h"
#include "ui/widgets/ResourceBarView.h"
#include "ui/widgets/SelectableDisabler.h"
#include "ui/widgets/SimpleButton.h"
#include "ui/widgets/SkillCooldownUI.h"
#include "ui/widgets/UpdateInputValue.h"
#include "ui/widgets/WaveUI.h"
#include "ui/raid/AbilityIndicator.h"
#include "ui/raid/ArenaItem.h"
#include "ui/raid/ArenaView.h"
#include "ui/raid/AttackPanelUI.h"
#include "ui/raid/CounterUI.h"
#include "ui/raid/EndRaidUIView.h"
#include "ui/raid/EndTestDefensesUIView.h"
#include "ui/raid/RaidStartUIView.h"
#include "ui/raid/RaidUIView.h"
#include "ui/raid/SpecialEncounterView.h"
#include "ui/raid/TimeLeftText.h"
#include "ui/raid/UnlockedAbilitiesIndicators.h"
#include "ui/raid/UpgradeCardPopup.h"

namespace quillon {

// Each call names its type as a template argument, so that type's header has to be included above;
// a new component therefore needs two edits, the include and a line in its group. Deleting a class
// needs the same two lines removed, or the build breaks.
void RegisterUiTypes() {
    using platform::ComponentFields;
    // View kit.
    ComponentFields::Register<UIView_Panel>();
    ComponentFields::Register<PanelView>();
    ComponentFields::Register<MessagePanel>();
    ComponentFields::Register<Modal>();
    ComponentFields::Register<ApproveCancelModal>();
    // Badges and the page carousel.
    ComponentFields::Register<NotificationBadgeHandler>();
    ComponentFields::Register<NotificationBadgeProxyToPanel>();
    ComponentFields::Register<OnEnableNotificationSource>();
    // NotificationBadge draws a count handed to it through SetSource, while
    // NotificationBadgeHandler only sums counts and has no authored fields to reflect. They are
    // separate classes, so both are registered.
    ComponentFields::Register<NotificationBadge>();
    // The one asset type in the list: it goes to AssetRegistry, not ComponentFields, so keep it
    // apart when adding carousel components around it.
    platform::AssetRegistry::Register<PanelData>();
    ComponentFields::Register<Panel>();
    ComponentFields::Register<PanelGroup>();
    ComponentFields::Register<PanelShortcutButton>();
    ComponentFields::Register<TweenCanvasAlphaOnPanelSelected>();
    ComponentFields::Register<SetScrollRectVerticalOnPanelDeselected>();
    // Base HUD.
    ComponentFields::Register<UIManager>();
    ComponentFields::Register<ButtonInterruptionSource>();
    ComponentFields::Register<ScrollRectInterruptionSource>();
    ComponentFields::Register<BuildingReadyForUpgradeNotice>();
    ComponentFields::Register<DefensePowerBar>();
    // Ability cards.
    ComponentFields::Register<AbilityInfoView>();
    // AbilityInfoView, AbilityInfoViewNew and AbilityInfoUIView each derive straight from
    // Behaviour and share no card base class, so each needs its own registration despite the
    // similar names.
    ComponentFields::Register<AbilityInfoViewNew>();
    ComponentFields::Register<AbilityInfoUIView>();
    // This card holds a reference to an AbilityInfoView and leaves the ability's details to it, so
    // content that uses this type relies on both registrations.
    ComponentFields::Register<AbilityFromBookView>();
    // Character selection.
    ComponentFields::Register<CharacterSelectItem>();
    ComponentFields::Register<CharacterSelectionUI>();
    // Widget kit.
    ComponentFields::Register<SimpleButton>();
    ComponentFields::Register<ResourceBarView>();
    ComponentFields::Register<PurchasableItemView>();
    ComponentFields::Register<CollectResourcesUIView>();
    ComponentFields::Register<BuildingProgressTimerView>();
    ComponentFields::Register<MoveOccupierArrows>();
    ComponentFields::Register<SkillCooldownUI>();
    ComponentFields::Register<Fader>();
    ComponentFields::Register<LayoutSeparators>();
    ComponentFields::Register<SelectableDisabler>();
    ComponentFields::Register<OpenHyperlink>();
    ComponentFields::Register<UpdateInputValue>();
    ComponentFields::Register<InstantiateChild>();
    ComponentFields::Register<ObjectiveCounter>();
    ComponentFields::Register<WaveUI>();
    // Raid screens.
    ComponentFields::Register<AbilityIndicator>();
    ComponentFields::Register<ArenaView>();
    ComponentFields::Register<TimeLeftText>();
    ComponentFields::Register<AttackPanelUI>();
    ComponentFields::Register<ArenaItem>();
    ComponentFields::Register<CounterUI>();
    ComponentFields::Register<EndRaidUIView>();
    ComponentFields::Register<EndTestDefensesUIView>();
    ComponentFields::Register<RaidStartUIView>();
    ComponentFields::Register<RaidUIView>();
    ComponentFields::Register<SpecialEncounterView>();
    ComponentFields::Register<UnlockedAbilitiesIndicators>();
    ComponentFields::Register<UpgradeCardPopup>();
    // Its header lives in ui/widgets although it is registered at the end of the raid group. When
    // regrouping, move this line instead of adding a second one to the widget kit.
    ComponentFields::Register<IPhoneYOffset>();
}

}  // namespace quillon
