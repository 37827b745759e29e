/*
 * Drives a badge from two inputs, a count stream and a set of hide streams. Every new value is
 * stored first and then Apply works out whether the badge should be visible, starting a fade only
 * when that answer changes. Reset bypasses the fade and puts the badge straight into its empty
 * state.
 */
#include "ui/badges/NotificationBadge.h"

#include <algorithm>

#include "platform/tween/UiTweens.h"

namespace quillon {

void NotificationBadge::Reflect(platform::Reflection<NotificationBadge>& r) {
    r.Field("_notificationsBadgeCount", &NotificationBadge::_notificationsBadgeCount)
        .Field("_notificationFadeOutGroup", &NotificationBadge::_notificationFadeOutGroup);
}

void NotificationBadge::Awake() {
    // SetSource may run before Awake; resetting then would wipe the count it has already
    // delivered.
    if (!_receivedSource) Reset();
}

void NotificationBadge::OnDestroy() {
    _subscribes.Clear();
    for (auto& hide : hideSources_) {
        if (hide->Subscription) hide->Subscription->Dispose();
    }
    hideSources_.clear();
}

void NotificationBadge::Reset() {
    count_ = 0;
    shown_ = false;
    // Makes the next Apply start a fade whatever shown_ says, since the alpha was set directly
    // here.
    applied_ = false;
    if (platform::TextLabel* label = _notificationsBadgeCount.Get()) label->SetText("0");
    if (platform::CanvasGroup* group = _notificationFadeOutGroup.Get()) group->Alpha = 0.0f;
}

void NotificationBadge::SetSource(std::optional<platform::Observable<int>> source) {
    _receivedSource = true;
    _subscribes.Clear();
    if (!source) {
        Reset();
        return;
    }
    _subscribes.Add(source->Subscribe([this](int count) {
        count_ = count;
        if (count > 0) {
            if (platform::TextLabel* label = _notificationsBadgeCount.Get()) label->SetText(std::to_string(count));
        }
        Apply();
    }));
}

platform::DisposablePtr NotificationBadge::AddHideSource(platform::Observable<bool> source) {
    auto entry = std::make_shared<HideSource>();
    entry->Id = nextHideId_++;
    // Listed before subscribing, because a stream may emit during Subscribe, as the one from Hide
    // does, and Apply has to find this entry then.
    hideSources_.push_back(entry);
    // The entry owns the subscription, so a strong pointer in its callback would keep both alive
    // in a circle.
    std::weak_ptr<HideSource> weak = entry;
    entry->Subscription = source.Subscribe([this, weak](bool hidden) {
        if (auto live = weak.lock()) {
            live->Latest = hidden;
            Apply();
        }
    });
    platform::Ref<NotificationBadge> self(this);
    const int id = entry->Id;
    // The handle looks the badge up by reference and the entry by id, so disposing it twice, or
    // after the badge is gone, does nothing.
    return platform::MakeDisposable([self, id] {
        NotificationBadge* badge = self.Get();
        if (!badge) return;
        auto& list = badge->hideSources_;
        const auto found = std::find_if(list.begin(), list.end(), [id](const auto& h) { return h->Id == id; });
        if (found == list.end()) return;
        if ((*found)->Subscription) (*found)->Subscription->Dispose();
        list.erase(found);
        badge->Apply();
    });
}

platform::DisposablePtr NotificationBadge::Hide() { return AddHideSource(platform::Observable<bool>::Return(true)); }

void NotificationBadge::Apply() {
    const bool hidden = std::any_of(hideSources_.begin(), hideSources_.end(), [](const auto& h) { return h->Latest; });
    const bool show = count_ > 0 && !hidden;
    // A count going from 2 to 5 changes the text but starts no new fade.
    if (applied_ && show == shown_) return;
    applied_ = true;
    shown_ = show;
    if (platform::CanvasGroup* group = _notificationFadeOutGroup.Get()) {
        platform::DOFade(group, show ? 1.0f : 0.0f, FADE_SECONDS).SetUpdate(true);
    }
}

}  // namespace quillon
