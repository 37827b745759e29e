/*
 * Runs the boot scene: it loads the main scene in the background but keeps it from activating
 * until the publisher SDK reports ready. Start checks the configured scene, begins the held load,
 * clears outdated preferences and then starts the SDK, in that order. OnPublisherSdkReady releases
 * the scene. Update meanwhile copies the load progress to the slider and warns once if the SDK
 * takes too long. sceneLoadOp and sdkReady_ are the shared state: without a load operation, the
 * ready report, the slider and the warning all have no effect on the scene.
 */
#include "core/boot/VerifyVersion.h"

#include <fmt/format.h>

#include "platform/content/ContentReader.h"
#include "platform/log/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/loop/Time.h"
#include "platform/sdk/Sdks.h"

namespace quillon {

using platform::Log;

bool VerifyVersion::CheckDefaultScene() const {
    const platform::Scene own = GetGameObject()->GetScene();
    const int count = platform::SceneManager::SceneCountInBuildSettings();
    std::string problem;
    // With 3 scenes in the build list the valid indices are 0 to 2, less the boot scene's own; -1
    // and 3 fall into the second case.
    if (defaultScene == own.BuildIndex()) {
        problem = fmt::format("scene {} is the boot scene itself, which would load itself again and again",
                              defaultScene);
    } else if (defaultScene < 0 || defaultScene >= count) {
        problem = fmt::format("scene {} cannot be loaded: it is not in the build list, which has scenes 0 to {}",
                              defaultScene, count - 1);
    }
    if (problem.empty()) return true;
    platform::ContentReader::Report(
        own.Path() + ".json", GetGameObject()->Name() + ".VerifyVersion.defaultScene",
        problem + "; the game stays on the boot scene and changes nothing. Set it to the build index of the main "
                  "scene (1).");
    return false;
}

void VerifyVersion::Start() {
    // Broken content starts nothing: no load, no wipe, no SDK.
    if (!CheckDefaultScene()) return;
    sceneLoadOp = platform::SceneManager::LoadSceneAsync(defaultScene);
    if (sceneLoadOp) {
        // Set right after the load starts, so the scene cannot take over before the SDK is ready.
        sceneLoadOp->AllowSceneActivation = false;
    } else {
        Log::Error(fmt::format("VerifyVersion: scene {} cannot be loaded; the game stays on the boot scene. "
                               "Set defaultScene to a build index listed in content/scenes/build.json", defaultScene));
    }
    ReportProgress();

    // Runs before the SDK is initialised, so the wipe cannot fall in the middle of its start.
    CheckPreferencesVersion();

    auto sdk = platform::Sdks::Publisher();
    platform::Ref<VerifyVersion> self(this);
    // Both listeners are added before Initialize, so an answer given during that call is not
    // missed.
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
    // A stored version that is equal or newer is left alone: with preferencesVersion 3, a stored 3
    // or 5 returns here and a 2 leads to the wipe. A missing version is wiped only while
    // NO_STORED_VERSION is below preferencesVersion.
    if (stored >= preferencesVersion) return;
    // The description reads the stored key again, so it has to be made before the deletion.
    Log::Info(fmt::format("{}: deleting every preference", DescribeStoredVersion(stored)));
    // This also removes the first-login and retention entries of KPIAnalytics, whose next Awake
    // then counts as a first start.
    platform::PlayerPrefs::DeleteAll();
    // Written after the deletion, which would otherwise remove it and cause another wipe at the
    // next start.
    platform::PlayerPrefs::SetInt(PREFS_VERSION_KEY, preferencesVersion);
    platform::PlayerPrefs::Save();
}

std::string VerifyVersion::DescribeStoredVersion(int stored) const {
    using platform::PlayerPrefs;
    // GetInt gives its default both for a missing key and for another kind of value, so one read
    // cannot tell these from a real NO_STORED_VERSION. The second read uses 0 as default: if
    // NO_STORED_VERSION comes back again, it is really stored. For the text "abc" the second read
    // gives 0, so isInt is false. This needs NO_STORED_VERSION to differ from 0.
    const bool isInt = stored != NO_STORED_VERSION || PlayerPrefs::GetInt(PREFS_VERSION_KEY, 0) == NO_STORED_VERSION;
    if (PlayerPrefs::HasKey(PREFS_VERSION_KEY) && !isInt) {
        // Another kind of value: say which, rather than a made-up version number.
        constexpr const char* ABSENT = "\x01";
        // The default is a control character that real text is not expected to equal; getting it
        // back means the value is not text, which leaves a real number. The text is cut to 40
        // characters to keep the log line short.
        const std::string text = PlayerPrefs::GetString(PREFS_VERSION_KEY, ABSENT);
        const std::string held = text != ABSENT
                                     ? fmt::format("the text '{}'", text.substr(0, 40))
                                     : fmt::format("the real number {}", PlayerPrefs::GetFloat(PREFS_VERSION_KEY));
        return fmt::format("The stored preferences version is unreadable (it holds {}, not a whole number); "
                           "taken as older than {}",
                           held, preferencesVersion);
    }
    if (!PlayerPrefs::HasKey(PREFS_VERSION_KEY)) {
        return fmt::format("No stored preferences version (a first start); taken as older than {}", preferencesVersion);
    }
    return fmt::format("Stored preferences version {} is older than {}", stored, preferencesVersion);
}

void VerifyVersion::OnPublisherSdkReady() {
    // A repeated ready report must not release the scene or log a second time.
    if (sdkReady_) return;
    sdkReady_ = true;
    // The ready state is recorded even when the load could not be started; there is just no scene
    // to release.
    if (!sceneLoadOp) return;
    Log::Info(fmt::format("Publisher SDK ready: scene {} may activate", defaultScene));
    sceneLoadOp->AllowSceneActivation = true;
    // Shows the progress made during the hold at once instead of at the next Update.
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
    // The slider is touched only when the value has changed, although this runs every frame.
    if (progress == reportedProgress_) return;
    reportedProgress_ = progress;
    slider->SetValue(progress);
}

void VerifyVersion::WarnWhileWaiting() {
    // Without a held load there is nothing to wait for. A failure reported by the SDK does not set
    // either flag, so this warning can still follow the one logged for the failure.
    if (sdkReady_ || waitWarned_ || !sceneLoadOp) return;
    double waited = platform::Time::RealtimeSinceStartupAsDouble() - sdkAskedAt_;
    if (waited < READY_WAIT_WARNING_SECONDS) return;
    waitWarned_ = true;
    Log::Warning(fmt::format(
        "Still waiting for the publisher SDK to report ready after {:.0f} s; scene {} stays on hold until it does",
        waited, defaultScene));
}

}  // namespace quillon
