/*
 * Moves and zooms an orthographic camera from touch input, frame by frame. A two-finger pinch
 * takes the whole frame; otherwise the camera is dragged or glides, and the displacement that
 * results is checked against the distance limit. InitializeCamera supplies the origin and the
 * ground centre that the limit is measured from, so it has to run before the first check. The last
 * drag is shared state: dragging records it, gliding wears it down and hitting the limit clears
 * it.
 */
#include "base/camera/Interactions.h"

#include <algorithm>

#include "platform/animation/PositionConstraint.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Touch.h"
#include "platform/loop/Time.h"
#include "platform/math/Plane.h"
#include "platform/math/Ray.h"
#include "platform/object/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/tween/DOTween.h"

namespace quillon {

using platform::Vector2;
using platform::Vector3;

void Interactions::Reflect(platform::Reflection<Interactions>& r) {
    r.Field("StartProjectionSize", &Interactions::StartProjectionSize)
        .Field("ZoomForce", &Interactions::ZoomForce)
        .Field("MaxCameraSize", &Interactions::MaxCameraSize)
        .Field("MinCameraSize", &Interactions::MinCameraSize)
        .Field("InvertSwipe", &Interactions::InvertSwipe)
        .Field("SwipeSpeed", &Interactions::SwipeSpeed)
        .Field("BandStrength", &Interactions::BandStrength)
        .Field("BandDecay", &Interactions::BandDecay)
        .Field("MaxDistanceFromCenter", &Interactions::MaxDistanceFromCenter)
        .Field("IgnoreSmallDelta", &Interactions::IgnoreSmallDelta)
        .Field("Active", &Interactions::Active)
        .Method("SetActive", &Interactions::SetActive);
}

// Copies the settings only. The camera, its origin, the glide and the scene subscription start
// empty, so the copy takes its own camera and subscribes in its own Awake.
Interactions::Interactions(const Interactions& other)
    : Behaviour(other),
      StartProjectionSize(other.StartProjectionSize),
      ZoomForce(other.ZoomForce),
      MaxCameraSize(other.MaxCameraSize),
      MinCameraSize(other.MinCameraSize),
      InvertSwipe(other.InvertSwipe),
      SwipeSpeed(other.SwipeSpeed),
      BandStrength(other.BandStrength),
      BandDecay(other.BandDecay),
      MaxDistanceFromCenter(other.MaxDistanceFromCenter),
      IgnoreSmallDelta(other.IgnoreSmallDelta),
      Active(other.Active) {}

void Interactions::Awake() {
    platform::EnhancedTouchSupport::Enable();
    // The callback holds a plain this, so the subscription must not outlive the object; OnDestroy
    // disposes it.
    sceneLoaded_ = platform::SceneManager::AddSceneLoaded([this](platform::Scene, platform::LoadSceneMode) { InitializeCamera(); });
}

void Interactions::OnDestroy() {
    if (sceneLoaded_) sceneLoaded_->Dispose();
}

// Finds where the view axis meets the plane y = 0. Without a camera or a hit it returns false and
// leaves point untouched.
bool Interactions::GroundPoint(Vector3& point) const {
    platform::Camera* cam = _cam.Get();
    if (!cam) return false;
    const platform::Transform* t = cam->GetTransform();
    const platform::Ray ray(t->Position(), t->Forward());
    const platform::Plane ground(Vector3(0.0f, 1.0f, 0.0f), Vector3(0.0f));
    float enter = 0.0f;
    if (!ground.Raycast(ray, enter)) return false;
    point = ray.GetPoint(enter);
    return true;
}

void Interactions::InitializeCamera() {
    // The camera may belong to a scene that has gone since (the base block unloads for a raid).
    if (!cameraTaken_ || !_cam.Get()) {
        cameraTaken_ = false;
        _cam = platform::Camera::Main();
        if (platform::Camera* cam = _cam.Get()) {
            // Read only when a camera is newly taken, so a later scene load returns the same
            // camera here instead of adopting its dragged position.
            _camOrigin = cam->GetTransform()->Position();
            cameraTaken_ = true;
        }
    }
    platform::Camera* cam = _cam.Get();
    if (!cam) return;
    cam->GetTransform()->SetPosition(_camOrigin);
    Vector3 hit;
    // When the view axis misses the ground, the earlier centre stays in use.
    if (GroundPoint(hit)) _camCenter = hit;
}

void Interactions::Update() {
    if (!_cam.Get()) InitializeCamera();
    platform::Camera* cam = _cam.Get();
    if (!cam || !Active) return;
    if (ZoomCamera()) return;
    const Vector3 before = cam->GetTransform()->Position();
    MoveDragCamera();
    // Only this frame's displacement is passed, because the limit depends on which way the camera
    // just moved.
    ConstrainCamera(cam->GetTransform()->Position() - before);
}

bool Interactions::ZoomCamera() {
    const auto& fingers = platform::Touch::ActiveFingers();
    const auto& touches = platform::Touch::ActiveTouches();
    if (fingers.size() != 2 || touches.size() < 2 || touches[0].Finger == touches[1].Finger) return false;
    const Vector2 p0 = touches[0].Position, p1 = touches[1].Position;
    const Vector2 d0 = touches[0].Delta, d1 = touches[1].Delta;
    // Adding the deltas extrapolates the fingers one step. If that brings them closer, the size
    // grows and the view zooms out: x 100 and 200 with deltas +5 and -5 compare 100 with 90, and a
    // relative length of 10 at ZoomForce 0.1 adds 1.
    const float direction = glm::length(p0 - p1) > glm::length((p0 + d0) - (p1 + d1)) ? 1.0f : -1.0f;
    Vector2 relative = d0 - d1;
    // Fingers moving in parallel also end up here with no zoom, yet the frame still counts as a
    // pinch and does not drag.
    if (glm::length(relative) < IgnoreSmallDelta) relative = Vector2(0.0f);
    platform::Camera* cam = _cam.Get();
    cam->OrthographicSize =
        std::clamp(cam->OrthographicSize + direction * glm::length(relative) * ZoomForce, MinCameraSize, MaxCameraSize);
    return true;
}

// Not normalised after flattening: a camera pitched 60 degrees down gives a length of 0.5. Needs a
// live camera, which Update checks first.
Vector3 Interactions::FlatForward() const {
    Vector3 forward = _cam.Get()->GetTransform()->Forward();
    forward.y = 0.0f;
    return forward;
}

namespace {

// Steps toward the target without overshooting: a gap of 10 with a step of 3 moves 3, while a gap
// of 2 lands exactly on the target.
Vector3 MoveTowards(Vector3 from, Vector3 to, float maxStep) {
    const Vector3 gap = to - from;
    const float distance = glm::length(gap);
    if (distance <= maxStep || distance == 0.0f) return to;
    return from + gap / distance * maxStep;
}

}  // namespace

void Interactions::MoveDragCamera() {
    platform::Transform* t = _cam.Get()->GetTransform();
    Vector3 drag(0.0f);
    if (platform::Touchscreen* screen = platform::Touchscreen::Current()) {
        // With InvertSwipe on, the camera moves against the finger, so the ground appears to
        // follow it.
        const Vector2 delta = screen->PrimaryTouch().Delta * SwipeSpeed * (InvertSwipe ? -1.0f : 1.0f);
        if (glm::length(delta) >= IgnoreSmallDelta) drag = Vector3(delta.x, delta.y, 0.0f);
    }
    const float dt = platform::Time::DeltaTime();
    const Vector3 position = t->Position();
    const Vector3 target = position + t->Right() * drag.x + FlatForward() * drag.y;
    // The drag length also acts as a speed in units per second: a drag of 10 over a 0.02 s frame
    // moves the camera 0.2 at most.
    t->SetPosition(MoveTowards(position, target, glm::length(drag) * dt));

    if (!platform::Touch::ActiveTouches().empty()) {
        // A finger resting still does not overwrite the last real drag, so the glide after release
        // still has it.
        if (glm::dot(drag, drag) >= 1e-10f) _camlastDrag = drag;
        return;
    }
    const Vector3 from = t->Position();
    const Vector3 glideTarget =
        from + t->Right() * _camlastDrag.x * BandStrength + FlatForward() * _camlastDrag.y * BandStrength;
    t->SetPosition(MoveTowards(from, glideTarget, glm::length(_camlastDrag) * dt * BandStrength));
    // Decay is applied per frame, not per second: at 0.8 a drag of 10 becomes 8, then 6.4. The
    // cutoff below ends the glide, which would otherwise only approach zero.
    _camlastDrag *= BandDecay;
    if (glm::length(_camlastDrag) <= 0.001f) _camlastDrag = Vector3(0.0f);
}

void Interactions::ConstrainCamera(Vector3 movement) {
    platform::Transform* t = _cam.Get()->GetTransform();
    const Vector3 position = t->Position();
    // Movement back toward the origin passes even beyond the limit, so the camera can return from
    // outside it.
    if (glm::dot(movement, position - _camOrigin) < 0.0f || glm::dot(movement, movement) < 1e-10f) return;
    Vector3 hit;
    if (!GroundPoint(hit)) return;
    // The limit is tested on the ground, between the point now looked at and the starting centre,
    // ignoring height.
    const Vector2 flat(hit.x - _camCenter.x, hit.z - _camCenter.z);
    if (glm::length(flat) < MaxDistanceFromCenter) return;
    const Vector3 away = position - _camOrigin;
    const float length = glm::length(away);
    // Pulls the camera back along its line from the origin: 33 units out with a limit of 30
    // becomes 30. A zero length has no direction, so the origin itself is used.
    t->SetPosition(length > 0.0f ? _camOrigin + away / length * MaxDistanceFromCenter : _camOrigin);
    // Without this the glide would push against the edge again on the following frames.
    _camlastDrag = Vector3(0.0f);
}

void Interactions::PositionCameraToObject(platform::Transform* transform) {
    platform::Camera* cam = _cam.Get() ? _cam.Get() : platform::Camera::Main();
    if (!cam || !transform) return;
    auto* constraint = cam->GetGameObject()->GetComponent<platform::PositionConstraint>();
    if (!constraint) return;
    const int source = constraint->AddSource({platform::Ref<platform::Transform>(transform), 1.0f});
    constraint->SetConstraintActive(true);
    // The tween outlives this call, so its callbacks go through a Ref and do nothing once the
    // constraint is gone.
    platform::Ref<platform::PositionConstraint> ref(constraint);
    platform::DOTween::To<float>([ref] { return ref.Get() ? ref.Get()->Weight() : 0.0f; },
                                 [ref](float w) {
                                     if (auto* c = ref.Get()) c->SetWeight(w);
                                 },
                                 1.0f, 1.0f)
        .OnComplete([ref, source] {
            platform::PositionConstraint* c = ref.Get();
            if (!c) return;
            c->SetWeight(0.0f);
            c->SetConstraintActive(false);
            // The source list may have shrunk during the tween, so the index is checked again
            // before removal.
            if (source >= 0 && source < c->SourceCount()) c->RemoveSource(source);
        });
}

}  // namespace quillon
