#pragma once

#include <memory>
#include <vector>

#include "platform/object/Behaviour.h"
#include "platform/math/Color.h"
#include "platform/math/MathTypes.h"
#include "platform/math/Ray.h"
#include "platform/math/Rect.h"
#include "platform/rendering/Texture.h"

namespace quillon::platform {

template <class T>
class Reflection;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// A view into the world from its object's transform (looking along +Z, Y up). Screen points are
// in pixels from the bottom left of the screen (or of the target texture), with z the distance
// in world units in front of the camera; viewport points run from 0 to 1 over the camera's rect.
class Camera final : public Behaviour {
    QUILLON_COMPONENT(Camera)

public:
    static void Reflect(Reflection<Camera>& r);
    bool Orthographic = false;
    float OrthographicSize = 5.0f;  // half the view's height in world units
    float FieldOfView = 60.0f;      // vertical, degrees
    float NearClipPlane = 0.3f;
    float FarClipPlane = 1000.0f;
    float Depth = 0.0f;             // draw order: lower first
    int CullingMask = -1;           // layers drawn
    CameraClearFlags ClearFlags = CameraClearFlags::Skybox;
    platform::Color BackgroundColor{0.19f, 0.3f, 0.47f, 0.0f};
    platform::Rect ViewportRect{0.0f, 0.0f, 1.0f, 1.0f};
    std::shared_ptr<RenderTexture> TargetTexture;  // null: the screen

    // The first enabled camera tagged "MainCamera"; null when there is none.
    static Camera* Main();
    static const std::vector<Camera*>& AllCameras();

    // Width over height of the pixel rect unless set.
    float Aspect() const;
    void SetAspect(float aspect) { aspect_ = aspect; }
    void ResetAspect() { aspect_ = 0.0f; }
    int PixelWidth() const;
    int PixelHeight() const;
    platform::Rect PixelRect() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // From the near plane through the screen point (parallel to the view for orthographic cameras).
    platform::Ray ScreenPointToRay(Vector3 screen) const;
    platform::Ray ViewportPointToRay(Vector3 viewport) const;

    // For the front end: world to camera (left-handed, +Z forward) and camera to clip space.
    Matrix4x4 WorldToCameraMatrix() const;
    Matrix4x4 ProjectionMatrix() const;

    Camera() = default;
    Camera(const Camera&) = default;
    ~Camera() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Vector2 HalfExtentsAt(float depth) const;
    float aspect_ = 0.0f;
};

}  // namespace quillon::platform
