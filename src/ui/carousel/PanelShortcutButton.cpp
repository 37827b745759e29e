/*
 * Shows one carousel page as a tab: name, icon, badge and an animated selected state. Awake
 * records the resting position and width, PopulateInstance ties the tab to its page, and from then
 * on each change of the page's selected flag runs OnSelected, which fires the events and starts
 * the tweens. Controls that are not set are skipped one by one, so a tab template may leave some
 * out.
 */
#include "ui/carousel/PanelShortcutButton.h"

#include "platform/object/GameObject.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/layout/RectTransform.h"
#include "ui/carousel/Panel.h"
#include "ui/carousel/PanelData.h"
#include "ui/widgets/IconSprite.h"

namespace quillon {

void PanelShortcutButton::Reflect(platform::Reflection<PanelShortcutButton>& r) {
    r.Field("_selectedWidthScale", &PanelShortcutButton::_selectedWidthScale)
        .Field("_selectedTweenDuration", &PanelShortcutButton::_selectedTweenDuration)
        .Field("_selectedTweenEase", &PanelShortcutButton::_selectedTweenEase)
        .Field("_onSelectImageY", &PanelShortcutButton::_onSelectImageY)
        .Field("_fadeTextIn", &PanelShortcutButton::_fadeTextIn)
        .Field("_button", &PanelShortcutButton::_button)
        .Field("_canvasGroup", &PanelShortcutButton::_canvasGroup)
        .Field("_image", &PanelShortcutButton::_image)
        .Field("_nameText", &PanelShortcutButton::_nameText)
        .Field("_layoutElement", &PanelShortcutButton::_layoutElement)
        .Field("_notificationBadge", &PanelShortcutButton::_notificationBadge)
        .Field("_onSelected", &PanelShortcutButton::_onSelected)
        .Field("_onDeselected", &PanelShortcutButton::_onDeselected);
}

// The resting position and width are not copied; Awake reads them from the copy's own controls.
PanelShortcutButton::PanelShortcutButton(const PanelShortcutButton& other)
    : Behaviour(other),
      _selectedWidthScale(other._selectedWidthScale),
      _selectedTweenDuration(other._selectedTweenDuration),
      _selectedTweenEase(other._selectedTweenEase),
      _onSelectImageY(other._onSelectImageY),
      _fadeTextIn(other._fadeTextIn),
      _button(other._button),
      _canvasGroup(other._canvasGroup),
      _image(other._image),
      _nameText(other._nameText),
      _layoutElement(other._layoutElement),
      _notificationBadge(other._notificationBadge) {}

// Must run before the first OnSelected, which works out its targets from the values recorded here.
// Despite its name, _imageY holds the y of the button's rect.
void PanelShortcutButton::Awake() {
    if (_fadeTextIn) {
        if (platform::TextLabel* label = _nameText.Get()) label->SetAlpha(0.0f);
    }
    if (platform::Button* button = _button.Get()) {
        if (auto* rect = platform::RectTransform::Of(button)) _imageY = rect->AnchoredPosition().y;
    }
    if (platform::LayoutElement* element = _layoutElement.Get()) _preferredWidth = element->PreferredWidth;
}

void PanelShortcutButton::OnDestroy() {
    _populationSubscribes.Clear();
    _panelSubscriptions.Clear();
}

platform::Observable<platform::Unit> PanelShortcutButton::OnClick() const {
    platform::Button* button = _button.Get();
    // Without a button the stream never publishes, so the group can subscribe without a check.
    return button ? button->OnClick.AsObservable() : platform::Observable<platform::Unit>::Never();
}

void PanelShortcutButton::PopulateInstance(Panel* instance) {
    _populationSubscribes.Clear();
    _instance = instance;
    if (!instance) return;
    // The value already held is skipped because OnSelected is called directly below; otherwise the
    // current state would be applied twice. The direct call is also needed when the flag is still
    // unset and publishes nothing.
    _panelSubscriptions.Add(instance->IsSelected().AsObservable().Skip(instance->IsSelected().HasValue() ? 1 : 0).Subscribe(
        [this](bool selected) { OnSelected(selected); }));
    OnSelected(instance->Selected());
    if (NotificationBadge* badge = _notificationBadge.Get()) {
        badge->SetSource(instance->Notifications());
        // The page's selected flag is handed to the badge as a reason to hide.
        _populationSubscribes.Add(badge->AddHideSource(instance->IsSelected().AsObservable()));
    }
    if (platform::CanvasGroup* group = _canvasGroup.Get()) {
        // The callback holds a Ref and resolves it on each change, as the group may be gone by
        // then. While its page is selected the tab stops blocking raycasts; until the flag first
        // publishes, the template's setting stands.
        platform::Ref<platform::CanvasGroup> ref(group);
        _populationSubscribes.Add(instance->IsSelected().AsObservable().Subscribe([ref](bool selected) {
            if (platform::CanvasGroup* g = ref.Get()) g->BlocksRaycasts = !selected;
        }));
    }
    PopulateModel(instance->Data());
}

void PanelShortcutButton::PopulateModel(const PanelData* data) {
    if (!data) return;
    GetGameObject()->SetName(data->PanelName);
    if (platform::Image* image = _image.Get()) image->Sprite = IconSprite(data->Icon);
    if (platform::TextLabel* label = _nameText.Get()) label->SetText(data->PanelName);
    // A page with its shortcut disabled still gets a tab, but one that cannot be pressed.
    if (platform::Button* button = _button.Get()) button->SetInteractable(data->ShortcutEnabled);
}

// Also runs once from PopulateInstance, so an unselected tab fires _onDeselected and tweens to its
// resting state when it is filled.
void PanelShortcutButton::OnSelected(bool isSelected) {
    if (isSelected) {
        _onSelected.Invoke();
    } else {
        _onDeselected.Invoke();
    }
    const float duration = _selectedTweenDuration;
    if (_fadeTextIn) {
        if (platform::TextLabel* label = _nameText.Get()) {
            platform::DOFade(label, isSelected ? 1.0f : 0.0f, duration).SetEase(_selectedTweenEase);
        }
    }
    if (platform::Button* button = _button.Get()) {
        if (auto* rect = platform::RectTransform::Of(button)) {
            // Targets start from the recorded resting y, not the current one, so a tween cut short
            // adds no drift. With a resting y of 10 and an offset of 20, selecting moves to 30 and
            // deselecting back to 10.
            platform::DOAnchorPosY(rect, isSelected ? _imageY + _onSelectImageY : _imageY, duration).SetEase(_selectedTweenEase);
        }
    }
    if (platform::LayoutElement* element = _layoutElement.Get()) {
        // The same holds for the width: a resting 100 with a scale of 1.5 widens to 150 and
        // returns to 100.
        platform::DOPreferredWidth(element, isSelected ? _preferredWidth * _selectedWidthScale : _preferredWidth, duration)
            .SetEase(_selectedTweenEase);
    }
}

}  // namespace quillon
