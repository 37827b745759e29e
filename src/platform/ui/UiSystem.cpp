/*
 * Runs the UI's work in each frame: it passes pointer and navigation input to the current event
 * system, checks watched objects for changed children, and lays out root canvases that changed. It
 * also answers which graphics lie under a point and collects the list to draw. Both queries bring
 * the layout up to date and then walk the scene roots depth first. They share one depth counter
 * and reuse member buffers, so neither may run inside the other. Registered objects are held
 * through Ref, so destroyed ones are skipped or dropped rather than followed.
 */
#include "platform/ui/UiKinds.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/input/InputSystem.h"
#include "platform/loop/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/scene/SceneSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ChildrenChangedNotifier.h"
#include "platform/ui/controls/Selectable.h"
#include "platform/ui/events/EventSystem.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/layout/LayoutRebuilder.h"
#include "platform/ui/graphics/Mask.h"
#include "platform/ui/layout/RectTransform.h"

namespace quillon::platform {

// Needs a current engine, since the pointer is used at once; ProcessInput, which may find none,
// tests for it.
PointerInput& PointerInput::Current() { return Engine::Current()->Service<PointerInput>(); }

// The hooks capture this, so they must end before the system does; their handles are kept in
// members for that. The tree listener is static and serves all game objects, not one engine's.
UiSystem::UiSystem(Engine& engine) {
    GameObject::SetTreeListener(&LayoutRebuilder::OnTreeChanged);
    // The input system samples the devices first in the input phase, so navigation reads this
    // frame's keys and buttons.
    engine.Service<InputSystem>();
    inputHook_ = engine.AddPhaseHook(EnginePhase::Input, [this] { ProcessInput(); });
    preUpdateHook_ = engine.AddPhaseHook(EnginePhase::PreUpdate, [this] { CheckChildren(); });
    // Children are checked again here, after the updates and before the layout, so what the
    // listeners rearrange is laid out in the same frame.
    lateHook_ = engine.AddPhaseHook(EnginePhase::PostLateUpdate, [this] {
        CheckChildren();
        UpdateLayout();
    });
}

void UiSystem::ProcessInput() {
    Engine* engine = Engine::Current();
    PointerInput* input = engine ? engine->FindService<PointerInput>() : nullptr;
    if (input && input->HasPending()) {
        // Events are taken before an event system is looked up and cleared afterwards, so with
        // none active they are dropped instead of reaching a later one out of date.
        input->TakePending(inputScratch_);
        if (EventSystem* system = CurrentEventSystem()) system->Process(inputScratch_);
        inputScratch_.clear();
    }
    // Pointer handlers may have ended the event system: look it up again.
    if (EventSystem* system = CurrentEventSystem()) system->ProcessNavigation();
}

// Watching twice has no effect; a second entry would run Check twice in a pass.
void UiSystem::Watch(ChildrenChangedNotifier* notifier) {
    for (auto& w : watched_) {
        if (w.Get() == notifier) return;
    }
    watched_.emplace_back(notifier);
}

void UiSystem::CheckChildren() {
    std::erase_if(watched_, [](const Ref<ChildrenChangedNotifier>& w) { return !w.IsAlive(); });
    // Index loop: a listener may start watching another object meanwhile.
    for (std::size_t i = 0; i < watched_.size(); ++i) {
        // The pointer is fetched anew for each index, because an earlier Check may have destroyed
        // this object or made the vector reallocate.
        ChildrenChangedNotifier* n = watched_[i].Get();
        if (n && n->IsActiveAndEnabled()) n->Check();
    }
}

// Order matters here: CurrentEventSystem takes the first usable entry.
void UiSystem::AddEventSystem(EventSystem* system) {
    for (auto& s : systems_) {
        if (s.Get() == system) return;
    }
    systems_.emplace_back(system);
}

void UiSystem::RemoveEventSystem(EventSystem* system) {
    std::erase_if(systems_, [system](const Ref<EventSystem>& s) { return !s.IsAlive() || s.Get() == system; });
}

// With A and B registered in that order, B serves only while A is disabled or inactive; once A is
// back, it wins again.
EventSystem* UiSystem::CurrentEventSystem() const {
    for (auto& s : systems_) {
        EventSystem* e = s.Get();
        if (e && e->IsActiveAndEnabled()) return e;
    }
    return nullptr;
}

void UiSystem::AddSelectable(Selectable* selectable) {
    for (auto& s : selectables_) {
        if (s.Get() == selectable) return;
    }
    selectables_.emplace_back(selectable);
}

void UiSystem::RemoveSelectable(Selectable* selectable) {
    std::erase_if(selectables_, [selectable](const Ref<Selectable>& s) { return !s.IsAlive() || s.Get() == selectable; });
}

// A snapshot in order of registration. It includes disabled controls, and its raw pointers hold
// only until one of them is destroyed.
std::vector<Selectable*> UiSystem::Selectables() const {
    std::vector<Selectable*> live;
    live.reserve(selectables_.size());
    for (auto& s : selectables_) {
        if (Selectable* one = s.Get()) live.push_back(one);
    }
    return live;
}

void UiSystem::AddCanvas(Canvas* canvas) {
    for (auto& c : canvases_) {
        if (c.Get() == canvas) return;
    }
    canvases_.emplace_back(canvas);
}

void UiSystem::RemoveCanvas(Canvas* canvas) {
    std::erase_if(canvases_, [canvas](const Ref<Canvas>& c) { return !c.IsAlive() || c.Get() == canvas; });
}

// Raycasts and drawing pass separate buffers, so one walk doesn't overwrite the roots of the
// other. Without an engine the list is empty.
const std::vector<GameObject*>& UiSystem::Roots(std::vector<GameObject*>& list) const {
    list.clear();
    if (Engine* engine = Engine::Current()) engine->Scenes().AllRoots(list);
    return list;
}

void UiSystem::UpdateLayout() {
    // By index: the pass runs no game code, but the list may grow meanwhile all the same.
    for (std::size_t i = 0; i < canvases_.size(); ++i) {
        Canvas* canvas = canvases_[i].Get();
        // Nested canvases are skipped because their root's rebuild covers the whole subtree. An
        // unchanged canvas costs only these tests, which lets both queries call this freely.
        if (!canvas || !canvas->IsActiveAndEnabled() || !canvas->IsRootCanvas() || !canvas->Layout().Changed(*canvas))
            continue;
        LayoutRebuilder::RebuildSubtree(canvas->GetGameObject());
        // Noted after the rebuild, so the state recorded is the one the pass leaves behind.
        canvas->Layout().Seen(*canvas);
        ++layoutPasses_;
    }
}

namespace {
bool HasClip(const GameObject& go) {
    const Mask* mask = FindUi<Mask>(go, UI_KIND_MASK);
    const RectMask2D* rectMask = FindUi<RectMask2D>(go, UI_KIND_RECT_MASK);
    return (mask && mask->Enabled()) || (rectMask && rectMask->Enabled());
}
}  // namespace

// The state is passed by value, so what a node changes reaches its children but not its siblings.
void UiSystem::RaycastNode(const GameObject& go, WalkState state, const Matrix4x4& parentWorld, const Rect& parentRect,
                           Vector2 point, std::vector<RaycastResult>& out) {
    const Canvas* canvas = FindUi<Canvas>(go, UI_KIND_CANVAS);
    bool resetGroups = false;
    // Screen points meet screen-space canvases only: a world-space one is drawn in the world.
    if (!state.InCanvas && canvas && canvas->Enabled() && canvas->Mode == RenderMode::WorldSpace) return;
    if (canvas && canvas->Enabled()) {
        // A nested canvas without OverrideSorting keeps the order it inherits: inside a canvas of
        // order 5, one of order 10 stays at 5, and takes 10 only with the override.
        if (!state.InCanvas || canvas->OverrideSorting) state.SortingOrder = canvas->SortingOrder;
        if (canvas->OverrideSorting) resetGroups = true;
        state.InCanvas = true;
        const GraphicRaycaster* raycaster = FindUi<GraphicRaycaster>(go, UI_KIND_RAYCASTER);
        // Not inherited: a nested canvas needs its own enabled raycaster, or nothing below it can
        // be hit.
        state.Raycastable = raycaster && raycaster->Enabled();
    }
    bool blockedHere = false;
    for (auto& c : go.Components()) {
        auto* group = UiCast<const CanvasGroup>(c, UI_KIND_CANVAS_GROUP);
        if (!group || !group->Enabled()) continue;
        if (group->IgnoreParentGroups) resetGroups = true;
        if (!group->BlocksRaycasts) blockedHere = true;
    }
    // Under a blocked parent, a group that ignores its parents and blocks raycasts gives false ||
    // false, so it can be hit. If its own BlocksRaycasts is off, it is blocked again.
    state.Blocked = (resetGroups ? false : state.Blocked) || blockedHere;

    const RectTransform* rt = FindUi<RectTransform>(go, UI_KIND_RECT);
    const Matrix4x4 world = parentWorld * RectTransform::LocalMatrix(*go.GetTransform());
    const Rect rect = rt ? rt->GetRectWithin(parentRect) : Rect();
    Vector2 local;
    const bool inside = rt && RectTransform::ScreenPointToLocal(world, point, local) && RectTransform::Contains(rect, local);
    if (state.InCanvas) {
        for (auto& c : go.Components()) {
            auto* graphic = UiCast<Graphic>(c, UI_KIND_GRAPHIC);
            if (!graphic || !graphic->IsActiveAndEnabled()) continue;
            // Counted before the filters, so a graphic that can't be hit still takes a number and
            // the others keep their place in the walk.
            const int depth = depth_++;
            if (!graphic->RaycastTarget || !state.Raycastable || state.Blocked || !inside) continue;
            if (HitClipped(point)) continue;
            RaycastResult r;
            r.Target = const_cast<GameObject*>(&go);
            r.HitGraphic = graphic;
            r.HitCanvas = graphic->GetCanvas();
            r.SortingOrder = state.SortingOrder;
            r.Depth = depth;
            r.ScreenPosition = point;
            out.push_back(std::move(r));
        }
    }
    const bool clip = rt && HasClip(go);
    // Pushed after the node's own graphics were tested, so a mask limits its children but not
    // itself.
    if (clip) hitClips_.push_back(Clip{world, rect});
    for (std::size_t i = 0; i < go.Children().size(); ++i) {
        const GameObject& child = *go.Children()[i];
        if (child.ActiveSelf()) RaycastNode(child, state, world, rect, point, out);
    }
    if (clip) hitClips_.pop_back();
}

// The point must lie inside all open clips; one that can't be projected onto a clip's plane counts
// as outside.
bool UiSystem::HitClipped(Vector2 point) const {
    for (const Clip& clip : hitClips_) {
        Vector2 local;
        if (!RectTransform::ScreenPointToLocal(clip.World, point, local) || !RectTransform::Contains(clip.Area, local))
            return true;
    }
    return false;
}

void UiSystem::RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& out) {
    out.clear();
    UpdateLayout();
    depth_ = 0;
    hitClips_.clear();
    for (GameObject* root : Roots(rayRoots_)) {
        if (root->ActiveSelf()) RaycastNode(*root, WalkState{}, Matrix4x4(1.0f), Rect(), screenPoint, out);
    }
    // Depths are unique, so this order is total (and a plain sort keeps to it without a buffer).
    std::sort(out.begin(), out.end(), [](const RaycastResult& a, const RaycastResult& b) {
        // Frontmost first: order 1, depth 2 comes before order 0, depth 9, because depth decides
        // only within the same order.
        if (a.SortingOrder != b.SortingOrder) return a.SortingOrder > b.SortingOrder;
        return a.Depth > b.Depth;
    });
}

void UiSystem::DrawNode(const GameObject& go, WalkState state, std::vector<UiDrawItem>& out) {
    const Canvas* canvas = FindUi<Canvas>(go, UI_KIND_CANVAS);
    if (canvas && canvas->Enabled()) {
        if (!state.InCanvas || canvas->OverrideSorting) state.SortingOrder = canvas->SortingOrder;
        state.InCanvas = true;
    }
    if (state.InCanvas) {
        const Mask* mask = FindUi<Mask>(go, UI_KIND_MASK);
        // Hides the mask's own graphics from the list; they still take a depth number, and the
        // children are drawn and clipped as usual.
        const bool hideMaskGraphic = mask && mask->Enabled() && !mask->ShowMaskGraphic;
        for (auto& c : go.Components()) {
            auto* graphic = UiCast<Graphic>(c, UI_KIND_GRAPHIC);
            if (!graphic || !graphic->IsActiveAndEnabled()) continue;
            const int depth = depth_++;
            if (hideMaskGraphic) continue;
            // Carries only the innermost clip, or null outside any. The pointers belong to live
            // components, so the list must be used before those are destroyed.
            out.push_back(UiDrawItem{graphic, state.SortingOrder, depth, clips_.empty() ? nullptr : clips_.back()});
        }
    }
    const RectTransform* rt = FindUi<RectTransform>(go, UI_KIND_RECT);
    const bool clip = rt && HasClip(go);
    if (clip) clips_.push_back(rt);
    for (std::size_t i = 0; i < go.Children().size(); ++i) {
        const GameObject& child = *go.Children()[i];
        if (child.ActiveSelf()) DrawNode(child, state, out);
    }
    if (clip) clips_.pop_back();
}

void UiSystem::CollectDrawList(std::vector<UiDrawItem>& out) {
    out.clear();
    UpdateLayout();
    depth_ = 0;
    clips_.clear();
    for (GameObject* root : Roots(drawRoots_)) {
        if (root->ActiveSelf()) DrawNode(*root, WalkState{}, out);
    }
    // Back to front, the reverse of RaycastAll, so what is drawn last is hit first.
    std::sort(out.begin(), out.end(), [](const UiDrawItem& a, const UiDrawItem& b) {
        if (a.SortingOrder != b.SortingOrder) return a.SortingOrder < b.SortingOrder;
        return a.Depth < b.Depth;
    });
}

}  // namespace quillon::platform
