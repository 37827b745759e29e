#pragma once

#include <memory>
#include <vector>

#include "platform/content/Reflection.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/reactive/Disposable.h"
#include "platform/reactive/Observable.h"
#include "platform/reactive/Subject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/graphics/TextLabel.h"

namespace quillon {

// Shows a count, fading in while the count is above 0 and no hide source is true (0.25 s of
// unscaled time per change). A count of 0 leaves the last number showing while it fades out.
class NotificationBadge : public platform::Behaviour {
    QUILLON_COMPONENT(NotificationBadge)

public:
    static constexpr float FADE_SECONDS = 0.25f;

    static void Reflect(platform::Reflection<NotificationBadge>& r);

    NotificationBadge() = default;
    NotificationBadge(const NotificationBadge& other)
        : Behaviour(other),
          _notificationsBadgeCount(other._notificationsBadgeCount),
          _notificationFadeOutGroup(other._notificationFadeOutGroup) {}

    platform::Ref<platform::TextLabel> _notificationsBadgeCount;
    platform::Ref<platform::CanvasGroup> _notificationFadeOutGroup;

    void Awake() override;
    void OnDestroy() override;

    // An empty (invalid) source resets the badge: "0", alpha 0.
    void SetSource(std::optional<platform::Observable<int>> source);
    // While the latest value of any hide source is true the badge is hidden.
    platform::DisposablePtr AddHideSource(platform::Observable<bool> source);
    platform::DisposablePtr Hide();
    bool Shown() const { return shown_; }

private:
    void Reset();
    void Apply();

    struct HideSource {
        int Id = 0;
        bool Latest = false;
        platform::DisposablePtr Subscription;
    };

    platform::CompositeDisposable _subscribes;
    std::vector<std::shared_ptr<HideSource>> hideSources_;
    int nextHideId_ = 1;
    int count_ = 0;
    bool _receivedSource = false;
    bool shown_ = false;
    bool applied_ = false;
};

}  // namespace quillon
