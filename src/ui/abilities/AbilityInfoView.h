#pragma once

#include <memory>
#include <string>

#include "platform/content/Reflection.h"
#include "platform/math/Color.h"
#include "platform/object/Behaviour.h"
#include "platform/object/GameObject.h"
#include "platform/object/Ref.h"
#include "platform/reactive/AuthoredEvent.h"
#include "platform/reactive/Disposable.h"
#include "platform/reactive/ReactiveProperty.h"
#include "platform/reactive/Subject.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/TextLabel.h"
#include "ui/badges/NotificationBadgeSource.h"

namespace quillon {

class AbilityModel;

// The ability card: icon, texts, level, duplicates towards the next level and the button that
// buys it, live while the card shows the ability. While the HUD shows an ability level-up
// (UIManager::UpgradeInProgress) the card keeps its values and shows the latest ones when it ends.
// With _countAsNotification it counts 1 on the badge above it while the next level is affordable.
class AbilityInfoView : public platform::Behaviour {
    QUILLON_COMPONENT(AbilityInfoView)

public:
    static void Reflect(platform::Reflection<AbilityInfoView>& r);

    platform::Ref<platform::Image> _icon;
    platform::Ref<platform::Image> _iconLocked;
    platform::Ref<platform::TextLabel> _name;
    platform::Ref<platform::TextLabel> _description;
    platform::Ref<platform::TextLabel> _level;
    platform::Ref<platform::GameObject> _locked;
    platform::Ref<platform::GameObject> _unlocked;
    platform::Ref<platform::GameObject> _readyForUpgrade;
    platform::Ref<platform::Slider> _duplicatesSlider;
    platform::Ref<platform::Image> _sliderBar;
    platform::Color _defaultSliderColor = platform::Color::WHITE;
    platform::Color _readySliderColor = platform::Color::WHITE;
    bool _countAsNotification = false;
    platform::Ref<platform::TextLabel> _combinedDuplicatesText;
    platform::Ref<platform::TextLabel> _upgradeDamagePercentage;
    platform::Ref<platform::Button> _selectButton;
    platform::Ref<platform::Button> _upgradeButton;
    platform::Ref<platform::TextLabel> _upgradeText;
    platform::AuthoredEvent<> _onInfoLoad;

    AbilityModel* Model() const { return model_; }
    platform::Observable<bool> Selected() const { return _selected.AsObservable(); }
    // The badge counter (none unless _countAsNotification).
    NotificationBadgeSource* Notification() const { return _notification.get(); }

    // Shows `model` from now on, replacing every binding of the previous population.
    void PopulateModel(AbilityModel* model);
    // "Upgrade", a line break, the cost (red when the gold is short while the duplicates are
    // enough) and the resource icon.
    static std::string GetUpgradeString(int goldCost, bool hasEnoughGold, bool hasEnoughDuplicates);

    void Awake() override;

private:
    AbilityModel* model_ = nullptr;
    platform::BehaviorSubject<bool> _selected{false};
    platform::CompositeDisposable _subscribes;
    std::unique_ptr<platform::IReadOnlyReactiveProperty<bool>> unlocked_;
    std::unique_ptr<NotificationBadgeSource> _notification;
};

}  // namespace quillon
