#pragma once

#include <string>

#include "platform/ui/controls/Slider.h"
#include "platform/loop/AsyncOperation.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/content/ContentFields.h"

namespace quillon {

// The boot scene's one job. On start it begins loading the main scene with its activation held
// back, wipes every stored preference when the stored preferences version is older than this
// build's, then starts the publisher's SDK; the main scene activates once the SDK reports ready.
// There is no time-out: without the ready report the game stays on the boot scene (a warning
// line says so after READY_WAIT_WARNING_SECONDS of real time).
class VerifyVersion : public platform::Behaviour {
    QUILLON_COMPONENT(VerifyVersion)

public:
    static constexpr const char* PREFS_VERSION_KEY = "PlayerPrevsVer";
    static constexpr int NO_STORED_VERSION = -1;
    static constexpr double READY_WAIT_WARNING_SECONDS = 15.0;

    VerifyVersion() = default;
    // A copy shares no scene load or SDK listener with the original.
    VerifyVersion(const VerifyVersion& other)
        : Behaviour(other),
          _progressSlider(other._progressSlider),
          preferencesVersion(other.preferencesVersion),
          defaultScene(other.defaultScene) {}

    void Start() override;
    void Update() override;

    // The publisher SDK's on-ready listener: lets the held-back scene activate.
    void OnPublisherSdkReady();

    // The load of the main scene; null before Start or when the scene index is unknown.
    const platform::AsyncOperationPtr& SceneLoadOp() const { return sceneLoadOp; }
    void SetProgressSlider(platform::Slider* slider) { _progressSlider = slider; }

private:
    // Whether defaultScene names another scene of the build list; reports a content error if not.
    bool CheckDefaultScene() const;
    // Wipes the store when its version is older than this build's.
    void CheckPreferencesVersion();
    // The log's words for a stored version older than this build's.
    std::string DescribeStoredVersion(int stored) const;
    void ReportProgress();
    void WarnWhileWaiting();

    platform::Ref<platform::Slider> _progressSlider;

public:
    int preferencesVersion = 1;
    int defaultScene = 1;

private:
    platform::AsyncOperationPtr sceneLoadOp;
    float reportedProgress_ = -1.0f;
    bool sdkReady_ = false;
    bool waitWarned_ = false;
    double sdkAskedAt_ = 0.0;

    QUILLON_FIELDS(VerifyVersion, _progressSlider, preferencesVersion, defaultScene)
};

}  // namespace quillon
