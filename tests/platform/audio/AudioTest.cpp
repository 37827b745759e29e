/*
 * Tests audio playback timing, mixer parameters with their snapshots, and decibel conversion.
 * Playback tests start a source and step simulated seconds, then compare its position and playing
 * state with the clip length. Mixer tests read parameters by name while snapshots blend and
 * player-set values override them. Time scale, listener pause and listener volume are global
 * settings that tests change through static calls, so the results depend on more than the source
 * itself.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMath.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "support/EngineFixture.h"

using namespace quillon::platform;
using quillon::testing::EngineFixture;

namespace {

class AudioSourceTest : public EngineFixture {
protected:
    // The clip lasts one second, which makes playback positions and elapsed seconds match at
    // normal pitch. The source is left without the clip, and tests assign it when they need it.
    AudioSourceTest() {
        source = GameObject::Create("Music")->AddComponent<AudioSource>();
        clip = AudioClip::Create("Theme", 1.0f);
    }
    AudioSource* source;
    std::shared_ptr<AudioClip> clip;
};

TEST_F(AudioSourceTest, NonLoopingClipStopsAfterItsLengthAtThePitch) {
    struct Case {
        float pitch;
        double playingAt;
        double stoppedAt;
    };
    // A clip lasts its length divided by the size of the pitch: 1/2 = 0.5 s at pitch 2 and 1/0.5 =
    // 2 s at pitch 0.5. A pitch of -2 takes as long as 2. The two times in each case sit just
    // before and just after that end.
    for (const Case& c : {Case{1.0f, 0.95, 1.05}, Case{2.0f, 0.45, 0.55}, Case{0.5f, 1.9, 2.1}, Case{-2.0f, 0.45, 0.55}}) {
        quillon::testing::EngineWorld world;
        auto* s = GameObject::Create("S")->AddComponent<AudioSource>();
        s->SetClip(clip);
        s->SetPitch(c.pitch);
        s->Play();
        world.StepSeconds(c.playingAt);
        EXPECT_TRUE(s->IsPlaying()) << c.pitch;
        // Steps only the remainder, since the world has already advanced to the first time.
        world.StepSeconds(c.stoppedAt - c.playingAt);
        EXPECT_FALSE(s->IsPlaying()) << c.pitch;
        EXPECT_FLOAT_EQ(s->Time(), 0.0f);
    }
}

TEST_F(AudioSourceTest, LoopingPauseStopAndStartOffset) {
    source->SetClip(clip);
    source->Loop = true;
    source->Play();
    // Two and a half seconds of a one-second loop wrap twice and leave the position near 0.5. The
    // tolerance leaves room for stepping in whole frames.
    StepSeconds(2.5);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.5f, 0.02f);
    // Pausing reports not playing but keeps the position, so the second that passes next does not
    // move it.
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    StepSeconds(1.0);
    EXPECT_NEAR(source->Time(), 0.5f, 0.02f);
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    source->Loop = false;
    source->SetTime(0.75f);  // set before Play: playback starts there
    source->Play();
    // Starting at 0.75, another 0.3 s reaches 1.05 and passes the end of the clip.
    StepSeconds(0.3);
    EXPECT_FALSE(source->IsPlaying());
    // Playing again while it plays starts over, or at a time given just before.
    source->Play();
    StepSeconds(0.5);
    source->Play();
    EXPECT_FLOAT_EQ(source->Time(), 0.0f);
    StepSeconds(0.5);
    // A time set just before Play takes priority over the restart from zero seen above.
    source->SetTime(0.9f);
    source->Play();
    EXPECT_NEAR(source->Time(), 0.9f, 1e-6f);
}

TEST_F(AudioSourceTest, TimeScaleDoesNotHoldSoundButTheListenerPauseDoes) {
    source->SetClip(clip);
    source->Play();
    // Game time is stopped here, yet the sound advances by the full half second, so playback must
    // not use scaled time.
    Time::SetTimeScale(0.0f);
    StepSeconds(0.5);
    EXPECT_NEAR(source->Time(), 0.5f, 0.02f);
    AudioListener::SetPaused(true);
    StepSeconds(0.5);
    EXPECT_NEAR(source->Time(), 0.5f, 0.02f);
    source->IgnoreListenerPause = true;
    // The source now ignores the listener pause and continues from 0.5. Adding 0.6 s passes the
    // one-second end.
    StepSeconds(0.6);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, OneShotsPlayAlongsideAndCountAsPlaying) {
    auto shortClip = AudioClip::Create("Hit", 0.25f);
    source->PlayOneShot(shortClip);
    source->PlayOneShot(clip, 0.5f);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->ActiveOneShotCount(), 2);
    EXPECT_EQ(source->Clip(), nullptr) << "one-shots leave the clip alone";
    // The 0.25 s clip has ended and the one-second clip is still running. The next 0.6 s brings
    // the total to 1.1 and ends that one too.
    StepSeconds(0.5);
    EXPECT_EQ(source->ActiveOneShotCount(), 1);
    StepSeconds(0.6);
    EXPECT_FALSE(source->IsPlaying());
    source->PlayOneShot(nullptr);
    EXPECT_TRUE(Logs().Contains(LogLevel::Warning, "PlayOneShot was called with no clip"));
    source->PlayOneShot(clip);
    // Stop also ends one-shots, not just the assigned clip.
    source->Stop();
    EXPECT_EQ(source->ActiveOneShotCount(), 0);
}

TEST_F(AudioSourceTest, PlayOnAwakeVolumeClampsAndDisabledSources) {
    auto c = clip;
    // The clip is assigned inside the setup callback, so it is there when the object comes to
    // life, and the source is playing without a call to Play.
    GameObject* go = Instantiate([&](GameObject& g) { g.AddComponent<AudioSource>()->SetClip(c); });
    auto* awake = go->GetComponent<AudioSource>();
    EXPECT_TRUE(awake->IsPlaying());
    // Deactivating the object stops the sound. Play on the inactive source then logs a warning and
    // leaves it stopped.
    go->SetActive(false);
    EXPECT_FALSE(awake->IsPlaying());
    awake->Play();
    EXPECT_FALSE(awake->IsPlaying());
    EXPECT_TRUE(Logs().Contains(LogLevel::Warning, "cannot play a disabled audio source"));

    source->SetVolume(3.0f);
    EXPECT_FLOAT_EQ(source->Volume(), 1.0f);
    source->SetPitch(-9.0f);
    EXPECT_FLOAT_EQ(source->Pitch(), -3.0f);
    // The clamped source volume of 1 times the listener's 0.5 gives 0.5. Mute then brings the
    // effective volume to 0.
    AudioListener::SetVolume(0.5f);
    EXPECT_FLOAT_EQ(source->EffectiveVolume(), 0.5f);
    source->Mute = true;
    EXPECT_FLOAT_EQ(source->EffectiveVolume(), 0.0f);
}

TEST_F(AudioSourceTest, PlayClipAtPointCleansUpAfterItself) {
    AudioSource::PlayClipAtPoint(clip, Vector3(1, 2, 3));
    ASSERT_NE(GameObject::Find("One shot audio"), nullptr);
    // With game time stopped, the temporary object must still disappear once the one-second clip
    // has run out in real time.
    Time::SetTimeScale(0.0f);
    StepSeconds(1.1);
    EXPECT_EQ(GameObject::Find("One shot audio"), nullptr);
}

class AudioMixerTest : public EngineFixture {
protected:
    // The second argument of ExposeParameter is the value a parameter has when neither a snapshot
    // nor SetFloat changes it. Main overrides nothing, so moving to it leads back to these values,
    // while Defense changes only the lowpass.
    AudioMixerTest() {
        mixer = AudioMixer::Create("Main");
        mixer->ExposeParameter("MusicVolume", 0.0f);
        mixer->ExposeParameter("SFXVolume", 0.0f);
        mixer->ExposeParameter("MusicLowpass", 22000.0f);
        master = mixer->AddGroup("Master");
        music = mixer->AddGroup("Music", "Master");
        main = mixer->AddSnapshot("Main");
        defense = mixer->AddSnapshot("Defense", {{"MusicLowpass", 2000.0f}});
    }
    std::shared_ptr<AudioMixer> mixer;
    std::shared_ptr<AudioMixerGroup> master, music;
    std::shared_ptr<AudioMixerSnapshot> main, defense;
};

TEST_F(AudioMixerTest, ExposedParametersInDecibelsAndUnknownNamesReportFalse) {
    float value = 123.0f;
    EXPECT_TRUE(mixer->GetFloat("MusicVolume", value));
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_TRUE(mixer->SetFloat("MusicVolume", -80.0f));
    EXPECT_TRUE(mixer->GetFloat("MusicVolume", value));
    EXPECT_FLOAT_EQ(value, -80.0f);
    // A recognisable value is placed here to show that a failed GetFloat does not write to its
    // output.
    value = 5.0f;
    EXPECT_FALSE(mixer->SetFloat("MasterVolume", -10.0f));
    EXPECT_FALSE(mixer->GetFloat("MasterVolume", value));
    EXPECT_FLOAT_EQ(value, 5.0f) << "left alone";
    EXPECT_FALSE(mixer->ClearFloat("Nope"));

    EXPECT_EQ(music->GetAudioMixer(), mixer);
    EXPECT_EQ(music->Path(), "Master/Music");
    EXPECT_EQ(mixer->FindMatchingGroups("Music").size(), 1u);
    // Matching works on the path, so Master finds both the group itself and Master/Music.
    EXPECT_EQ(mixer->FindMatchingGroups("Master").size(), 2u);
    EXPECT_EQ(mixer->FindSnapshot("Defense"), defense);
    EXPECT_EQ(mixer->FindSnapshot("Offense"), nullptr);
    EXPECT_EQ(defense->GetAudioMixer(), mixer);
}

TEST_F(AudioMixerTest, SnapshotTransitionRunsOnRealTimeWhileTimeIsStopped) {
    Time::SetTimeScale(0.0f);
    defense->TransitionTo(1.0f);
    // The target counts as current as soon as the transition starts, not when it ends.
    EXPECT_EQ(mixer->CurrentSnapshot(), defense);
    float value = 0.0f;
    StepSeconds(0.5);
    ASSERT_TRUE(mixer->GetFloat("MusicLowpass", value));
    // Half way from 22000 to 2000 is 12000. The value moves 20000 per second, so the tolerance of
    // 400 equals 0.02 s of stepping.
    EXPECT_NEAR(value, 12000.0f, 400.0f);
    EXPECT_TRUE(mixer->InTransition());
    // Turning back half way starts from where the value stands.
    main->TransitionTo(0.5f);
    ASSERT_TRUE(mixer->GetFloat("MusicLowpass", value));
    EXPECT_NEAR(value, 12000.0f, 400.0f);
    StepSeconds(0.6);
    ASSERT_TRUE(mixer->GetFloat("MusicLowpass", value));
    EXPECT_FLOAT_EQ(value, 22000.0f);
    EXPECT_FALSE(mixer->InTransition());
    // A zero duration applies the target at once, so no frame is stepped before the read.
    defense->TransitionTo(0.0f);
    ASSERT_TRUE(mixer->GetFloat("MusicLowpass", value));
    EXPECT_FLOAT_EQ(value, 2000.0f);
}

TEST_F(AudioMixerTest, VolumesSetByThePlayerSurviveSnapshots) {
    auto loud = mixer->AddSnapshot("Loud", {{"MusicVolume", -3.0f}, {"SFXVolume", -6.0f}});
    // SetFloat takes the parameter out of the snapshots' control. Loud therefore changes only the
    // effects volume, until ClearFloat lets its -3 show through.
    ASSERT_TRUE(mixer->SetFloat("MusicVolume", -20.0f));
    loud->TransitionTo(0.5f);
    StepSeconds(1.0);
    float music = 0, sfx = 0;
    ASSERT_TRUE(mixer->GetFloat("MusicVolume", music));
    ASSERT_TRUE(mixer->GetFloat("SFXVolume", sfx));
    EXPECT_FLOAT_EQ(music, -20.0f);
    EXPECT_FLOAT_EQ(sfx, -6.0f);
    ASSERT_TRUE(mixer->ClearFloat("MusicVolume"));
    ASSERT_TRUE(mixer->GetFloat("MusicVolume", music));
    EXPECT_FLOAT_EQ(music, -3.0f);
}

TEST(AudioMathTest, LinearAndDecibels) {
    EXPECT_FLOAT_EQ(AudioMath::LinearToDecibel(1.0f), 0.0f);
    // Half amplitude is 20 * log10(0.5), about -6.02 dB. Zero and negative input have no usable
    // logarithm and give the floor of -80.
    EXPECT_NEAR(AudioMath::LinearToDecibel(0.5f), -6.0206f, 1e-3f);
    EXPECT_FLOAT_EQ(AudioMath::LinearToDecibel(0.0f), -80.0f);
    EXPECT_FLOAT_EQ(AudioMath::LinearToDecibel(-1.0f), -80.0f);
    EXPECT_FLOAT_EQ(AudioMath::DecibelToLinear(0.0f), 1.0f);
    // The floor maps back to exactly 0, where the plain formula would give 0.0001, so the lowest
    // setting is true silence.
    EXPECT_FLOAT_EQ(AudioMath::DecibelToLinear(-80.0f), 0.0f);
    EXPECT_NEAR(AudioMath::DecibelToLinear(AudioMath::LinearToDecibel(0.3f)), 0.3f, 1e-5f);
}

}  // namespace
