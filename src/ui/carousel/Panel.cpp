/*
 * Derives a page's selected and centred flags from the group's two page properties and turns their
 * changes into authored events. Initialize must run before IsSelected or IsCentered is read, since
 * it creates the flags they dereference.
 */
#include "ui/carousel/Panel.h"

#include "ui/carousel/PanelGroup.h"

namespace quillon {

void Panel::Reflect(platform::Reflection<Panel>& r) {
    r.Field("_badgeHandler", &Panel::_badgeHandler)
        .Field("_onSelected", &Panel::_onSelected)
        .Field("_onDeselected", &Panel::_onDeselected)
        .Field("_onCentered", &Panel::_onCentered)
        .Field("_onNoLongerCentered", &Panel::_onNoLongerCentered)
        .Method("MoveToPanel", &Panel::MoveToPanel);
}

namespace {

// The page's flag from the group's property: changes only, nothing before the first change.
std::unique_ptr<platform::ReadOnlyReactiveProperty<bool>> FlagOf(const platform::IReadOnlyReactiveProperty<Panel*>& source,
                                                                 Panel* self,
                                                                 std::unique_ptr<platform::ReadOnlyReactiveProperty<bool>>& slot) {
    // The filter compares with the flag's own last value, and an unset flag counts as false. When
    // page B is selected first, page A computes false and drops it, while B publishes true;
    // selecting A next gives true on A and false on B. The slot is held by reference because it is
    // filled only after this returns.
    return std::make_unique<platform::ReadOnlyReactiveProperty<bool>>(
        source.AsObservable()
            .Select([self](Panel* panel) { return panel == self; })
            .Where([&slot](bool value) { return value != (slot && slot->HasValue() && slot->Value()); }));
}

}  // namespace

void Panel::Initialize(PanelGroup* group, PanelData* data) {
    group_ = group;
    data_ = data;
    isSelected_ = FlagOf(group->SelectedPanel(), this, isSelected_);
    isCentered_ = FlagOf(group->CenteredPanel(), this, isCentered_);
    // A flag that already holds a value would replay it on subscribing; skipping it keeps the
    // events to later changes.
    subscriptions_.Add(isSelected_->Skip(isSelected_->HasValue() ? 1 : 0).Subscribe([this](bool selected) { OnSelected(selected); }));
    subscriptions_.Add(isCentered_->Skip(isCentered_->HasValue() ? 1 : 0).Subscribe([this](bool centered) { OnCentered(centered); }));
}

void Panel::OnSelected(bool selected) {
    if (selected) {
        _onSelected.Invoke();
    } else {
        _onDeselected.Invoke();
    }
}

void Panel::OnCentered(bool centered) {
    if (centered) {
        _onCentered.Invoke();
    } else {
        _onNoLongerCentered.Invoke();
    }
}

platform::Observable<int> Panel::Notifications() const {
    if (NotificationBadgeHandler* handler = _badgeHandler.Get()) return handler->Notifications();
    return platform::Observable<int>::Return(0);
}

void Panel::MoveToPanel() {
    if (PanelGroup* group = group_.Get()) group->MoveToPanel(this);
}

void Panel::OnDestroy() { subscriptions_.Clear(); }

}  // namespace quillon
