#pragma once

#include "platform/content/Reflection.h"
#include "platform/math/MathTypes.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/object/Transform.h"
#include "platform/reactive/Disposable.h"
#include "platform/rendering/Camera.h"

namespace quillon {

// The base camera under touch: one finger drags the orthographic camera over the ground with a
// glide after release, two fingers pinch to zoom, and the camera stays within
// MaxDistanceFromCenter of where it started. Every scene load puts it back at its start. Works
// only while Active; there is no mouse path.
class Interactions : public platform::Behaviour {
    QUILLON_COMPONENT(Interactions)

public:
    static void Reflect(platform::Reflection<Interactions>& r);

    Interactions() = default;
    Interactions(const Interactions& other);

    float StartProjectionSize = 25.0f;
    float ZoomForce = 0.1f;
    float MaxCameraSize = 25.0f;
    float MinCameraSize = 10.0f;
    bool InvertSwipe = true;
    float SwipeSpeed = 1.0f;
    float BandStrength = 1.0f;
    float BandDecay = 0.8f;
    float MaxDistanceFromCenter = 30.0f;
    float IgnoreSmallDelta = 0.01f;
    bool Active = false;

    void SetActive(bool active) { Active = active; }
    // Pulls the camera onto `transform` over 1 s through its position constraint, then lets go.
    void PositionCameraToObject(platform::Transform* transform);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Takes the main camera on first use and puts it back at its start.
    void InitializeCamera();
    platform::Vector3 LastDrag() const { return _camlastDrag; }
    platform::Vector3 Origin() const { return _camOrigin; }

private:
    bool ZoomCamera();
    void MoveDragCamera();
    void ConstrainCamera(platform::Vector3 movement);
    platform::Vector3 FlatForward() const;
    bool GroundPoint(platform::Vector3& point) const;

    platform::Ref<platform::Camera> _cam;
    platform::Vector3 _camOrigin{0.0f};
    platform::Vector3 _camCenter{0.0f};
    platform::Vector3 _camlastDrag{0.0f};
    bool cameraTaken_ = false;
    platform::DisposablePtr sceneLoaded_;
};

}  // namespace quillon
