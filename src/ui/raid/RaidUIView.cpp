/*
 * Drives the raid HUD by polling: Initialize stores the getters and the flee callback, and Update
 * reads the getters again on each call and writes the results to the widgets. The last seen
 * experience values are kept so that Update can tell a change from a repeat and raise the matching
 * event. The surrender and resume dialogs are created on demand, and a stored reference to each
 * blocks a second copy. Getters and widgets are optional, and a missing one skips only the part
 * that needs it.
 */
#include "ui/raid/RaidUIView.h"

#include <algorithm>

#include "platform/text/TextFormat.h"
#include "raids/opponents/Bot.h"
#include "ui/raid/CounterUI.h"
#include "ui/raid/UnlockedAbilitiesIndicators.h"
#include "ui/views/Modal.h"
#include "ui/widgets/IconSprite.h"
#include "ui/widgets/ResourceBarView.h"

namespace quillon {

void RaidUIView::Reflect(platform::Reflection<RaidUIView>& r) {
    r.Field("TotalDamage", &RaidUIView::TotalDamage)
        .Field("CurrentPlayerHP", &RaidUIView::CurrentPlayerHP)
        .Field("PlayerHP", &RaidUIView::PlayerHP)
        .Field("PlayerShieldBar", &RaidUIView::PlayerShieldBar)
        .Field("PlayerShieldSlider", &RaidUIView::PlayerShieldSlider)
        .Field("Counter", &RaidUIView::Counter)
        .Field("resourceViews", &RaidUIView::resourceViews)
        .Field("SurrenderPrefab", &RaidUIView::SurrenderPrefab)
        .Field("ResumePrefab", &RaidUIView::ResumePrefab)
        .Field("OpponentName", &RaidUIView::OpponentName)
        .Field("OpponentIcon", &RaidUIView::OpponentIcon)
        .Field("ExtraGold", &RaidUIView::ExtraGold)
        .Field("collectCoins", &RaidUIView::collectCoins)
        .Field("Flee", &RaidUIView::Flee)
        .Field("CurrentXp", &RaidUIView::CurrentXp)
        .Field("ShowNextInCurrentText", &RaidUIView::ShowNextInCurrentText)
        .Field("PlayerXP", &RaidUIView::PlayerXP)
        .Field("OnMoreXp", &RaidUIView::OnMoreXp)
        .Field("NextLevelXp", &RaidUIView::NextLevelXp)
        .Field("OnNextLevel", &RaidUIView::OnNextLevel)
        .Field("Star1", &RaidUIView::Star1)
        .Field("Star2", &RaidUIView::Star2)
        .Field("Star3", &RaidUIView::Star3)
        .Field("StarRating1", &RaidUIView::StarRating1)
        .Field("StarRating2", &RaidUIView::StarRating2)
        .Field("StarRating3", &RaidUIView::StarRating3)
        .Method("ShowFleeModal", &RaidUIView::ShowFleeModal);
}

void RaidUIView::Initialize(const Bot& bot, Getters getters, float timer, std::span<const ResourceAmountTuple> resources,
                            std::function<void()> fleeAction) {
    // Zero hides the extra gold label until there is something to show.
    UpdateExtraGold(0);
    if (platform::TextLabel* name = OpponentName.Get()) name->SetText(bot.Name);
    if (platform::Image* icon = OpponentIcon.Get()) {
        // An opponent without a picture shows no icon (rather than a blank square), as on the start card.
        platform::SpritePtr picture = IconSprite(bot.Icon);
        icon->SetEnabled(picture != nullptr);
        icon->Sprite = picture;
    }
    // Has to come before the experience values and the loot bars below, since both read getters_
    // and the parameter must not be used after the move.
    getters_ = std::move(getters);
    _fleeAction = std::move(fleeAction);
    // The values at the start, so the first frame raises no level-up.
    _lastXp = getters_.currentXp ? getters_.currentXp() : 0;
    // Despite its name this holds the experience needed for the next level, not a level number.
    // Update takes a change in it as a level-up.
    _lastLevel = getters_.nextLevelXp ? getters_.nextLevelXp() : 0;
    UpdateXp(_lastXp, _lastLevel);
    if (CounterUI* counter = Counter.Get()) counter->CountFrom(timer);
    if (platform::Button* flee = Flee.Get()) {
        platform::Ref<RaidUIView> self(this);
        flee->OnClick.AddListener([self] {
            if (RaidUIView* view = self.Get()) view->ShowFleeModal();
        });
    }
    for (std::size_t i = 0; i < resourceViews.size(); ++i) {
        ResourceBarView* bar = resourceViews[i].Get();
        // Skipping an unset bar still advances i, so each later bar keeps the resource at its own
        // index.
        if (!bar) continue;
        // Bars beyond the loot list are hidden: with 4 bars and 2 resources, indexes 2 and 3 go
        // dark. Resources beyond the last bar are not shown.
        if (i >= resources.size()) {
            bar->GetGameObject()->SetActive(false);
            continue;
        }
        bar->GetGameObject()->SetActive(true);
        const float amount = resources[i].Amount;
        // Copied so that the bar's callback holds its own getter and does not depend on this view.
        auto norm = getters_.gatheredResourcesNorm;
        // The shown loot is the full amount scaled by the gathered share and cut to a whole
        // number: 250 at a share of 0.25 is 62.5, shown as 62. Without the getter it is 0.
        bar->Bind(resources[i].Resource, [amount, norm] { return static_cast<int>(amount * (norm ? norm() : 0.0f)); });
    }
}

void RaidUIView::Update() {
    if (getters_.normalizedPlayerHP) {
        const float hp = getters_.normalizedPlayerHP();
        const float maxHp = getters_.maxPlayerHP ? getters_.maxPlayerHP() : 0.0f;
        if (platform::TextLabel* label = CurrentPlayerHP.Get()) label->SetText(platform::ToString(hp * maxHp, "###"));
        // Set without notifying, so showing a value does not act like the player moving the
        // slider.
        if (platform::Slider* slider = PlayerHP.Get()) slider->SetValueWithoutNotify(hp);
    }
    if (getters_.normalizedPlayerShield) {
        const float shield = getters_.normalizedPlayerShield();
        // A negative shield value means there is no shield to show and hides the bar, while 0
        // keeps an empty bar visible.
        if (platform::GameObject* bar = PlayerShieldBar.Get()) bar->SetActive(shield >= 0);
        if (shield >= 0) {
            if (platform::Slider* slider = PlayerShieldSlider.Get()) slider->SetValueWithoutNotify(shield);
        }
    }
    if (getters_.extraGold) UpdateExtraGold(getters_.extraGold());
    // Both getters are needed, because the two values are compared and stored as a pair.
    if (getters_.currentXp && getters_.nextLevelXp) {
        const int current = getters_.currentXp();
        const int next = getters_.nextLevelXp();
        if (current != _lastXp || next != _lastLevel) {
            // One change raises exactly one event. Going from 90 of 100 to 5 of 150 changes the
            // requirement and raises OnNextLevel, while 90 to 95 of 100 raises OnMoreXp. A
            // level-up also falls back to OnMoreXp when OnNextLevel has no listeners.
            if (next != _lastLevel && OnNextLevel.ListenerCount() > 0) {
                OnNextLevel.Invoke();
            } else {
                OnMoreXp.Invoke();
            }
            // Runs after the event, so listeners are called while the stored values and widgets
            // still show the old state. Without this store the same change would raise an event
            // again on the next Update.
            UpdateXp(current, next);
        }
    }
    if (getters_.battleProgress) {
        const float p = getters_.battleProgress();
        if (p > 0) {
            if (platform::TextLabel* damage = TotalDamage.Get()) damage->SetText(platform::ToString(p * 100, "###") + "%");
            const std::pair<platform::Image*, float> stars[] = {
                {Star1.Get(), StarRating1}, {Star2.Get(), StarRating2}, {Star3.Get(), StarRating3}};
            for (const auto& [star, threshold] : stars) {
                // Stars are only switched on here, so one that was reached stays lit if progress
                // drops. With the default thresholds, progress 0.7 lights the first two.
                if (star && p >= threshold) star->GetGameObject()->SetActive(true);
            }
        }
    }
}

void RaidUIView::UpdateExtraGold(int amount) {
    platform::TextLabel* label = ExtraGold.Get();
    if (!label) return;
    label->GetGameObject()->SetActive(amount != 0);
    if (amount != 0) label->SetText(" +" + std::to_string(amount));
}

void RaidUIView::UpdateXp(int current, int nextLevel) {
    _lastXp = current;
    _lastLevel = nextLevel;
    if (platform::Slider* xp = PlayerXP.Get()) {
        // Guards against dividing by zero when no requirement is known. 30 of 120 gives 0.25, and
        // the clamp below holds the bar at full when current exceeds the requirement.
        const float fraction = nextLevel > 0 ? static_cast<float>(current) / static_cast<float>(nextLevel) : 0.0f;
        xp->SetValueWithoutNotify(std::clamp(fraction, 0.0f, 1.0f));
    }
    if (platform::TextLabel* label = CurrentXp.Get()) {
        label->SetText(ShowNextInCurrentText ? platform::Format("{0}/{1}", current, nextLevel) : std::to_string(current));
    }
    if (platform::TextLabel* label = NextLevelXp.Get()) label->SetText(std::to_string(nextLevel));
}

void RaidUIView::UpdateTime(float time) {
    if (CounterUI* counter = Counter.Get()) counter->CountFrom(time);
}

void RaidUIView::ShowFleeModal() {
    // Reached from the flee button and by its registered name, so the stored reference is what
    // stops a second dialog from opening over the first.
    if (_fleeModalInstance || !SurrenderPrefab) return;
    Modal* modal = platform::InstantiateAs<Modal>(*SurrenderPrefab);
    if (!modal) return;
    _fleeModalInstance = modal;
    platform::Ref<RaidUIView> self(this);
    modal->Initialize(
        [self] {
            // The view and the flee callback are both checked when the dialog calls back, as
            // either may be missing by then.
            if (RaidUIView* view = self.Get(); view && view->_fleeAction) view->_fleeAction();
        },
        nullptr);
}

void RaidUIView::ShowResumeModal() {
    // Losing focus and being paused can both come from one interruption, and this check keeps them
    // to a single dialog.
    if (_resumeModalInstance || !ResumePrefab) return;
    _resumeModalInstance = platform::InstantiateAs<Modal>(*ResumePrefab);
}

void RaidUIView::OnApplicationPause(bool paused) {
    if (paused) ShowResumeModal();
}

void RaidUIView::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) ShowResumeModal();
}

UnlockedAbilitiesIndicators* RaidUIView::Indicators() const {
    // Searches the tree on each call and caches nothing, so callers must handle null.
    return GetGameObject()->GetComponentInChildren<UnlockedAbilitiesIndicators>(true);
}

}  // namespace quillon
