/*
 * Checks the boot sequence: VerifyVersion compares the stored preferences version with its own,
 * wipes the store when that is older or absent, then starts the publisher SDK and holds the main
 * scene back until the SDK reports ready. A hand-driven SDK and a probe in the main scene take
 * snapshots of the store, each at its own moment, which is how the tests prove the order of wipe,
 * SDK start and activation. The publisher and the probe's counters are shared state, so they are
 * reset between tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/GameTypes.h"
#include "platform/ui/controls/Slider.h"
#include "core/pause/PauseController.h"
#include "core/analytics/ServiceAnalyticsBackend.h"
#include "core/boot/VerifyVersion.h"
#include "platform/object/GameObject.h"
#include "platform/storage/MemoryPreferencesStore.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/content/SceneLoader.h"
#include "platform/sdk/Sdks.h"
#include "support/EngineFixture.h"

namespace quillon::testing {
namespace {

using platform::GameObject;
using platform::LocalPublisherSdk;
using platform::LogLevel;
using platform::PlayerPrefs;
using platform::Scene;
using platform::SceneManager;
using platform::Sdks;

// Stands for the preferences other than the version: if it is gone, the store was wiped.
constexpr const char* OTHER_KEY = "PlayerName";

// What the store held at some moment.
struct PrefsSnapshot {
    int Version = 0;
    bool HasOther = false;
};
// A missing version reads as NO_STORED_VERSION, so a snapshot of an empty store can still be taken
// and compared.
PrefsSnapshot Snapshot() {
    return {PlayerPrefs::GetInt(VerifyVersion::PREFS_VERSION_KEY, VerifyVersion::NO_STORED_VERSION),
            PlayerPrefs::HasKey(OTHER_KEY)};
}

// Reports ready only when the test says so; notes what the store held when asked to initialise.
class ManualPublisherSdk final : public platform::IPublisherSdk {
public:
    void Initialize() override {
        ++Initializations;
        // Taken inside the call, so it shows whether the wipe had been done by the time the SDK
        // was asked to start.
        AtInitialize = Snapshot();
    }
    bool IsInitialized() const override { return Initializations > 0; }
    bool IsReady() const override { return ready_; }
    platform::DisposablePtr AddOnReadyListener(ReadyCallback callback) override {
        ++ReadyListenersAdded;
        // 0 means the listener was there before Initialize, 1 that it came after, and -1 that none
        // was added.
        ListenersAtInitialize = Initializations;
        return readyListeners_.Add(std::move(callback));
    }
    platform::DisposablePtr AddOnFailedListener(FailedCallback callback) override {
        return failedListeners_.Add(std::move(callback));
    }
    // Passing time changes nothing here, so frames can be stepped at will without the SDK getting
    // ready.
    void Tick(double) override {}

    void ReportReady() {
        // The flag goes first, so that a listener asking IsReady gets the same answer as the
        // report.
        ready_ = true;
        readyListeners_.Invoke();
    }
    void ReportFailure(const std::string& reason) { failedListeners_.Invoke(reason); }

    int Initializations = 0;
    int ReadyListenersAdded = 0;
    int ListenersAtInitialize = -1;  // initialisations counted when the ready listener was added
    std::optional<PrefsSnapshot> AtInitialize;

private:
    bool ready_ = false;
    platform::CallbackList<> readyListeners_;
    platform::CallbackList<const std::string&> failedListeners_;
};

// Sits in the main scene and notes what the store held when the scene's objects were created.
class MainSceneProbe : public platform::Behaviour {
    QUILLON_COMPONENT(MainSceneProbe)

public:
    void Awake() override {
        AwakeCount++;
        AtAwake = Snapshot();
    }
    // Static because the scene builder creates the probe and the tests hold no pointer to it. The
    // values outlive the object and must be reset before they are checked again.
    static inline int AwakeCount = 0;
    static inline std::optional<PrefsSnapshot> AtAwake;
};


class VerifyVersionTest : public EngineFixture {
protected:
    void SetUp() override {
        MainSceneProbe::AwakeCount = 0;
        MainSceneProbe::AtAwake.reset();
    }
    void TearDown() override { Sdks::SetPublisher(nullptr); }

    // Boot (0) with VerifyVersion, Main (1) with the probe.
    void RegisterScenes(bool withSlider = false) {
        // The builder runs when the scene is loaded and fills boot_ and slider_. Both point into
        // the Boot scene, so a test may use them only until the main scene activates and Boot is
        // unloaded.
        SceneManager::RegisterScene("Boot", "scenes/Boot", [this, withSlider](Scene) {
            GameObject* go = GameObject::Create("Boot");
            platform::Slider* slider = withSlider ? go->AddComponent<platform::Slider>() : nullptr;
            boot_ = go->AddComponent<VerifyVersion>();
            boot_->SetProgressSlider(slider);
            slider_ = slider;
        });
        SceneManager::RegisterScene("Main", "scenes/Main", [](Scene) {
            GameObject::Create("Main")->AddComponent<MainSceneProbe>();
        });
        // Loading Boot starts the sequence, so a test stores its preferences and sets its
        // publisher before calling RegisterScenes.
        SceneManager::LoadScene(0);
    }

    std::shared_ptr<ManualPublisherSdk> UseManualPublisher() {
        auto sdk = std::make_shared<ManualPublisherSdk>();
        Sdks::SetPublisher(sdk);
        return sdk;
    }

    static bool MainIsActive() { return SceneManager::GetActiveScene().Name() == "Main"; }

    platform::ScopedPreferencesStore prefs_;
    VerifyVersion* boot_ = nullptr;
    platform::Slider* slider_ = nullptr;
};

// One stored version and its outcome. An empty Stored means the key is not written at all, as on a
// first installation.
struct VersionCase {
    const char* Name;
    std::optional<int> Stored;
    bool Wiped;
    int VersionAfter;
};

TEST_F(VerifyVersionTest, StoredVersionDecidesTheWipeBeforeTheSdkStartsAndTheMainSceneWakes) {
    // The component's own version is 1. A stored 0 is less, so the store is wiped and 1 written; a
    // stored 2 is not less, so the store stays as it is and keeps 2.
    const VersionCase cases[] = {
        {"first installation", std::nullopt, true, 1},
        {"same version", 1, false, 1},
        {"older version", 0, true, 1},
        {"much older version", -5, true, 1},
        {"newer version", 2, false, 2},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case gets a world and a store of its own, so stepping and log checks go through
        // world and not through the fixture.
        EngineWorld world;
        platform::ScopedPreferencesStore prefs;
        MainSceneProbe::AwakeCount = 0;
        MainSceneProbe::AtAwake.reset();
        if (c.Stored) PlayerPrefs::SetInt(VerifyVersion::PREFS_VERSION_KEY, *c.Stored);
        PlayerPrefs::SetString(OTHER_KEY, "{\"saved\": true}");
        PlayerPrefs::SetInt("EnergyRegen", 12);
        auto sdk = UseManualPublisher();
        RegisterScenes();

        world.StepFrames(3);
        ASSERT_EQ(sdk->Initializations, 1);
        EXPECT_EQ(sdk->ListenersAtInitialize, 0) << "the ready listener goes in before the SDK is asked";
        ASSERT_TRUE(sdk->AtInitialize);
        EXPECT_EQ(sdk->AtInitialize->Version, c.VersionAfter);
        EXPECT_EQ(sdk->AtInitialize->HasOther, !c.Wiped);
        // A wipe is saved exactly once. Without one nothing is saved, since the test's own writes
        // above do not flush.
        EXPECT_EQ(prefs.Memory()->SaveCount(), c.Wiped ? 1u : 0u);
        // Unsaved changes matter only after a wipe; in the other cases the values the test wrote
        // are still pending.
        EXPECT_FALSE(prefs.Memory()->HasUnsavedChanges() && c.Wiped) << "the wipe is flushed";
        EXPECT_EQ(PlayerPrefs::HasKey("EnergyRegen"), !c.Wiped);
        EXPECT_EQ(MainSceneProbe::AwakeCount, 0);

        sdk->ReportReady();
        world.StepFrames(2);
        ASSERT_EQ(MainSceneProbe::AwakeCount, 1);
        EXPECT_EQ(MainSceneProbe::AtAwake->Version, c.VersionAfter);
        EXPECT_EQ(MainSceneProbe::AtAwake->HasOther, !c.Wiped);
        EXPECT_TRUE(MainIsActive());
        EXPECT_EQ(GameObject::Find("Boot"), nullptr) << "activating the main scene unloads the boot scene";
        EXPECT_EQ(world.Logs().Count(LogLevel::Error), 0u);
        Sdks::SetPublisher(nullptr);
    }
}

TEST_F(VerifyVersionTest, MainSceneActivatesOnlyAfterTheDelayedReadyReport) {
    auto sdk = std::make_shared<LocalPublisherSdk>();
    sdk->SetReadyDelay(2.0);
    Sdks::SetPublisher(sdk);
    RegisterScenes();

    // 1.9 s is just short of the 2 s delay: the load has gone as far as 0.9 and waits there, not
    // done, for leave to activate.
    StepSeconds(1.9);
    EXPECT_FALSE(sdk->IsReady());
    EXPECT_EQ(MainSceneProbe::AwakeCount, 0);
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Boot");
    ASSERT_NE(boot_->SceneLoadOp(), nullptr);
    EXPECT_FALSE(boot_->SceneLoadOp()->IsDone());
    EXPECT_FLOAT_EQ(boot_->SceneLoadOp()->Progress(), 0.9f);

    StepSeconds(0.5);
    EXPECT_TRUE(sdk->IsReady());
    EXPECT_EQ(MainSceneProbe::AwakeCount, 1);
    EXPECT_TRUE(MainIsActive());
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_TRUE(Logs().Contains("Publisher SDK ready: scene 1 may activate"));
}

TEST_F(VerifyVersionTest, AnSdkThatNeverGetsReadyHoldsTheBootSceneAndSaysSoOnce) {
    for (bool failing : {false, true}) {
        SCOPED_TRACE(failing ? "init fails" : "never ready");
        EngineWorld world;
        platform::ScopedPreferencesStore prefs;
        MainSceneProbe::AwakeCount = 0;
        auto sdk = std::make_shared<LocalPublisherSdk>();
        if (failing) {
            sdk->SetFailure("offline");
        } else {
            sdk->SetReadyDelay(std::numeric_limits<double>::infinity());
        }
        Sdks::SetPublisher(sdk);
        RegisterScenes();

        // Three warning periods pass, so a warning repeated per period would be counted more than
        // once.
        world.StepSeconds(VerifyVersion::READY_WAIT_WARNING_SECONDS * 3);
        EXPECT_EQ(MainSceneProbe::AwakeCount, 0);
        EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Boot");
        EXPECT_EQ(world.Logs().Count("Still waiting for the publisher SDK to report ready"), 1u);
        EXPECT_EQ(world.Logs().Count("The publisher SDK failed to start (offline)"), failing ? 1u : 0u);
        EXPECT_EQ(PlayerPrefs::GetInt(VerifyVersion::PREFS_VERSION_KEY, -1), 1) << "the wipe still ran";
        Sdks::SetPublisher(nullptr);
    }
}

TEST_F(VerifyVersionTest, SliderFollowsTheLoadProgressWithoutRepeats) {
    auto sdk = UseManualPublisher();
    RegisterScenes(/*withSlider=*/true);
    StepFrames(5);
    ASSERT_NE(slider_, nullptr);
    // Nothing is shown until the publisher is ready; then the held load's progress.
    EXPECT_EQ(slider_->Value(), 0.0f);
    sdk->ReportReady();
    // Read without a frame in between: the slider is set during the ready report itself. One frame
    // later the main scene has taken over and Boot's slider may no longer be read.
    EXPECT_FLOAT_EQ(slider_->Value(), 0.9f);
    StepFrames(1);
    EXPECT_TRUE(MainIsActive());
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0u);
}

TEST_F(VerifyVersionTest, AnUnknownMainSceneIsLoggedAndNothingActivates) {
    auto sdk = UseManualPublisher();
    SceneManager::RegisterScene("Boot", "scenes/Boot", [](Scene) {
        GameObject::Create("Boot")->AddComponent<VerifyVersion>()->defaultScene = 7;
    });
    SceneManager::LoadScene(0);
    StepFrames(2);
    sdk->ReportReady();
    StepFrames(2);
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Boot");
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "scene 7 cannot be loaded"));
}

// The shipped build list: the boot scene hands over to the main scene.
TEST_F(VerifyVersionTest, ContentBootSceneStartsTheMainScene) {
    RegisterGameTypes();
    RegisterGameTypes();  // a second call changes nothing
    // Boot and Main lead the build list; the base blocks follow.
    ASSERT_GE(platform::SceneLoader::RegisterBuildScenes(), 2);
    ASSERT_EQ(SceneManager::GetBuildIndexByScenePath("scenes/Main"), 1);
    // 0 is older than the 1 in the content, so this start has to wipe; the last checks look for
    // that.
    PlayerPrefs::SetInt(VerifyVersion::PREFS_VERSION_KEY, 0);
    PlayerPrefs::SetString(OTHER_KEY, "{}");
    SceneManager::LoadScene(0);
    // One frame builds Boot but does not yet hand over, which leaves time to look at its
    // component.
    StepFrames(1);
    GameObject* bootObject = GameObject::Find("Boot");
    ASSERT_NE(bootObject, nullptr);
    auto* boot = bootObject->GetComponent<VerifyVersion>();
    ASSERT_NE(boot, nullptr);
    EXPECT_EQ(boot->preferencesVersion, 1);
    EXPECT_EQ(boot->defaultScene, 1);

    StepFrames(3);
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Main");
    EXPECT_NE(GameObject::Find("Main"), nullptr);
    EXPECT_EQ(GameObject::Find("Boot"), nullptr);
    // The main scene owns the pause controller, so hiding the game pauses it.
    EXPECT_TRUE(PauseController::HasInstance());
    // Its service backend hears the conversion data of the attribution SDK the application starts.
    GameObject* analytics = GameObject::Find("Analytics");
    ASSERT_NE(analytics, nullptr);
    auto* service = analytics->GetComponent<ServiceAnalyticsBackend>();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->attributionObject, platform::Sdks::Attribution());
    EXPECT_FALSE(PlayerPrefs::HasKey(OTHER_KEY));
    EXPECT_EQ(PlayerPrefs::GetInt(VerifyVersion::PREFS_VERSION_KEY, -1), 1);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0u);
}

// A version of another kind is wiped as an older one (it reads as the default) and the line
// says what the store held instead of a made-up number.
TEST_F(VerifyVersionTest, AnUnreadableStoredVersionSaysWhatItHeld) {
    struct Case {
        const char* Name;
        void (*Store)();
        const char* Line;
    };
    // Text and real numbers can sit under the version key without being whole numbers. The stored
    // -1 shows that a negative version is reported as itself and not as missing.
    const Case cases[] = {
        {"Text", [] { PlayerPrefs::SetString(VerifyVersion::PREFS_VERSION_KEY, "one"); },
         "The stored preferences version is unreadable (it holds the text 'one', not a whole number)"},
        {"Real", [] { PlayerPrefs::SetFloat(VerifyVersion::PREFS_VERSION_KEY, 1.5f); },
         "The stored preferences version is unreadable (it holds the real number 1.5, not a whole number)"},
        {"Absent", [] {}, "No stored preferences version (a first start); taken as older than 1"},
        {"MinusOne", [] { PlayerPrefs::SetInt(VerifyVersion::PREFS_VERSION_KEY, -1); },
         "Stored preferences version -1 is older than 1"},
    };
    // This SDK is never told to report ready, so the main scene stays out and each later case can
    // load Boot again.
    auto sdk = UseManualPublisher();
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        platform::ScopedPreferencesStore prefs;
        c.Store();
        PlayerPrefs::SetString(OTHER_KEY, "{}");
        // Scenes are registered once for the fixture's world; later cases just load Boot again.
        // The log is shared too, but the four lines differ, so an earlier case cannot satisfy a
        // later check.
        if (first) {
            RegisterScenes();
        } else {
            SceneManager::LoadScene(0);
        }
        first = false;
        StepFrames(2);
        EXPECT_TRUE(Logs().Contains(LogLevel::Information, c.Line));
        EXPECT_FALSE(PlayerPrefs::HasKey(OTHER_KEY));
        EXPECT_EQ(PlayerPrefs::GetInt(VerifyVersion::PREFS_VERSION_KEY, -5), 1);
    }
}

}  // namespace
}  // namespace quillon::testing
