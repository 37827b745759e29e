#pragma once

#include <memory>

#include "platform/content/Reflection.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/reactive/AuthoredEvent.h"
#include "platform/reactive/Observable.h"
#include "platform/reactive/ReactiveProperty.h"
#include "ui/badges/NotificationBadgeHandler.h"

namespace quillon {

class PanelData;
class PanelGroup;

// One page of the carousel. Its flags read false and publish nothing until the carousel's
// selection (or centring) first concerns the page; from then on they publish changes only.
class Panel : public platform::Behaviour {
    QUILLON_COMPONENT(Panel)

public:
    static void Reflect(platform::Reflection<Panel>& r);

    Panel() = default;
    Panel(const Panel& other) : Behaviour(other), _badgeHandler(other._badgeHandler) {}

    platform::Ref<NotificationBadgeHandler> _badgeHandler;
    platform::AuthoredEvent<> _onSelected;
    platform::AuthoredEvent<> _onDeselected;
    platform::AuthoredEvent<> _onCentered;
    platform::AuthoredEvent<> _onNoLongerCentered;

    virtual void Initialize(PanelGroup* group, PanelData* data);
    virtual void OnSelected(bool selected);
    virtual void OnCentered(bool centered);

    const platform::IReadOnlyReactiveProperty<bool>& IsSelected() const { return *isSelected_; }
    const platform::IReadOnlyReactiveProperty<bool>& IsCentered() const { return *isCentered_; }
    bool Selected() const { return isSelected_ && isSelected_->HasValue() && isSelected_->Value(); }
    PanelGroup* Group() const { return group_.Get(); }
    PanelData* Data() const { return data_; }
    // The page's badge count (0 without a handler).
    platform::Observable<int> Notifications() const;
    void MoveToPanel();

    void OnDestroy() override;

private:
    platform::Ref<PanelGroup> group_;
    PanelData* data_ = nullptr;
    std::unique_ptr<platform::ReadOnlyReactiveProperty<bool>> isSelected_;
    std::unique_ptr<platform::ReadOnlyReactiveProperty<bool>> isCentered_;
    platform::CompositeDisposable subscriptions_;
};

}  // namespace quillon
