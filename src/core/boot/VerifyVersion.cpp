#include "core/boot/VerifyVersion.h"

#include <fmt/format.h>

#include "platform/log/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/loop/Time.h"
#include "platform/sdk/Sdks.h"

namespace quillon {

using platform::Log;

void VerifyVersion::Start() {
    sceneLoadOp = platform::SceneManager::LoadSceneAsync(defaultScene);
    if (sceneLoadOp) {
        sceneLoadOp->AllowSceneActivation = false;
    } else {
        Log::Error(fmt::format("VerifyVersion: scene {} cannot be loaded; the game stays on the boot scene. "
                               "Set defaultScene to a build index listed in content/scenes/build.json", defaultScene));
    }
    ReportProgress();

    CheckPreferencesVersion();

    auto sdk = platform::Sdks::Publisher();
    platform::Ref<VerifyVersion> self(this);
    Disposables().Add(sdk->AddOnReadyListener([self] {
        if (auto* boot = self.Get()) boot->OnPublisherSdkReady();
    }));
    Disposables().Add(sdk->AddOnFailedListener([self](const std::string& reason) {
        if (!self.Get()) return;
        // Nothing else reports ready, so the main scene stays held; say why.
        Log::Warning(fmt::format("The publisher SDK failed to start ({}); the main scene stays on hold", reason));
    }));
    sdkAskedAt_ = platform::Time::RealtimeSinceStartupAsDouble();
    sdk->Initialize();
}

void VerifyVersion::CheckPreferencesVersion() {
    int stored = platform::PlayerPrefs::GetInt(PREFS_VERSION_KEY, NO_STORED_VERSION);
    if (stored >= preferencesVersion) return;
    Log::Info(fmt::format("Stored preferences version {} is older than {}: deleting every preference", stored,
                          preferencesVersion));
    platform::PlayerPrefs::DeleteAll();
    platform::PlayerPrefs::SetInt(PREFS_VERSION_KEY, preferencesVersion);
    platform::PlayerPrefs::Save();
}

void VerifyVersion::OnPublisherSdkReady() {
    if (sdkReady_) return;
    sdkReady_ = true;
    if (!sceneLoadOp) return;
    Log::Info(fmt::format("Publisher SDK ready: scene {} may activate", defaultScene));
    sceneLoadOp->AllowSceneActivation = true;
    ReportProgress();
}

void VerifyVersion::Update() {
    ReportProgress();
    WarnWhileWaiting();
}

void VerifyVersion::ReportProgress() {
    // The slider follows the load from the publisher's ready report on.
    if (!sceneLoadOp || !sdkReady_) return;
    platform::Slider* slider = _progressSlider.Get();
    if (!slider) return;
    float progress = sceneLoadOp->Progress();
    if (progress == reportedProgress_) return;
    reportedProgress_ = progress;
    slider->SetValue(progress);
}

void VerifyVersion::WarnWhileWaiting() {
    if (sdkReady_ || waitWarned_ || !sceneLoadOp) return;
    double waited = platform::Time::RealtimeSinceStartupAsDouble() - sdkAskedAt_;
    if (waited < READY_WAIT_WARNING_SECONDS) return;
    waitWarned_ = true;
    Log::Warning(fmt::format(
        "Still waiting for the publisher SDK to report ready after {:.0f} s; scene {} stays on hold until it does",
        waited, defaultScene));
}

}  // namespace quillon
