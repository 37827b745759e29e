/*
 * Makes the engine's own asset and component types known to the registries, so that content can
 * refer to them. One function passes fixed lists of types to two small templates, which call the
 * matching registry once for each type, and a static flag keeps repeated calls from registering
 * again. A type needs its header included here and its name in one of the lists.
 */
#include "platform/content/EngineTypes.h"

#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/RuntimeAnimatorController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/content/AssetRegistry.h"
#include "platform/rendering/Material.h"
#include "platform/rendering/Mesh.h"
#include "platform/rendering/Texture.h"
#include "platform/timeline/TimelineAsset.h"
#include "platform/ui/graphics/Sprite.h"
#include "platform/video/VideoClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/PositionConstraint.h"
#include "platform/animation/RotationConstraint.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/ComponentFields.h"
#include "platform/input/OnScreenControls.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/object/LayerSettings.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/rendering/Camera.h"
#include "platform/rendering/Light.h"
#include "platform/rendering/Renderer.h"
#include "platform/rendering/Terrain.h"
#include "platform/timeline/PlayableDirector.h"
#include "platform/tween/DOTweenAnimation.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ChildrenChangedNotifier.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/FillGlobeView.h"
#include "platform/ui/controls/InputField.h"
#include "platform/ui/controls/PageCarousel.h"
#include "platform/ui/controls/ScrollRect.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/controls/Toggle.h"
#include "platform/ui/events/EventSystem.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Mask.h"
#include "platform/ui/graphics/RawImage.h"
#include "platform/ui/graphics/Shadow.h"
#include "platform/ui/graphics/TextLabel.h"
#include "platform/ui/layout/ContentSizeFitter.h"
#include "platform/ui/layout/LayoutElement.h"
#include "platform/ui/layout/LayoutGroup.h"
#include "platform/ui/layout/RectTransform.h"
#include "platform/video/VideoPlayer.h"

namespace quillon::platform {
namespace {

// The fold over the comma operator registers the types from left to right in the order of the
// list. Each type has to satisfy ComponentFields::Register, so one that does not stops the build
// here and not at run time.
template <class... T>
void RegisterComponents() {
    (ComponentFields::Register<T>(), ...);
}

// Works as RegisterComponents does, but for types that are loaded as assets and not attached to
// objects; a type in the wrong list would reach the wrong registry.
template <class... T>
void RegisterAssets() {
    (AssetRegistry::Register<T>(), ...);
}

}  // namespace

// May be called from several places: the first call does the work and later ones return at once.
void RegisterEngineTypes() {
    // The language runs this initializer once, and threads that arrive meanwhile wait for it to
    // finish. Nothing called from inside may call RegisterEngineTypes again, since re-entering a
    // static's initializer is undefined. If a registration throws, the flag stays unset and the
    // next call starts again from the first list.
    static const bool done = [] {
        // Engine data, each kind in its own folder under assets/ (textures are PNG files).
        RegisterAssets<Material, Texture, Mesh, Sprite, SpriteAtlas, AnimationClip, RuntimeAnimatorController,
                       TimelineAsset, AudioClip, AudioMixer, VideoClip, LayerSettings>();
        // Ties the file extension to a reader function and a type name. The name is taken from
        // Texture itself, so it cannot drift from the one the class reports.
        AssetRegistry::AddFileKind(".png", std::string(Texture::StaticTypeName()), &Texture::ReadPng);
        // Cameras, renderers, lights and the ground.
        RegisterComponents<Camera, MeshRenderer, SkinnedMeshRenderer, SpriteRenderer, LineRenderer, TrailRenderer,
                           Light, Terrain>();
        // Physics and navigation.
        RegisterComponents<BoxCollider, SphereCollider, CapsuleCollider, Rigidbody, CharacterController,
                           NavMeshSource, NavMeshSurface, NavMeshAgent>();
        // Animation, effects, sound, video and timelines.
        RegisterComponents<Animator, Animation, PositionConstraint, RotationConstraint, ParticleSystem, AudioSource,
                           AudioListener, VideoPlayer, PlayableDirector, DOTweenAnimation>();
        // Input.
        RegisterComponents<OnScreenButton, OnScreenStick>();
        // UI.
        RegisterComponents<RectTransform, Canvas, CanvasScaler, GraphicRaycaster, CanvasGroup, Image, RawImage,
                           TextLabel, Mask, RectMask2D, Shadow, Outline, Button, Toggle, ToggleGroup, Slider,
                           ScrollRect, PageCarousel, InputField, HorizontalLayoutGroup, VerticalLayoutGroup,
                           GridLayoutGroup, LayoutElement, ContentSizeFitter, EventSystem, ChildrenChangedNotifier,
                           FillGlobeView>();
        // The value has no meaning of its own; it only gives the static something to hold.
        return true;
    }();
    (void)done;
}

}  // namespace quillon::platform
