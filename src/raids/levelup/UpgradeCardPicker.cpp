/*
 * Runs one upgrade choice at a time over a pool of reusable cards. Show draws the options, brings
 * the pool to size, fills the cards and subscribes to key and clicks; both inputs go through
 * Select, which checks the index before Selected commits the choice. Selected drops the
 * subscriptions, starts the closing tweens and reports the upgrade at once, while the completion
 * callback waits for the tweens to end. The `showing_` flag guards the whole cycle, and index i
 * refers to the same choice in `chosen_` and `_cardInstances`.
 */
#include "raids/levelup/UpgradeCardPicker.h"

#include <cmath>

#include "combat/movement/InputManager.h"
#include "core/upgrades/Upgrade.h"
#include "platform/object/GameObject.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/controls/Button.h"
#include "raids/levelup/UpgradeCard.h"
#include "shared/ExtensionMethods.h"

namespace quillon {

void UpgradeCardPicker::Reflect(platform::Reflection<UpgradeCardPicker>& r) {
    r.Field("_upgradeOptions", &UpgradeCardPicker::_upgradeOptions)
        .Field("_upgradeCardPrefab", &UpgradeCardPicker::_upgradeCardPrefab)
        .Field("_cardContainer", &UpgradeCardPicker::_cardContainer)
        .Field("scaleDuration", &UpgradeCardPicker::scaleDuration)
        .Field("scaleEase", &UpgradeCardPicker::scaleEase);
}

void UpgradeCardPicker::OnDestroy() { ReleaseShow(); }

bool UpgradeCardPicker::Show(const std::vector<Upgrade*>& options, Selection selectionCallback,
                             Completion completeCallback) {
    if (_upgradeOptions <= 0) return false;
    if (showing_) return false;
    // Rarity serves as the weight of the draw; a null option weighs 0 and, if it is drawn all the
    // same, the loop below discards it.
    auto chosen = ExtensionMethods::ChooseRandoms(options, _upgradeOptions, [](Upgrade* u) { return u ? u->Rarity() : 0.0f; });
    chosen_.clear();
    for (const auto& pick : chosen) {
        if (pick && *pick) chosen_.push_back(*pick);
    }
    if (chosen_.empty()) {
        // Nothing left to offer: the level passes without a choice.
        if (completeCallback) completeCallback();
        return true;
    }
    // Set only once there is something to offer, so the early exits above leave the picker closed
    // and inactive.
    showing_ = true;
    selection_ = std::move(selectionCallback);
    complete_ = std::move(completeCallback);
    GetGameObject()->SetActive(true);

    // Exactly _upgradeOptions cards, at full size again.
    std::erase_if(_cardInstances, [](const platform::Ref<UpgradeCard>& card) { return !card; });
    // Surplus cards go from the back, which keeps the remaining indices unchanged. Cards destroyed
    // elsewhere were removed just before, so the size counts live cards only.
    while (_cardInstances.size() > static_cast<std::size_t>(_upgradeOptions)) {
        if (UpgradeCard* extra = _cardInstances.back().Get()) platform::Destroy(extra->GetGameObject());
        _cardInstances.pop_back();
    }
    platform::Transform* parent = _cardContainer ? _cardContainer.Get() : GetTransform();
    // Without a prefab, or when instantiation yields no card, the pool stays short; the code below
    // therefore checks both sizes instead of assuming they match.
    while (_cardInstances.size() < static_cast<std::size_t>(_upgradeOptions) && _upgradeCardPrefab) {
        UpgradeCard* card = platform::InstantiateAs<UpgradeCard>(*_upgradeCardPrefab, parent);
        if (!card) break;
        _cardInstances.emplace_back(card);
    }
    // The previous choice shrank its cards to scale 0, so a reused card would stay invisible
    // without this.
    for (const auto& ref : _cardInstances) {
        if (UpgradeCard* card = ref.Get()) card->GetTransform()->SetLocalScale(platform::Vector3(1.0f));
    }

    // The listeners capture a Ref instead of `this`, so one that runs after the picker is
    // destroyed finds null and does nothing.
    platform::Ref<UpgradeCardPicker> self(this);
    if (InputManager* input = InputManager::Instance(); input && input->Map) {
        showSubscriptions_.push_back(input->Ingame().PickUpgrade().Performed.Subscribe(
            [self](const platform::InputAction::CallbackContext& context) {
                UpgradeCardPicker* picker = self.Get();
                if (!picker) return;
                // Card numbers start at 1: a value of 2.0 becomes index 1, and 0 becomes -1, which
                // Select rejects.
                picker->Select(static_cast<int>(std::lround(context.ReadValue<float>())) - 1);
            }));
    }
    // With two options and three cards, only indices 0 and 1 are filled and given a listener.
    for (std::size_t i = 0; i < chosen_.size() && i < _cardInstances.size(); ++i) {
        UpgradeCard* card = _cardInstances[i].Get();
        if (!card) continue;
        card->Populate(chosen_[i]);
        if (auto* button = card->GetGameObject()->GetComponentInChildren<platform::Button>(true)) {
            const int index = static_cast<int>(i);
            const platform::ListenerId id = button->OnClick.AddListener([self, index] {
                if (UpgradeCardPicker* picker = self.Get()) picker->Select(index);
            });
            platform::Ref<platform::Button> owner(button);
            // Wraps the removal of the click listener as a disposable, so ReleaseShow can treat
            // clicks and the key subscription alike. The button is held by Ref because it may be
            // destroyed first.
            showSubscriptions_.push_back(platform::MakeDisposable([owner, id] {
                if (platform::Button* b = owner.Get()) b->OnClick.RemoveListener(id);
            }));
        }
    }
    return true;
}

void UpgradeCardPicker::Select(int index) {
    // Rejects input when no choice is open and indices without an option; the next line rejects
    // those whose card is gone. Selected relies on both checks and indexes without any of its own.
    if (!showing_ || index < 0 || static_cast<std::size_t>(index) >= chosen_.size()) return;
    if (static_cast<std::size_t>(index) >= _cardInstances.size() || !_cardInstances[static_cast<std::size_t>(index)]) return;
    Selected(index);
}

void UpgradeCardPicker::Selected(int index) {
    // Dropping the key and click listeners first means one choice per show.
    ReleaseShow();
    showing_ = false;
    Upgrade* upgrade = chosen_[static_cast<std::size_t>(index)];
    UpgradeCard* card = _cardInstances[static_cast<std::size_t>(index)].Get();
    card->OnSelected.Invoke();
    platform::Ref<UpgradeCardPicker> self(this);
    platform::Ref<UpgradeCard> chosenCard(card);
    // Moved into the tween callbacks, so the completion belongs to this choice and the member is
    // free for the next Show.
    Completion complete = std::move(complete_);
    platform::DOPunchScale(card->GetTransform(), platform::Vector3(0.1f), scaleDuration, 10, 1.0f)
        .SetUpdate(true)
        .SetLink(card->GetGameObject())
        .OnComplete([self, chosenCard, complete] {
            // The pulse ends in a later frame, so picker and card are resolved again; if either is
            // gone, the shrink does not start and `complete` is not called.
            UpgradeCardPicker* picker = self.Get();
            UpgradeCard* shown = chosenCard.Get();
            if (!picker || !shown) return;
            platform::DOScale(shown->GetTransform(), 0.0f, picker->scaleDuration)
                .SetEase(picker->scaleEase)
                .SetUpdate(true)
                .SetLink(shown->GetGameObject())
                .OnComplete([self, complete] {
                    if (UpgradeCardPicker* p = self.Get()) p->GetGameObject()->SetActive(false);
                    if (complete) complete();
                });
        });
    for (std::size_t i = 0; i < _cardInstances.size(); ++i) {
        UpgradeCard* other = _cardInstances[i].Get();
        if (!other || static_cast<int>(i) == index) continue;
        // Clears every runtime listener of the cards not chosen, not just the one added by Show.
        if (auto* button = other->GetGameObject()->GetComponentInChildren<platform::Button>(true)) button->OnClick.RemoveAllListeners();
        platform::DOScale(other->GetTransform(), 0.0f, scaleDuration).SetEase(scaleEase).SetUpdate(true).SetLink(other->GetGameObject());
    }
    // Taken out of the member before the call, so the callable stays alive even if the callback
    // replaces or clears `selection_`. It runs without waiting for the closing tweens.
    Selection selection = std::move(selection_);
    if (selection && upgrade) selection(*upgrade);
}

void UpgradeCardPicker::Close() {
    // After a selection `showing_` is already false, so Close then does nothing and the running
    // tweens still hide the picker and complete.
    if (!showing_) return;
    ReleaseShow();
    showing_ = false;
    selection_ = nullptr;
    complete_ = nullptr;
    GetGameObject()->SetActive(false);
}

void UpgradeCardPicker::ReleaseShow() {
    for (auto& subscription : showSubscriptions_) {
        if (subscription) subscription->Dispose();
    }
    // Emptying the list makes repeated calls harmless, as when OnDestroy follows Close.
    showSubscriptions_.clear();
}

}  // namespace quillon
