/*
 * Drives the raid tab from enable to disable. Awake reads the raid cost and subscribes to the
 * energy countdown; OnEnable builds the arena card and registers the press, and OnDisable undoes
 * both. CanPay is the single test behind the button's state and the payment, so the two cannot
 * follow different rules.
 */
#include "ui/raid/AttackPanelUI.h"

#include <cmath>

#include "base/buildings/BarracksOccupierInstance.h"
#include "base/slots/Dungeon.h"
#include "base/slots/DungeonBlockInstance.h"
#include "base/slots/Slot.h"
#include "core/analytics/Analytics.h"
#include "core/model/Arena.h"
#include "core/model/GameSettings.h"
#include "core/model/GameState.h"
#include "core/model/Player.h"
#include "core/session/GameManager.h"
#include "platform/text/TextFormat.h"
#include "platform/time/TimeSpan.h"
#include "raids/battle/BattleManager.h"
#include "ui/raid/ArenaItem.h"
#include "ui/widgets/SimpleButton.h"

namespace quillon {

void AttackPanelUI::Reflect(platform::Reflection<AttackPanelUI>& r) {
    r.Field("RaidButton", &AttackPanelUI::RaidButton)
        .Field("TextMessage", &AttackPanelUI::TextMessage)
        .Field("ArenaItemPrefab", &AttackPanelUI::ArenaItemPrefab)
        .Field("ContextParent", &AttackPanelUI::ContextParent)
        .Field("Timer", &AttackPanelUI::Timer);
}

void AttackPanelUI::Awake() {
    GameManager* game = GameManager::Instance();
    // The cost is copied once and serves the label, the check and the payment alike. Without
    // settings it keeps its default value.
    if (game && game->Settings) cost_ = game->Settings->RaidCost;
    if (game) {
        // The callback holds a Ref and checks it on every call instead of capturing a raw this, as
        // the subscription is not tied to the panel being enabled.
        platform::Ref<AttackPanelUI> self(this);
        energySubscription_ = game->TimeForRaidEnergyNotifier.Subscribe([self](float time) {
            if (AttackPanelUI* panel = self.Get()) panel->TimeForRaidUpdated(time);
        });
    }
}

void AttackPanelUI::OnEnable() {
    Populate();
    if (SimpleButton* button = RaidButton.Get()) {
        platform::Ref<AttackPanelUI> self(this);
        // The returned id is kept so that OnDisable can remove exactly this listener; otherwise
        // each reopening of the tab would add one more payment per press.
        _click = button->Populate(std::nullopt, static_cast<int>(cost_.Amount), [self] {
            if (AttackPanelUI* panel = self.Get()) panel->PayAndStartRaid();
        }, cost_.Resource, false);
    }
    // Sets the button's state at once instead of leaving it stale until the next frame.
    Update();
}

void AttackPanelUI::OnDisable() {
    // Populate builds a new card on every enable, so the old ones are destroyed here. A card
    // already gone gives a null Ref and is skipped.
    for (const auto& runtime : _runtimes) {
        if (platform::GameObject* made = runtime.Get()) platform::Destroy(made);
    }
    _runtimes.clear();
    if (SimpleButton* button = RaidButton.Get(); button && _click != 0) button->Deregister(_click);
    // 0 stands for no registered click, which makes a repeated disable harmless.
    _click = 0;
}

// Refuses without a player, during a running raid or while in battle, and only then looks at the
// economy. A cost with no resource counts as free.
bool AttackPanelUI::CanPay() const {
    Player* player = GameState::CurrentPlayer();
    if (!player) return false;
    const BattleManager* raids = BattleManager::ExistingInstance();
    if (raids && raids->IsRaidRunning()) return false;
    if (const GameManager* game = GameManager::Instance(); game && game->IsInBattle()) return false;
    return !cost_.Resource || player->Economy().CanPurchase(cost_);
}

// Polled every frame, because the player's resources and the raid state can change without
// notifying this panel.
void AttackPanelUI::Update() {
    SimpleButton* button = RaidButton.Get();
    if (platform::Button* control = button ? button->Button.Get() : nullptr) control->SetInteractable(CanPay());
}

bool AttackPanelUI::PayAndStartRaid() {
    GameManager* game = GameManager::Instance();
    Player* player = GameState::CurrentPlayer();
    // CanPay is asked again at the press, since the button's state dates from the last Update.
    if (!game || !player || !CanPay()) return false;
    // The purchase is the last step that can refuse, so a false result means nothing was started.
    // A free raid skips it.
    if (cost_.Resource && !player->Economy().TryPurchase(cost_)) return false;
    // The paid amount is recorded before the battle starts, and only if something was actually
    // paid.
    if (BattleManager* raids = BattleManager::ExistingInstance(); raids && cost_.Resource) raids->SetPaidRaidCost(cost_);
    game->BattleBot();
    return true;
}

// For example, 3725 seconds reads 01:02:05. At 0 or below the label is hidden and its old text
// stays unread.
void AttackPanelUI::TimeForRaidUpdated(float time) {
    platform::TextLabel* timer = Timer.Get();
    SimpleButton* button = RaidButton.Get();
    if (!timer || !button || !button->Button) return;
    // The countdown is shown only; whether the raid can start is whether the player can pay.
    if (time > 0) timer->SetText(platform::FormatTimeSpan(platform::TimeSpan::FromSeconds(time).Ticks(), "hh\\:mm\\:ss"));
    timer->GetGameObject()->SetActive(time > 0);
}

void AttackPanelUI::Populate() {
    if (platform::GameObject* message = TextMessage.Get()) {
        bool built = false;
        if (Player* player = GameState::CurrentPlayer()) {
            for (const auto& slot : player->GetDungeon().Active().Slots()) {
                // An empty slot gives a null cast and is passed over. A barracks still under
                // construction does not count, so the message stays until one is finished.
                auto* barracks = dynamic_cast<BarracksOccupierInstance*>(slot->Occupier().get());
                if (barracks && barracks->Status() != SlotOccupierStatus::UnderConstrcution) built = true;
            }
        }
        message->SetActive(!built);
    }
    Arena* arena = GameState::CurrentArena();
    if (!arena || !ArenaItemPrefab) return;
    ArenaItem* item = platform::InstantiateAs<ArenaItem>(*ArenaItemPrefab, ContextParent.Get());
    if (!item) return;
    // Name and MMR are captured by value, so the click reports them as they were when the card was
    // built and does not depend on the arena still existing.
    const int mmr = GameState::GetPlayerResourceAmount("mmr");
    const std::string arenaName = arena->DescriptiveName;
    item->Initialize(*arena, [arenaName, mmr] {
        // The same event goes out twice: bare to the attribution and event analytics platforms,
        // then with arena name and MMR to service analytics.
        Analytics::RegisterThirdPartyEvent("ProgressionOpen_Arena", std::nullopt,
                                           Analytics::Platforms::Attribution | Analytics::Platforms::EventAnalytics);
        Analytics::Parameters parameters;
        parameters["ArenaName"] = arenaName;
        parameters["mmr"] = mmr;
        Analytics::RegisterThirdPartyEvent("ProgressionOpen_Arena", std::move(parameters),
                                           Analytics::Platforms::ServiceAnalytics);
    });
    // Remembered so that OnDisable can destroy the card.
    _runtimes.emplace_back(item->GetGameObject());
}

}  // namespace quillon
