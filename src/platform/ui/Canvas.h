#pragma once

#include "platform/object/Behaviour.h"
#include "platform/math/MathTypes.h"
#include "platform/ui/layout/LayoutWatch.h"

namespace quillon::platform {

template <class T>
class Reflection;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// Extra vertex data a canvas passes to its materials (bit flags; the front end may ignore them).
enum AdditionalCanvasShaderChannels : int {
    SHADER_CHANNELS_NONE = 0,
    SHADER_CHANNELS_TEX_COORD1 = 1,
    SHADER_CHANNELS_TEX_COORD2 = 2,
    SHADER_CHANNELS_TEX_COORD3 = 4,
    SHADER_CHANNELS_NORMAL = 8,
    SHADER_CHANNELS_TANGENT = 16,
};

// The root of a tree of UI elements. A root canvas covers the screen (its size is the screen
// size divided by the scale factor; its world space is screen pixels). A nested canvas draws
// with its parent canvas unless it overrides the sorting; then it draws (and catches pointer
// hits) by its own sorting order. Higher sorting orders draw on top. Screen-space camera canvases
// place and hit-test like overlay ones. A world-space root canvas is an object in the world: its
// transform places it (it follows its parent, and a rotation constraint can turn it like the
// camera), its rectangle is its own size around its pivot in world units, and it catches no screen
// pointer hits.
class Canvas final : public Behaviour {
    QUILLON_COMPONENT(Canvas)

public:
    static void Reflect(Reflection<Canvas>& r);
    Canvas() = default;
    Canvas(const Canvas& other) = default;

    RenderMode Mode = RenderMode::ScreenSpaceOverlay;
    int SortingOrder = 0;
    bool OverrideSorting = false;
    int AdditionalShaderChannels = SHADER_CHANNELS_NONE;
    float ReferencePixelsPerUnit = 100.0f;

    // Used when no enabled CanvasScaler sits on the same object.
    float ScaleFactor() const;
    void SetScaleFactor(float scale);

    bool IsRootCanvas() const;
    // The outermost enabled canvas above this one (itself for a root canvas).
    const Canvas* RootCanvas() const;
    // The order this canvas draws and hit-tests by.
    int EffectiveSortingOrder() const;
    // Size of a root canvas in canvas units (screen size / scale factor).
    Vector2 CanvasSize() const;

    // Places a root canvas over the screen (called by its RectTransform's Apply).
    void ApplyRootPlacement();

    // Runs the layout pass of every canvas now (normally it runs after LateUpdate).
    static void ForceUpdateCanvases();

    // The inputs of this canvas's last layout pass; the UI system lays out a root canvas again only
    // when they changed.
    LayoutWatch& Layout() { return layout_; }
    const LayoutWatch& Layout() const { return layout_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    float scaleFactor_ = 1.0f;
    LayoutWatch layout_;
};

// Sets the scale factor of the canvas on its object from the screen size.
class CanvasScaler final : public Behaviour {
    QUILLON_COMPONENT(CanvasScaler)

public:
    static void Reflect(Reflection<CanvasScaler>& r);
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    CanvasScaler() = default;
    CanvasScaler(const CanvasScaler& other) = default;

    ScaleMode UiScaleMode = ScaleMode::ConstantPixelSize;
    float ScaleFactor = 1.0f;  // constant pixel size
    Vector2 ReferenceResolution{800.0f, 600.0f};
    // 0 matches the width, 1 the height, between blends them logarithmically.
    float MatchWidthOrHeight = 0.0f;

    float ComputeScaleFactor() const;
};

// Lets the event system hit-test the graphics of the canvas on its object. A canvas without one
// (including a nested canvas that overrides sorting) catches no pointer hits.
class GraphicRaycaster final : public Behaviour {
    QUILLON_COMPONENT(GraphicRaycaster)

public:
    static void Reflect(Reflection<GraphicRaycaster>& r);
    GraphicRaycaster() = default;
    GraphicRaycaster(const GraphicRaycaster& other) = default;

    bool IgnoreReversedGraphics = true;
};

}  // namespace quillon::platform
