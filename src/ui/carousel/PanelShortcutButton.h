/*
 * Declares the component for one carousel page's tab. Authored settings and references are public
 * fields, while the bound page, its subscriptions and two remembered layout numbers stay private.
 * Two populate calls take the page and its data separately, and selection is pushed in from
 * outside through a flag.
 */
#pragma once

#include "platform/content/Reflection.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/reactive/AuthoredEvent.h"
#include "platform/reactive/Disposable.h"
#include "platform/reactive/Observable.h"
#include "platform/reactive/Unit.h"
#include "platform/tween/Ease.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/TextLabel.h"
#include "platform/ui/layout/LayoutElement.h"
#include "ui/badges/NotificationBadge.h"

namespace quillon {

class Panel;
class PanelData;

// A carousel page's tab: wider and raised while its page is selected, with the page's badge
// (hidden while the page is shown).
class PanelShortcutButton : public platform::Behaviour {
    QUILLON_COMPONENT(PanelShortcutButton)

public:
    static void Reflect(platform::Reflection<PanelShortcutButton>& r);

    PanelShortcutButton() = default;
    // A hand-written copy constructor copies what it names and nothing else, so a field added to
    // this class needs a decision there too.
    PanelShortcutButton(const PanelShortcutButton& other);

    float _selectedWidthScale = 1.5f;
    float _selectedTweenDuration = 0.25f;
    platform::Ease _selectedTweenEase = platform::Ease::Linear;
    float _onSelectImageY = 10.0f;
    bool _fadeTextIn = true;
    platform::Ref<platform::Button> _button;
    platform::Ref<platform::CanvasGroup> _canvasGroup;
    platform::Ref<platform::Image> _image;
    platform::Ref<platform::TextLabel> _nameText;
    platform::Ref<platform::LayoutElement> _layoutElement;
    platform::Ref<NotificationBadge> _notificationBadge;
    platform::AuthoredEvent<> _onSelected;
    platform::AuthoredEvent<> _onDeselected;

    void Awake() override;
    void OnDestroy() override;

    void PopulateInstance(Panel* instance);
    void PopulateModel(const PanelData* data);
    void OnSelected(bool isSelected);
    platform::Observable<platform::Unit> OnClick() const;
    // Callers must check for null, since the reference starts out empty.
    Panel* Instance() const { return _instance.Get(); }

private:
    platform::Ref<Panel> _instance;
    // Two separate groups, so the subscriptions in one can be dropped without ending those in the
    // other.
    platform::CompositeDisposable _panelSubscriptions;
    platform::CompositeDisposable _populationSubscribes;
    // Zero until a member function records a value.
    float _preferredWidth = 0.0f;
    float _imageY = 0.0f;
};

}  // namespace quillon
