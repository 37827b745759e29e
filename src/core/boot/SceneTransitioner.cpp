/*
 * Runs a scene change as one coroutine that moves on only when the current step has finished:
 * cover, unload, load, uncover. Play and IsPlaying work as a pair: after Play has started nothing,
 * IsPlaying is normally false and the wait ends at once. A missing director, timeline or scene
 * therefore shortens the transition but does not stop it. Status is set as each stage is reached,
 * so other code can follow the progress.
 */
#include "core/boot/SceneTransitioner.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/object/GameObject.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneManager.h"

namespace quillon {

using platform::AsyncOperation;
using platform::AsyncOperationPtr;
using platform::Log;
using platform::SceneManager;

// Must run before Transition; until then the reference is empty and Play logs an error.
void SceneTransitioner::Awake() { _director = GetComponent<platform::PlayableDirector>(); }

void SceneTransitioner::Play(const std::shared_ptr<platform::TimelineAsset>& timeline) {
    platform::PlayableDirector* director = _director.Get();
    if (!director) {
        Log::Error(fmt::format("SceneTransitioner on '{}' has no timeline director; the transition goes on without it. "
                               "Add a PlayableDirector to the same object",
                               Name()));
        return;
    }
    if (!timeline) return;
    director->Play(timeline);
}

bool SceneTransitioner::IsPlaying() const {
    platform::PlayableDirector* director = _director.Get();
    // The graph is checked before IsDone, so a director that has nothing to play counts as not
    // playing.
    return director && director->IsGraphValid() && !director->IsDone();
}

platform::Routine SceneTransitioner::Transition(int sceneIndex, std::optional<std::vector<int>> unloads) {
    std::vector<int> toUnload = unloads ? std::move(*unloads) : std::vector<int>{};

    Status = SceneTransitionStatus::BeforeLoadTransition;
    Play(_beforeLoad);
    co_await platform::WaitWhile([this] { return IsPlaying(); });

    std::vector<AsyncOperationPtr> unloading;
    for (int index : toUnload) {
        platform::Scene scene = SceneManager::GetSceneByBuildIndex(index);
        if (!scene.IsLoaded()) {
            Log::Warning(fmt::format("SceneTransitioner: scene {} is not loaded; nothing to unload", index));
            continue;
        }
        // The unloads are started together and awaited together below. With {2, 5} and scene 5 not
        // loaded, 5 is logged and only the operation for 2 is collected.
        if (AsyncOperationPtr op = SceneManager::UnloadSceneAsync(scene)) unloading.push_back(std::move(op));
    }
    // The pointer stays valid across the wait because the vector lives in the coroutine's frame.
    // With no operations all_of is true, so the wait ends at once.
    const std::vector<AsyncOperationPtr>* pending = &unloading;
    co_await platform::WaitUntil([pending] {
        return std::all_of(pending->begin(), pending->end(), [](const AsyncOperationPtr& op) { return op->IsDone(); });
    });

    Status = SceneTransitionStatus::AfterUnloading;
    AsyncOperationPtr loading = SceneManager::LoadSceneAsync(sceneIndex, platform::LoadSceneMode::Additive);
    // When no load could be started the routine still goes on to _afterLoad, so the screen does
    // not stay covered.
    if (loading) {
        AsyncOperation* op = loading.get();
        co_await platform::WaitUntil([op] { return op->IsDone(); });
    }

    Status = SceneTransitionStatus::AfterLoading;
    Play(_afterLoad);
    co_await platform::WaitWhile([this] { return IsPlaying(); });

    Status = SceneTransitionStatus::AfterLoadTransition;
    // Comes last because the routine uses members of this object up to here.
    if (DiscardWhenDone) Destroy(GetGameObject());
}

}  // namespace quillon
