/*
 * Loads one media template and checks that its audio source, video player and timeline director
 * carry the field values stored in the content. The template is copied once, and each component is
 * then fetched from that copy and read directly. No frames are stepped, so the values are those
 * present after loading, not the result of playback.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/timeline/PlayableDirector.h"
#include "platform/video/VideoPlayer.h"
#include "support/EngineContentFixture.h"

namespace quillon::testing {
namespace {

using namespace quillon::platform;

class MediaContentTest : public EngineContentFixture {};

// Sound, video and timeline players share one fixture.
TEST_F(MediaContentTest, SourcesPlayersAndDirectorsReadTheirFields) {
    GameObject* media = Copy("Templates/Media");
    auto* source = Get<AudioSource>(media);
    // A fatal assertion is needed because the next lines dereference the pointer. The listener
    // further down is only checked for presence, so a plain expectation is enough there.
    ASSERT_NE(source, nullptr);
    EXPECT_FLOAT_EQ(source->Volume(), 1.0f) << "the setter holds the volume to [0, 1]";
    EXPECT_FLOAT_EQ(source->Pitch(), 0.5f);
    EXPECT_TRUE(source->Loop);
    EXPECT_TRUE(source->Mute);
    EXPECT_FALSE(source->PlayOnAwake);
    EXPECT_TRUE(source->IgnoreListenerPause);
    EXPECT_FLOAT_EQ(source->SpatialBlend, 1.0f);
    EXPECT_EQ(source->Priority, 64);
    EXPECT_NE(Get<AudioListener>(media), nullptr);

    auto* video = Get<VideoPlayer>(media);
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->Source(), VideoSource::Url);
    EXPECT_EQ(video->Url(), "intro.mp4");
    EXPECT_TRUE(video->IsLooping);
    EXPECT_FALSE(video->PlayOnAwake);
    EXPECT_FLOAT_EQ(video->PlaybackSpeed, 2.0f);
    EXPECT_DOUBLE_EQ(video->UrlLength, 12.0);

    auto* director = Get<PlayableDirector>(media);
    ASSERT_NE(director, nullptr);
    EXPECT_FALSE(director->PlayOnAwake);
    EXPECT_EQ(director->ExtrapolationMode(), DirectorWrapMode::Hold);
    EXPECT_EQ(director->TimeUpdateMode(), DirectorUpdateMode::UnscaledGameTime);
    EXPECT_DOUBLE_EQ(director->InitialTime, 0.5);
}

}  // namespace
}  // namespace quillon::testing
