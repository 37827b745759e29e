/*
 * Converts points between world, viewport and screen space, builds the view and projection
 * matrices, and keeps the list of enabled cameras for the current engine. PixelRect feeds Aspect,
 * which feeds HalfExtentsAt; the viewport conversions build on that, and the screen conversions
 * chain through viewport space. Results are computed on each call, so a changed transform, rect or
 * target shows in the next one. Enabling adds a camera to a list held as an engine service;
 * disabling and destruction take it out.
 */
#include "platform/rendering/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/loop/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/app/Screen.h"
#include "platform/object/Transform.h"
#include "platform/content/Reflection.h"

namespace quillon::platform {

namespace {

// The enabled cameras of one engine, in the order they were enabled.
struct CameraList {
    explicit CameraList(Engine&) { Cameras.reserve(8); }
    std::vector<Camera*> Cameras;
};

// Null without a current engine. Only OnEnable passes true; lookups and removals use FindService
// and must handle null.
CameraList* Cameras(bool make) {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    return make ? &e->Service<CameraList>() : e->FindService<CameraList>();
}

// AllCameras returns a reference, so its empty answer needs an object that outlives the call.
const std::vector<Camera*> NO_CAMERAS;

}  // namespace

void Camera::OnEnable() {
    if (auto* list = Cameras(true)) list->Cameras.push_back(this);
}

// The list holds raw pointers, so a dying camera must not stay in it. Erasing one that OnDisable
// already removed does nothing.
Camera::~Camera() {
    if (auto* list = Cameras(false)) std::erase(list->Cameras, this);
}

void Camera::OnDisable() {
    if (auto* list = Cameras(false)) std::erase(list->Cameras, this);
}

Camera* Camera::Main() {
    auto* list = Cameras(false);
    if (!list) return nullptr;
    for (Camera* c : list->Cameras) {
        if (c->GetGameObject() && c->GetGameObject()->CompareTag("MainCamera")) return c;
    }
    return nullptr;
}

// This is the live list, not a copy: enabling or disabling a camera inside a loop over it can
// invalidate the iterators.
const std::vector<Camera*>& Camera::AllCameras() {
    auto* list = Cameras(false);
    return list ? list->Cameras : NO_CAMERAS;
}

platform::Rect Camera::PixelRect() const {
    const float w = TargetTexture ? static_cast<float>(TargetTexture->Width()) : static_cast<float>(Screen::Width());
    const float h = TargetTexture ? static_cast<float>(TargetTexture->Height()) : static_cast<float>(Screen::Height());
    // The edges are clamped, not the size, so a rect hanging over the side is cut off. X 0.5 with
    // Width 1 gives edges 0.5 and 1, which on a 1920 pixel target is x 960, width 960.
    const float x0 = std::clamp(ViewportRect.X, 0.0f, 1.0f);
    const float y0 = std::clamp(ViewportRect.Y, 0.0f, 1.0f);
    const float x1 = std::clamp(ViewportRect.X + ViewportRect.Width, 0.0f, 1.0f);
    const float y1 = std::clamp(ViewportRect.Y + ViewportRect.Height, 0.0f, 1.0f);
    return {x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h};
}

int Camera::PixelWidth() const { return static_cast<int>(std::lround(PixelRect().Width)); }
int Camera::PixelHeight() const { return static_cast<int>(std::lround(PixelRect().Height)); }

float Camera::Aspect() const {
    // Zero or less means no override; ResetAspect relies on this.
    if (aspect_ > 0.0f) return aspect_;
    const platform::Rect r = PixelRect();
    return r.Height > 0.0f ? r.Width / r.Height : 1.0f;
}

Vector2 Camera::HalfExtentsAt(float depth) const {
    // An orthographic view has the same size at every depth. In perspective it grows with depth:
    // 60 degrees at depth 10 gives tan(30°) * 10, about 5.77. A negative depth gives negative
    // extents.
    const float halfHeight = Orthographic ? OrthographicSize : std::tan(glm::radians(FieldOfView) * 0.5f) * depth;
    return {halfHeight * Aspect(), halfHeight};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Transform* t = GetTransform();
    // Undoes position and rotation only; the object's scale plays no part. local.z becomes the
    // depth in front of the camera.
    const Vector3 local = glm::inverse(t->Rotation()) * (world - t->Position());
    const Vector2 half = HalfExtentsAt(local.z);
    // A perspective view has no extent at depth 0, so the centre is returned instead of dividing
    // by zero.
    if (half.x == 0.0f || half.y == 0.0f) return {0.5f, 0.5f, local.z};
    // Behind a perspective camera the extents are negative and x and y come out mirrored, so
    // callers must check that z is positive.
    return {0.5f + local.x / (2.0f * half.x), 0.5f + local.y / (2.0f * half.y), local.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const Transform* t = GetTransform();
    // viewport.z is the distance along the forward axis. At 0 a perspective camera gives its own
    // position for every x and y.
    const Vector2 half = HalfExtentsAt(viewport.z);
    const Vector3 local((viewport.x - 0.5f) * 2.0f * half.x, (viewport.y - 0.5f) * 2.0f * half.y, viewport.z);
    return t->Position() + t->Rotation() * local;
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    const platform::Rect r = PixelRect();
    return {r.Width > 0.0f ? (screen.x - r.X) / r.Width : 0.0f, r.Height > 0.0f ? (screen.y - r.Y) / r.Height : 0.0f, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    const platform::Rect r = PixelRect();
    return {r.X + viewport.x * r.Width, r.Y + viewport.y * r.Height, viewport.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

platform::Ray Camera::ViewportPointToRay(Vector3 viewport) const {
    const Transform* t = GetTransform();
    // The origin lies on the near plane. A perspective direction is the origin minus the camera
    // position, so it has a length only when NearClipPlane is not 0.
    const Vector3 origin = ViewportToWorldPoint({viewport.x, viewport.y, NearClipPlane});
    if (Orthographic) return platform::Ray(origin, t->Forward());
    return platform::Ray(origin, origin - t->Position());
}

platform::Ray Camera::ScreenPointToRay(Vector3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

Matrix4x4 Camera::WorldToCameraMatrix() const {
    const Transform* t = GetTransform();
    // Leaves out scale, as WorldToViewportPoint does, so both agree on where a point lies.
    const Matrix4x4 camToWorld = glm::translate(Matrix4x4(1.0f), t->Position()) * glm::mat4_cast(t->Rotation());
    return glm::inverse(camToWorld);
}

Matrix4x4 Camera::ProjectionMatrix() const {
    if (Orthographic) {
        // The size is half the height: 5 at an aspect of 2 spans -10 to 10 across and -5 to 5 up.
        // The LH_NO variants look along +Z and map depth to -1 to 1.
        const float h = OrthographicSize;
        const float w = h * Aspect();
        return glm::orthoLH_NO(-w, w, -h, h, NearClipPlane, FarClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(FieldOfView), Aspect(), NearClipPlane, FarClipPlane);
}

QUILLON_ENUM_NAMES(CameraClearFlags, Skybox, SolidColor, Depth, Nothing)

void Camera::Reflect(Reflection<Camera>& r) {
    // TargetTexture and the aspect override are not registered here. CullingMask is stored as an
    // int but passes through LayerMask.
    r.Field("Orthographic", &Camera::Orthographic)
        .Field("OrthographicSize", &Camera::OrthographicSize)
        .Field("FieldOfView", &Camera::FieldOfView)
        .Field("NearClipPlane", &Camera::NearClipPlane)
        .Field("FarClipPlane", &Camera::FarClipPlane)
        .Field("Depth", &Camera::Depth)
        .Property(
            "CullingMask", [](const Camera& c) { return LayerMask(c.CullingMask); },
            [](Camera& c, LayerMask mask) { c.CullingMask = mask; })
        .Field("ClearFlags", &Camera::ClearFlags)
        .Field("BackgroundColor", &Camera::BackgroundColor)
        .Field("ViewportRect", &Camera::ViewportRect);
}

}  // namespace quillon::platform
