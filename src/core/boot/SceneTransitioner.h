#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "core/boot/SceneTransitionStatus.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/loop/Routine.h"
#include "platform/content/ContentFields.h"
#include "platform/timeline/PlayableDirector.h"
#include "platform/timeline/TimelineAsset.h"

namespace quillon {

// Wraps an additive scene change in two timelines played by the director on the same object:
// `_beforeLoad` (to cover the screen), then the listed scenes are unloaded and the new one is
// loaded additively, then `_afterLoad` (to uncover it). `Status` tells which step was reached.
class SceneTransitioner : public platform::Behaviour {
    QUILLON_COMPONENT(SceneTransitioner)

public:
    SceneTransitioner() = default;
    // A copy finds its own director when it is created.
    SceneTransitioner(const SceneTransitioner& other)
        : Behaviour(other),
          DiscardWhenDone(other.DiscardWhenDone),
          _beforeLoad(other._beforeLoad),
          _afterLoad(other._afterLoad),
          Status(other.Status) {}

    // Destroy this object once a transition has ended.
    bool DiscardWhenDone = false;

    void Awake() override;

    // Plays `_beforeLoad`, unloads the scenes with the build indices in `unloads` (none when
    // missing), loads `sceneIndex` additively, plays `_afterLoad`. Start it with StartRoutine.
    platform::Routine Transition(int sceneIndex, std::optional<std::vector<int>> unloads = std::nullopt);

    void SetBeforeLoad(std::shared_ptr<platform::TimelineAsset> timeline) { _beforeLoad = std::move(timeline); }
    void SetAfterLoad(std::shared_ptr<platform::TimelineAsset> timeline) { _afterLoad = std::move(timeline); }
    platform::PlayableDirector* Director() const { return _director.Get(); }

private:
    // Starts the timeline on the director (a missing director is logged).
    void Play(const std::shared_ptr<platform::TimelineAsset>& timeline);
    bool IsPlaying() const;

    std::shared_ptr<platform::TimelineAsset> _beforeLoad;
    std::shared_ptr<platform::TimelineAsset> _afterLoad;
    platform::Ref<platform::PlayableDirector> _director;

public:
    SceneTransitionStatus Status = SceneTransitionStatus::BeforeLoadTransition;

private:
    QUILLON_FIELDS(SceneTransitioner, DiscardWhenDone, Status)
};

}  // namespace quillon
