/*
 * Binds an ability model to the widgets of a card. PopulateModel drops the previous subscriptions,
 * writes the fixed texts and icons once, then subscribes each changing widget to its stream on the
 * model. Most streams pass through Held, which pauses them during a level-up display; the locked
 * and unlocked objects and the badge count do not. _subscribes owns what one population created,
 * and Awake ties its clearing to the component's own disposables.
 */
#include "ui/abilities/AbilityInfoView.h"

#include "base/abilities/AbilityLevelManager.h"
#include "base/abilities/AbilityModel.h"
#include "core/upgrades/Upgrade.h"
#include "platform/text/TextFormat.h"
#include "shared/ReactiveExt.h"
#include "ui/badges/NotificationBadgeSource.h"
#include "ui/hud/UIManager.h"
#include "ui/widgets/IconSprite.h"

namespace quillon {

void AbilityInfoView::Reflect(platform::Reflection<AbilityInfoView>& r) {
    r.Field("_icon", &AbilityInfoView::_icon)
        .Field("_iconLocked", &AbilityInfoView::_iconLocked)
        .Field("_name", &AbilityInfoView::_name)
        .Field("_description", &AbilityInfoView::_description)
        .Field("_level", &AbilityInfoView::_level)
        .Field("_locked", &AbilityInfoView::_locked)
        .Field("_unlocked", &AbilityInfoView::_unlocked)
        .Field("_readyForUpgrade", &AbilityInfoView::_readyForUpgrade)
        .Field("_duplicatesSlider", &AbilityInfoView::_duplicatesSlider)
        .Field("_sliderBar", &AbilityInfoView::_sliderBar)
        .Field("_defaultSliderColor", &AbilityInfoView::_defaultSliderColor)
        .Field("_readySliderColor", &AbilityInfoView::_readySliderColor)
        .Field("_countAsNotification", &AbilityInfoView::_countAsNotification)
        .Field("_combinedDuplicatesText", &AbilityInfoView::_combinedDuplicatesText)
        .Field("_upgradeDamagePercentage", &AbilityInfoView::_upgradeDamagePercentage)
        .Field("_selectButton", &AbilityInfoView::_selectButton)
        .Field("_upgradeButton", &AbilityInfoView::_upgradeButton)
        .Field("_upgradeText", &AbilityInfoView::_upgradeText)
        .Field("_onInfoLoad", &AbilityInfoView::_onInfoLoad);
}

// Red marks gold as the only thing lacking. With a cost of 150, enough duplicates and too little
// gold, 150 is wrapped in red; if the duplicates are short as well, it stays in the label's own
// colour.
std::string AbilityInfoView::GetUpgradeString(int goldCost, bool hasEnoughGold, bool hasEnoughDuplicates) {
    std::string cost = std::to_string(goldCost);
    if (!hasEnoughGold && hasEnoughDuplicates) cost = "<color=\"red\">" + cost + "</color>";
    return "Upgrade\n" + cost + "<sprite=\"Resources\" index=0>";
}

// Creates the badge counter that PopulateModel binds to, so a population made before Awake adds no
// badge count; the next one after it does.
void AbilityInfoView::Awake() {
    if (_countAsNotification) {
        _notification = std::make_unique<NotificationBadgeSource>(GetGameObject());
        Disposables().Add(platform::MakeDisposable([this] {
            if (_notification) _notification->Dispose();
        }));
    }
    // The subscriptions' callbacks capture this, so they have to end with the component.
    Disposables().Add(platform::MakeDisposable([this] { _subscribes.Clear(); }));
    if (platform::Button* select = _selectButton.Get()) {
        // Selection feeds a subject that starts at false and replays its latest value, so a late
        // subscriber to Selected() learns the current state at once.
        select->OnSelected.AddListener([this](platform::BaseEventData&) { _selected.OnNext(true); });
        select->OnDeselected.AddListener([this](platform::BaseEventData&) { _selected.OnNext(false); });
    }
}

namespace {

// A stream that passes while no ability level-up is being shown (all of it without a HUD).
template <class S>
platform::Observable<platform::ValueTypeOf<S>> Held(const S& values) {
    // The HUD is looked up when the stream is bound, not for each value. A card populated while no
    // HUD exists stays ungated until it is populated again.
    if (UIManager* ui = UIManager::Instance()) return ReactiveExt::LockWhile(values, ui->UpgradeInProgress);
    return platform::Observable<platform::ValueTypeOf<S>>(values.AsObservable());
}

void Show(platform::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

}  // namespace

void AbilityInfoView::PopulateModel(AbilityModel* model) {
    // Must come before anything else: the old callbacks write to the same widgets, and some of
    // them listen to the property held in unlocked_, which is replaced below.
    _subscribes.Clear();
    // Fires on every call, even for a null model, and before model_ changes, so a listener that
    // reads Model() still gets the previous ability.
    _onInfoLoad.Invoke();
    model_ = model;
    if (!model) return;
    auto keep = [this](platform::DisposablePtr subscription) { _subscribes.Add(std::move(subscription)); };

    // The locked and unlocked faces have an icon each; both get the same sprite, so the lock state
    // can flip without touching images.
    for (platform::Image* icon : {_icon.Get(), _iconLocked.Get()}) {
        if (icon) icon->Sprite = IconSprite(model->Icon);
    }
    if (platform::TextLabel* label = _name.Get()) label->SetText(model->Name);
    if (platform::TextLabel* label = _description.Get()) label->SetText(model->Description);

    // Kept in a member because two subscriptions below listen to it and it has to outlive this
    // call.
    unlocked_ = model->IsUnlocked();
    // Bound without Held, so the two faces swap as soon as the ability unlocks, even during a
    // level-up display. The select button below waits for the display to end.
    keep(unlocked_->AsObservable().Subscribe([this](bool unlocked) {
        Show(_locked.Get(), !unlocked);
        Show(_unlocked.Get(), unlocked);
    }));
    keep(Held(model->HasEnoughForUpgrade()).Subscribe([this](bool ready) {
        Show(_readyForUpgrade.Get(), ready);
        if (platform::Image* bar = _sliderBar.Get()) bar->SetColor(ready ? _readySliderColor : _defaultSliderColor);
    }));
    keep(Held(*unlocked_).Subscribe([this](bool unlocked) {
        if (platform::Button* select = _selectButton.Get()) select->SetInteractable(unlocked);
    }));
    keep(Held(model->Level()).Subscribe([this](int level) {
        if (platform::TextLabel* label = _level.Get()) label->SetText(std::to_string(level));
    }));
    if (platform::Button* upgrade = _upgradeButton.Get()) {
        // Decided once per population: without a level-up upgrade, or with one that is not
        // available, the button is hidden and gets neither a click handler nor an enabled state.
        const bool offered = model->LevelUpUpgrade && model->LevelUpUpgrade->Available;
        upgrade->GetGameObject()->SetActive(offered);
        // Click listeners are not part of _subscribes. Without this, a card reused for a second
        // ability would level up both on one click.
        upgrade->OnClick.RemoveAllListeners();
        if (offered) {
            // Only duplicates enable the button. With gold short it stays clickable, the cost
            // turns red, and the click still reaches TryLevelUpAbility.
            keep(Held(model->HasEnoughDuplicatesForUpgrade()).Subscribe([this](bool enough) {
                if (platform::Button* button = _upgradeButton.Get()) button->SetInteractable(enough);
            }));
            upgrade->OnClick.AddListener([model] { AbilityLevelManager::Instance().TryLevelUpAbility(*model); });
        }
    }
    keep(Held(model->NormDuplicatesProgress()).Subscribe([this](float progress) {
        if (platform::Slider* slider = _duplicatesSlider.Get()) slider->SetValue(progress);
    }));
    // Either number changing rebuilds the text: 3 duplicates towards a cost of 10 read 3/10.
    keep(Held(platform::CombineLatest(model->Duplicates(), model->LevelUpDuplicatesCost(),
                                      [](int duplicates, int cost) { return platform::Format("{0}/{1}", duplicates, cost); }))
             .Subscribe([this](const std::string& text) {
                 if (platform::TextLabel* label = _combinedDuplicatesText.Get()) label->SetText(text);
             }));
    // The streams must stay in the parameter order of GetUpgradeString. The last two are both
    // bool, so swapping them would compile and colour the wrong case.
    keep(Held(platform::CombineLatest(model->LevelUpGoldCost(), model->HasEnoughGoldForUpgrade(),
                                      model->HasEnoughDuplicatesForUpgrade(), &AbilityInfoView::GetUpgradeString))
             .Subscribe([this](const std::string& text) {
                 if (platform::TextLabel* label = _upgradeText.Get()) label->SetText(text);
             }));
    // The count is sent only when the counter has a handler above it to report to. It skips Held,
    // so the badge can change while the card itself is paused.
    if (_notification && _notification->HasParent()) {
        keep(_notification->SetSource(
            platform::Observable<bool>(model->HasEnoughForUpgrade().AsObservable()).Select([](bool ready) { return ready ? 1 : 0; })));
    }
    keep(Held(model->UpgradeDamagePercentage()).Subscribe([this](int percentage) {
        if (platform::TextLabel* label = _upgradeDamagePercentage.Get()) label->SetText(platform::Format("{0}%", percentage));
    }));
}

}  // namespace quillon
