#pragma once

#include <cstdint>
#include <vector>

#include "platform/reactive/Disposable.h"
#include "platform/math/MathTypes.h"
#include "platform/math/Rect.h"
#include "platform/object/Ref.h"
#include "platform/ui/events/EventData.h"
#include "platform/ui/events/PointerInput.h"

namespace quillon::platform {

class Canvas;
class ChildrenChangedNotifier;
class Engine;
class EventSystem;
class GameObject;
class Graphic;
class RectTransform;
class Selectable;

// One graphic in drawing order, for the front end.
struct UiDrawItem {
    Graphic* Item = nullptr;
    int SortingOrder = 0;
    int Depth = 0;
    // The innermost mask rectangle it is clipped to; null when unclipped.
    const RectTransform* Clip = nullptr;
};

// The world's UI: it takes pointer input in the input phase, looks for children changes before
// Update and after LateUpdate, then runs the layout pass over the root canvases whose layout
// inputs changed (before drawing).
class UiSystem {
public:
    explicit UiSystem(Engine& engine);

    // Layout groups and fitters of every root canvas whose layout inputs changed since its last
    // pass (see LayoutWatch), then its rectangles placed.
    void UpdateLayout();
    // Root canvases laid out so far.
    std::uint64_t LayoutPasses() const { return layoutPasses_; }
    // Enabled canvases, kept on enable and disable so that the layout pass walks no world trees.
    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    void CheckChildren();
    void Watch(ChildrenChangedNotifier* notifier);

    void AddEventSystem(EventSystem* system);
    void RemoveEventSystem(EventSystem* system);
    EventSystem* CurrentEventSystem() const;

    // Enabled selectables, kept on enable and disable, for keyboard and gamepad navigation.
    void AddSelectable(Selectable* selectable);
    void RemoveSelectable(Selectable* selectable);
    std::vector<Selectable*> Selectables() const;

    // Graphics under a screen point that catch hits, topmost first.
    void RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& out);
    // Enabled graphics of every canvas, in the order they are drawn (back to front).
    void CollectDrawList(std::vector<UiDrawItem>& out);

private:
    struct WalkState {
        int SortingOrder = 0;
        bool InCanvas = false;
        bool Raycastable = false;
        bool Blocked = false;
    };
    void ProcessInput();
    void RaycastNode(const GameObject& go, WalkState state, const Matrix4x4& parentWorld, const Rect& parentRect,
                     Vector2 point, std::vector<RaycastResult>& out);
    bool HitClipped(Vector2 point) const;
    void DrawNode(const GameObject& go, WalkState state, std::vector<UiDrawItem>& out);

    // The loaded scenes' roots, refilled by each walk (one list per kind of walk).
    const std::vector<GameObject*>& Roots(std::vector<GameObject*>& list) const;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<GameObject*> rayRoots_;
    std::vector<GameObject*> drawRoots_;
    std::vector<Ref<EventSystem>> systems_;
    std::vector<Ref<Selectable>> selectables_;
    std::vector<Ref<ChildrenChangedNotifier>> watched_;
    std::vector<PointerInputEvent> inputScratch_;
    std::vector<const RectTransform*> clips_;
    struct Clip {
        Matrix4x4 World;
        Rect Area;
    };
    std::vector<Clip> hitClips_;
    int depth_ = 0;
    std::uint64_t layoutPasses_ = 0;
    DisposablePtr inputHook_;
    DisposablePtr preUpdateHook_;
    DisposablePtr lateHook_;
};

}  // namespace quillon::platform
