#pragma once

#include <functional>
#include <vector>

#include "platform/content/Reflection.h"
#include "platform/content/Template.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/object/Transform.h"
#include "platform/reactive/Disposable.h"
#include "platform/tween/Ease.h"

namespace quillon {

class Upgrade;
class UpgradeCard;

// The level-up choice: up to _upgradeOptions cards drawn by rarity from the options, chosen by
// a click or by the "PickUpgrade" key (its value is the card number). The chosen card pulses and
// shrinks, the others shrink (on unscaled time), then the picker hides and completes. Made once
// and reused by later raids.
class UpgradeCardPicker : public platform::Behaviour {
    QUILLON_COMPONENT(UpgradeCardPicker)

public:
    using Selection = std::function<void(Upgrade&)>;
    using Completion = std::function<void()>;

    static void Reflect(platform::Reflection<UpgradeCardPicker>& r);

    void OnDestroy() override;

    // Nothing at all with no card slots. With no option to offer the choice completes at once,
    // and a choice already open is not opened again (false).
    bool Show(const std::vector<Upgrade*>& options, Selection selectionCallback, Completion completeCallback);
    // Closes an open choice without a selection and without completing (the raid has ended).
    void Close();
    bool IsShowing() const { return showing_; }
    // The cards of the choice on show, in order (those with an option first).
    const std::vector<platform::Ref<UpgradeCard>>& Cards() const { return _cardInstances; }
    // Selects card `index` as a click would (nothing for a card without an option).
    void Select(int index);

    int _upgradeOptions = 3;
    const platform::Template* _upgradeCardPrefab = nullptr;
    platform::Ref<platform::Transform> _cardContainer;
    float scaleDuration = 0.3f;
    platform::Ease scaleEase = platform::Ease::OutBack;

private:
    void Selected(int index);
    void ReleaseShow();

    std::vector<platform::Ref<UpgradeCard>> _cardInstances;
    std::vector<Upgrade*> chosen_;
    Selection selection_;
    Completion complete_;
    std::vector<platform::DisposablePtr> showSubscriptions_;
    bool showing_ = false;
};

}  // namespace quillon
