/*
 * Loads one or more fixtures of each engine asset kind and checks that the authored values reach
 * the C++ fields. The first two tests read assets directly; the third copies a template and checks
 * that its components ended up holding the assets they name. The last one loads files with a bad
 * reference and compares the full error line. The fixture class supplies the content root, the log
 * and the Copy and Get helpers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/rendering/Mesh.h"
#include "platform/rendering/Renderer.h"
#include "platform/timeline/PlayableDirector.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/RawImage.h"
#include "platform/ui/graphics/TextLabel.h"
#include "platform/video/VideoPlayer.h"
#include "support/EngineContentFixture.h"

namespace quillon::testing {
namespace {

using namespace quillon::platform;

class EngineAssetsTest : public EngineContentFixture {};

TEST_F(EngineAssetsTest, MaterialsTexturesMeshesAndSpritesReadTheirFields) {
    // The log text is printed on failure because a load that goes wrong returns null and leaves
    // its reason only in the log.
    auto red = Resources::LoadShared<Material>("Materials/Red");
    ASSERT_NE(red, nullptr) << LogText();
    EXPECT_EQ(red->Name(), "Red");
    EXPECT_EQ(red->ShaderName(), "Standard");
    EXPECT_EQ(red->GetColor(), Color(1, 0, 0, 1));
    // GetColor without an argument read the main colour above; other colours are asked for by
    // property name.
    EXPECT_EQ(red->GetColor("_EmissionColor"), Color(1, 1, 0, 1));
    EXPECT_FLOAT_EQ(red->GetFloat("_EmissionPower"), 2.5f);
    EXPECT_TRUE(red->IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(red->GlobalIlluminationFlags, MaterialGlobalIlluminationFlags::EmissiveIsBlack);
    EXPECT_EQ(red->RenderQueue, 3000);
    ASSERT_NE(red->MainTexture(), nullptr);
    // The texture is known by its content path without an extension, though its size is read from
    // the image file.
    EXPECT_EQ(red->MainTexture()->Path(), "Textures/resources");
    EXPECT_EQ(red->MainTexture()->Width(), 64) << "the size comes from the PNG header";
    EXPECT_EQ(red->MainTexture()->Height(), 32);

    auto barrel = Resources::LoadShared<Mesh>("Meshes/Barrel");
    ASSERT_NE(barrel, nullptr);
    EXPECT_EQ(barrel->Shape, RendererShape::Cylinder);
    EXPECT_EQ(barrel->Bounds.Size(), Vector3(1, 2, 1));

    auto gold = Resources::LoadShared<Sprite>("Sprites/gold");
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->TexturePath, "Textures/resources");
    EXPECT_FLOAT_EQ(gold->Rect.Width, 32.0f);
    EXPECT_EQ(gold->Pivot, Vector2(0.5f, 0));
    EXPECT_EQ(gold->Border, Vector4(1, 2, 3, 4));
    auto set = Resources::LoadShared<SpriteAtlas>("SpriteSets/Resources");
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->Count(), 2);
    // Compares pointers, so a set that held its own copies of the sprites would fail even with
    // equal values.
    EXPECT_EQ(set->Find("gold"), gold) << "a set's sprites are the sprite assets themselves";
    // Positions count from 0, so "orb" is the second of the two sprites.
    EXPECT_EQ(set->IndexOf("orb"), 1);
}

TEST_F(EngineAssetsTest, AnimationTimelineAudioAndVideoDataReadTheirFields) {
    auto hero = Resources::LoadShared<RuntimeAnimatorController>("AnimatorControllers/Hero");
    ASSERT_NE(hero, nullptr) << LogText();
    // A fatal check, as are the size checks below: the indexing that follows would read past the
    // end of a shorter list.
    ASSERT_EQ(hero->Parameters.size(), 3u);
    EXPECT_EQ(hero->Parameters[0].Type, AnimatorControllerParameterType::Trigger);
    EXPECT_FLOAT_EQ(hero->Parameters[2].DefaultFloat, 0.5f);
    ASSERT_EQ(hero->Layers.size(), 2u);
    const AnimatorControllerLayer& base = hero->Layers[0];
    EXPECT_EQ(base.DefaultState, "Idle");
    ASSERT_EQ(base.States.size(), 2u);
    EXPECT_EQ(base.States[1].Tag, "Busy");
    EXPECT_FLOAT_EQ(base.States[1].Speed, 1.5f);
    // The controller names its clip, and loading the controller resolves that name to the clip
    // asset, so Length can be read straight through the state.
    ASSERT_NE(base.States[1].Motion, nullptr);
    EXPECT_FLOAT_EQ(base.States[1].Motion->Length, 0.8f);
    ASSERT_EQ(base.States[0].Transitions.size(), 1u);
    EXPECT_EQ(base.States[0].Transitions[0].Conditions[0].Parameter, "Attack");
    EXPECT_TRUE(base.States[1].Transitions[0].HasExitTime);
    EXPECT_FLOAT_EQ(hero->Layers[1].DefaultWeight, 0.25f);
    EXPECT_EQ(hero->Layers[1].AnyStateTransitions[0].Conditions[0].Mode, AnimatorConditionMode::Greater);
    // A state may have no motion at all; that loads as null and is not an error, unlike a motion
    // whose name cannot be found.
    EXPECT_EQ(hero->Layers[1].States[0].Motion, nullptr);

    auto attack = Resources::LoadShared<AnimationClip>("AnimationClips/Attack");
    ASSERT_NE(attack, nullptr);
    ASSERT_EQ(attack->Events.size(), 2u);
    // The reader relies on this order: playback can walk the list from front to back.
    EXPECT_EQ(attack->Events[0].FunctionName, "Peek") << "events are kept in time order";
    EXPECT_EQ(attack->Events[0].StringParameter, "hit");
    EXPECT_TRUE(Resources::LoadShared<AnimationClip>("AnimationClips/Idle")->Loop);

    auto cover = Resources::LoadShared<TimelineAsset>("Timelines/CoverIn");
    ASSERT_NE(cover, nullptr);
    EXPECT_DOUBLE_EQ(cover->Duration, 1.5);
    ASSERT_EQ(cover->Markers.size(), 2u);
    EXPECT_EQ(cover->Markers[0].Name, "Covered");
    ASSERT_EQ(cover->Tracks.size(), 2u);
    EXPECT_EQ(cover->Tracks[1].Kind, TimelineTrackKind::Audio);
    EXPECT_DOUBLE_EQ(cover->Tracks[1].End, 0.9);

    auto hit = Resources::LoadShared<AudioClip>("AudioClips/Hit");
    ASSERT_NE(hit, nullptr);
    EXPECT_FLOAT_EQ(hit->Length, 0.35f);
    EXPECT_EQ(hit->File, "Sounds/hit.ogg");
    EXPECT_EQ(Resources::LoadShared<AudioClip>("AudioClips/Theme")->File, "") << "the sound file is optional";

    auto mixer = Resources::LoadShared<AudioMixer>("AudioMixers/Main");
    ASSERT_NE(mixer, nullptr);
    ASSERT_EQ(mixer->Groups().size(), 3u);
    // A group can be found by its full path, as here, or by its bare name, as with "SFX" below;
    // Path() gives the full form either way.
    ASSERT_NE(mixer->FindGroup("Master/Music"), nullptr);
    EXPECT_EQ(mixer->FindGroup("SFX")->Path(), "Master/SFX");
    EXPECT_EQ(mixer->FindGroup("SFX")->GetAudioMixer(), mixer);
    // Starts at a value neither check expects, so -5 and later -20 can only come from GetFloat
    // writing to it.
    float volume = 1;
    ASSERT_TRUE(mixer->GetFloat("SFXVolume", volume));
    EXPECT_FLOAT_EQ(volume, -5.0f);
    ASSERT_NE(mixer->FindSnapshot("Paused"), nullptr);
    // The mixer starts on the snapshot named "Snapshot", so "Paused" has no effect until the
    // transition below.
    EXPECT_EQ(mixer->CurrentSnapshot()->Name(), "Snapshot");
    // A transition of 0 seconds applies at once: the volume is read on the next line without
    // stepping a frame.
    mixer->FindSnapshot("Paused")->TransitionTo(0.0f);
    ASSERT_TRUE(mixer->GetFloat("MusicVolume", volume));
    EXPECT_FLOAT_EQ(volume, -20.0f);

    auto intro = Resources::LoadShared<VideoClip>("VideoClips/Intro");
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->OriginalPath, "Videos/intro.mp4");
    EXPECT_DOUBLE_EQ(intro->Length, 12.5);
}

TEST_F(EngineAssetsTest, ComponentFieldsNameTheirAssets) {
    // The template names assets in the fields of its components; each check below follows one such
    // name to the asset it became.
    GameObject* hero = Copy("Templates/Assets");
    ASSERT_NE(hero, nullptr);
    // Same pointer as a direct load, so the component shares the cached controller and has no copy
    // of its own.
    EXPECT_EQ(Get<Animator>(hero)->GetRuntimeAnimatorController(),
              Resources::LoadShared<RuntimeAnimatorController>("AnimatorControllers/Hero"));
    EXPECT_TRUE(Get<Animator>(hero)->HasParameter("Move"));
    auto* animation = Get<Animation>(hero);
    EXPECT_EQ(animation->Clip()->Name(), "Idle");
    // Clip() is the default clip, while the count and GetClip cover the whole list, which also
    // holds "Attack".
    EXPECT_EQ(animation->GetClipCount(), 2);
    EXPECT_NE(animation->GetClip("Attack"), nullptr);
    EXPECT_EQ(Get<AudioSource>(hero)->Clip()->Name(), "Hit");
    ASSERT_NE(Get<AudioSource>(hero)->OutputAudioMixerGroup, nullptr);
    // An output group lives inside a mixer and is not an asset with a file of its own, so the
    // field has to name both the mixer and the group.
    EXPECT_EQ(Get<AudioSource>(hero)->OutputAudioMixerGroup->Path(), "Master/Music");
    EXPECT_EQ(Get<VideoPlayer>(hero)->Clip()->Name(), "Intro");
    EXPECT_EQ(Get<PlayableDirector>(hero)->PlayableAsset()->Name(), "CoverIn");

    auto* body = Get<MeshRenderer>(hero, "Body");
    EXPECT_EQ(body->Shape, RendererShape::Cylinder) << "the mesh gives its shape";
    EXPECT_EQ(body->MeshName, "Barrel");
    // The barrel is 2 high, so a centre at y = 1 puts its base at y = 0 and its top at y = 2.
    EXPECT_EQ(body->LocalBounds.Center(), Vector3(0, 1, 0));
    ASSERT_EQ(body->GetSharedMaterials().size(), 2u);
    EXPECT_EQ(body->GetSharedMaterials()[1]->Name(), "Glass");
    auto* coin = Get<SpriteRenderer>(hero, "Coin");
    EXPECT_EQ(coin->GetSprite()->Name(), "gold");
    EXPECT_EQ(coin->SpriteName, "gold");
    // Most references here give a bare name, which is looked up in the folder for its type; this
    // one gives the path, and both must reach the same material.
    EXPECT_EQ(coin->GetSharedMaterial(), Resources::LoadShared<Material>("Materials/Glass")) << "a path works too";
    EXPECT_EQ(Get<Image>(hero, "Icon")->Sprite->Name(), "orb");
    EXPECT_EQ(Get<Image>(hero, "Icon")->Material->Name(), "Glass");
    EXPECT_EQ(Get<RawImage>(hero, "Picture")->Texture->Width(), 64);

    // The label's sprite set is found in content by its name.
    auto* label = Get<TextLabel>(hero, "Label");
    // The lookup goes through the current library, so one must be installed before a label can
    // turn its SpriteSet name into sprites.
    ASSERT_NE(SpriteAtlasLibrary::Current(), nullptr);
    auto set = SpriteAtlasLibrary::Current()->Find(label->SpriteSet);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->At(1)->Name(), "orb");

    // Fields hold their assets: they outlive the cache.
    Resources::UnloadAll();
    // Red's colour is still readable after the cache is emptied, which needs the renderer to own a
    // share of the material; a plain pointer into the cache would dangle here.
    EXPECT_EQ(body->GetSharedMaterials()[0]->GetColor(), Color(1, 0, 0, 1));
}

// Each missing or misspelt reference is one load error naming the file, the field and the name.
TEST_F(EngineAssetsTest, AMissingReferenceNamesFileFieldAndName) {
    // The path to load, and the complete error line it must cause.
    struct Case {
        const char* path;
        const char* line;
    };
    // List positions in the field paths count from 0, so "Materials[1]" is the second material. A
    // bare name is searched for in its type's folder, and the message says which. "WrongKind"
    // finds an asset of another type, and "MissingGroup" finds the mixer but not the group in it.
    // "BadTexture" is the one row whose error names a different file from the one loaded: the
    // fault lies in the image, not in the JSON that points to it.
    const Case cases[] = {
        {"Broken/MissingMaterial",
         "Content file 'assets/Broken/MissingMaterial.json': field 'root.components[0].Materials[1]': no Material "
         "'Redd': no asset named 'Redd' in 'Materials/'"},
        {"Broken/MissingSprite",
         "Content file 'assets/Broken/MissingSprite.json': field 'Sprites[1]': no Sprite 'silver': no asset named "
         "'silver' in 'Sprites/'"},
        {"Broken/MissingClip",
         "Content file 'assets/Broken/MissingClip.json': field 'Layers[0].States[0].Motion': no AnimationClip 'Runn': "
         "no asset named 'Runn' in 'AnimationClips/'"},
        {"Broken/MissingTimeline",
         "Content file 'assets/Broken/MissingTimeline.json': field 'root.components[0].PlayableAsset': no "
         "TimelineAsset 'CoverOut': no asset named 'CoverOut' in 'Timelines/'"},
        {"Broken/WrongKind",
         "Content file 'assets/Broken/WrongKind.json': field 'root.components[0].Clip': asset 'Materials/Red' is a "
         "Material, which the field cannot hold"},
        {"Broken/MissingGroup",
         "Content file 'assets/Broken/MissingGroup.json': field 'root.components[0].Output': the mixer 'Main' has no "
         "group 'Voices'"},
        {"Broken/BadTexture", "Content file 'assets/Broken/NotAPng.png': not a PNG image (the file's header is wrong)"},
    };
    for (const Case& c : cases) {
        // Each row must produce its own line, so the lines of earlier rows are dropped first.
        Logs().Clear();
        EXPECT_EQ(Resources::Load(c.path), nullptr) << c.path;
        EXPECT_TRUE(Logs().Contains(LogLevel::Error, c.line)) << c.path << ":\n" << LogText();
    }
}

}  // namespace
}  // namespace quillon::testing
