/*
 * Turns pointer input, keyboard and gamepad state into calls on the handler interfaces of UI
 * objects. Each pointer event goes through Process, which finds or makes the pointer's data,
 * raycasts at the new position, and then runs hover, press, drag and release steps that share that
 * data. ProcessNavigation polls the keys and the pad separately and acts on the selected object.
 * Handlers may destroy objects, change the selection or start nested events, so the steps hold
 * objects by Ref and read them again after calls. The selecting_ flag blocks nested selection
 * changes, and processing_ delays the reuse of pointers still in use.
 */
#include "platform/ui/events/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "platform/input/InputSystem.h"
#include "platform/loop/Engine.h"
#include "platform/log/Log.h"
#include "platform/loop/Time.h"
#include "platform/ui/events/ExecuteEvents.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/controls/InputField.h"
#include "platform/ui/controls/Selectable.h"
#include "platform/ui/controls/SelectableNavigation.h"
#include "platform/ui/layout/RectTransform.h"
#include "platform/content/Reflection.h"

namespace quillon::platform {

namespace {
constexpr float DOUBLE_CLICK_SECONDS = 0.3f;

// Finds the nearest object that is an ancestor of both, counting the objects themselves: if b lies
// under a, the answer is a. Null when either is null or they share no ancestor.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
    for (GameObject* x = a; x; x = x->Parent()) {
        for (GameObject* y = b; y; y = y->Parent()) {
            if (x == y) return x;
        }
    }
    return nullptr;
}
}  // namespace

EventSystem* EventSystem::Current() {
    Engine* engine = Engine::Current();
    UiSystem* ui = engine ? engine->FindService<UiSystem>() : nullptr;
    return ui ? ui->CurrentEventSystem() : nullptr;
}

void EventSystem::OnEnable() { Engine::Current()->Service<UiSystem>().AddEventSystem(this); }

void EventSystem::OnDisable() {
    // Unlike OnEnable, this may run when the engine or its UI service is already gone, so both are
    // looked up and checked.
    if (Engine* engine = Engine::Current()) {
        if (UiSystem* ui = engine->FindService<UiSystem>()) ui->RemoveEventSystem(this);
    }
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    BaseEventData data(this);
    SetSelectedGameObject(go, data);
}

void EventSystem::SetSelectedGameObject(GameObject* go, BaseEventData& eventData) {
    // A select or deselect handler that changes the selection would re-enter here halfway through
    // the swap, so the inner call is refused and logged.
    if (selecting_) {
        Log::Error("Attempting to select " + (go ? go->Name() : std::string("nothing")) +
                   " while already selecting an object.");
        return;
    }
    if (selected_.Get() == go) return;
    selecting_ = true;
    // Any change of selection counts as not made by navigation; SelectByNavigation sets the flag
    // again afterwards.
    navigationSelection_ = false;
    GameObject* old = selected_.Get();
    if (old) ExecuteEvents::Execute<IDeselectHandler>(old, [&](IDeselectHandler& h) { h.OnDeselect(eventData); });
    // Swapped between the two calls: OnDeselect still sees the old object as selected, OnSelect
    // already sees the new one.
    selected_ = go;
    if (go) ExecuteEvents::Execute<ISelectHandler>(go, [&](ISelectHandler& h) { h.OnSelect(eventData); });
    selecting_ = false;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) const {
    std::vector<RaycastResult> out;
    RaycastAll(screenPoint, out);
    return out;
}

void EventSystem::RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& out) const {
    Engine::Current()->Service<UiSystem>().RaycastAll(screenPoint, out);
}

RaycastResult EventSystem::Hit(Vector2 position) const {
    RaycastAll(position, scratch_);
    // Returned by value because scratch_ is overwritten by the next raycast; a miss gives a result
    // whose target is not alive.
    return scratch_.empty() ? RaycastResult{} : scratch_.front();
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    // A finger that has been lifted has no entry any more, so the answer for it is false.
    const PointerEventData* d = GetPointer(pointerId);
    return d && d->PointerEnter.IsAlive();
}

const PointerEventData* EventSystem::GetPointer(int pointerId) const {
    for (auto& p : pointers_) {
        if (p->PointerId == pointerId) return p.get();
    }
    return nullptr;
}

// Finds the pointer's data or makes it. The entries are held by unique_ptr, so the returned
// reference survives a nested event that adds more pointers.
PointerEventData& EventSystem::Pointer(int pointerId) {
    for (auto& p : pointers_) {
        if (p->PointerId == pointerId) return *p;
    }
    std::unique_ptr<PointerEventData> made;
    if (spare_.empty()) {
        made = std::make_unique<PointerEventData>(this);
    } else {
        // A fresh pointer in the storage of an ended one (its hover list keeps its room).
        made = std::move(spare_.back());
        spare_.pop_back();
        // Moved out before the destructor runs, which would otherwise free the list's memory.
        std::vector<Ref<GameObject>> hovered = std::move(made->Hovered);
        hovered.clear();
        PointerEventData* at = made.get();
        at->~PointerEventData();
        // Building a new object in place resets every field to its default without an allocation;
        // the unique_ptr keeps owning the same address.
        new (at) PointerEventData(this);
        at->Hovered = std::move(hovered);
    }
    made->PointerId = pointerId;
    pointers_.push_back(std::move(made));
    return *pointers_.back();
}

void EventSystem::RemovePointer(int pointerId) {
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        if ((*it)->PointerId != pointerId) {
            ++it;
            continue;
        }
        // A handler may have ended this pointer from inside its own event (a synthetic click from a
        // click handler): the outer event still works on it, so it is freed once that returns.
        if (processing_ > 0) {
            retired_.push_back(std::move(*it));
        } else {
            Spare(std::move(*it));
        }
        // The entry goes at once even when the data was retired, so a nested event with the same
        // id gets new data and not the one still in use.
        it = pointers_.erase(it);
    }
}

void EventSystem::Spare(std::unique_ptr<PointerEventData> pointer) {
    constexpr std::size_t KEPT = 16;  // more fingers than a screen takes at once
    // Beyond the limit the pointer is simply freed when this returns.
    if (pointer && spare_.size() < KEPT) spare_.push_back(std::move(pointer));
}

void EventSystem::Refresh(PointerEventData& d, Vector2 position) {
    // Taken before Position is overwritten: from x 100 to x 130 gives 30. A new pointer starts at
    // zero, so its first delta is its whole position, which is why Process clears it on Down.
    d.Delta = position - d.Position;
    d.Position = position;
    d.Used = false;
    d.PointerCurrentRaycast = Hit(position);
}

namespace {
// A reused list of object handles for the length of a scope (handlers may start nested events, so
// each scope takes its own list from a pool).
class ScratchRefs {
public:
    ScratchRefs() {
        auto& pool = Pool();
        if (!pool.empty()) {
            list_ = std::move(pool.back());
            pool.pop_back();
        }
    }
    ~ScratchRefs() {
        // Clearing drops the handles but keeps the list's capacity for the next scope that takes
        // it.
        list_.clear();
        Pool().push_back(std::move(list_));
    }
    ScratchRefs(const ScratchRefs&) = delete;
    ScratchRefs& operator=(const ScratchRefs&) = delete;
    std::vector<Ref<GameObject>>& Get() { return list_; }

private:
    static std::vector<std::vector<Ref<GameObject>>>& Pool() {
        // One pool per thread, so taking and returning lists needs no lock.
        thread_local std::vector<std::vector<Ref<GameObject>>> pool;
        return pool;
    }
    std::vector<Ref<GameObject>> list_;
};
}  // namespace

// Moves the hover from d.PointerEnter to the given object, which may be null. Exits run from the
// old object upwards and enters from the new one upwards, both stopping below the shared ancestor.
// Going from A/B/C to A/D exits C, then B, and enters D, while A stays hovered without an event.
void EventSystem::HandleEnterExit(PointerEventData& d, GameObject* enterAtStart) {
    // Handlers may destroy objects at once: objects are held by weak handles across their calls.
    const Ref<GameObject> enterRef(enterAtStart);
    GameObject* newEnter = enterAtStart;
    std::erase_if(d.Hovered, [](const Ref<GameObject>& g) { return !g.IsAlive(); });
    GameObject* current = d.PointerEnter.Get();
    if (!newEnter || !current) {
        ScratchRefs scratch;
        auto& hovered = scratch.Get();
        // Iterates over a copy, since an exit handler may start an event that changes d.Hovered.
        hovered.assign(d.Hovered.begin(), d.Hovered.end());
        for (auto& h : hovered) {
            if (GameObject* g = h.Get())
                ExecuteEvents::Execute<IPointerExitHandler>(g, [&](IPointerExitHandler& x) { x.OnPointerExit(d); });
        }
        d.Hovered.clear();
        // The exit handlers may have destroyed the new object; then the pointer is over nothing.
        newEnter = enterRef.Get();
        if (!newEnter) {
            d.PointerEnter = nullptr;
            return;
        }
    }
    if (current == newEnter) return;
    const Ref<GameObject> rootRef(CommonRoot(current, newEnter));
    if (current) {
        // Exit every object from the old one up to (not including) the shared ancestor.
        ScratchRefs scratch;
        auto& path = scratch.Get();
        // The whole path is collected before the first handler runs, so a handler that moves or
        // destroys an object cannot cut the walk short.
        for (GameObject* t = current; t && t != rootRef.Get(); t = t->Parent()) path.emplace_back(t);
        for (auto& ref : path) {
            GameObject* t = ref.Get();
            if (!t) continue;
            ExecuteEvents::Execute<IPointerExitHandler>(t, [&](IPointerExitHandler& x) { x.OnPointerExit(d); });
            // Removed one by one, so the next exit handler sees a list without the objects already
            // left.
            std::erase_if(d.Hovered, [t](const Ref<GameObject>& g) { return g.Get() == t; });
        }
    }
    newEnter = enterRef.Get();
    d.PointerEnter = newEnter;
    if (!newEnter) return;
    GameObject* root = rootRef.Get();
    ScratchRefs scratch;
    auto& path = scratch.Get();
    for (GameObject* t = newEnter; t && t != root; t = t->Parent()) path.emplace_back(t);
    for (auto& ref : path) {
        GameObject* t = ref.Get();
        if (!t) continue;
        ExecuteEvents::Execute<IPointerEnterHandler>(t, [&](IPointerEnterHandler& x) { x.OnPointerEnter(d); });
        d.Hovered.emplace_back(t);
    }
}

// Starts a press: resets the pointer's press state, clears the selection where needed, sends
// OnPointerDown, counts clicks and picks the object a later drag would go to. Expects Refresh to
// have set the position and raycast first.
void EventSystem::Press(PointerEventData& d, GameObject* overAtStart) {
    const Ref<GameObject> overRef(overAtStart);
    d.EligibleForClick = true;
    d.Delta = Vector2(0.0f);
    d.Dragging = false;
    d.UseDragThreshold = true;
    d.IsPressed = true;
    d.PressPosition = d.Position;
    d.PointerPressRaycast = d.PointerCurrentRaycast;

    // A pointer in use: the keys are the game's again until navigation selects.
    navigationSelection_ = false;
    // Pressing somewhere that cannot be selected clears the selection.
    if (ExecuteEvents::GetEventHandler<ISelectHandler>(overAtStart) != selected_.Get()) SetSelectedGameObject(nullptr, d);

    const Ref<GameObject> downRef(ExecuteEvents::GetEventHandler<IPointerDownHandler>(overRef.Get()));
    // Remembered before the call: if the handler destroys its own object, the press ends up with
    // no target and does not fall through to a click handler.
    const bool hadDownHandler = downRef.IsAlive();
    if (hadDownHandler) {
        ExecuteEvents::Execute<IPointerDownHandler>(downRef.Get(), [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    }
    GameObject* over = overRef.Get();
    GameObject* pressed = hadDownHandler ? downRef.Get() : ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);

    const float now = Time::UnscaledTime();
    // PointerClick is set in Release, so only a press on the object last clicked can raise the
    // count. Times are those of the presses: 1.0 and 1.2 give a count of 2, while 1.0 and 1.4
    // start again at 1.
    if (pressed && pressed == d.PointerClick.Get() && now - d.ClickTime < DOUBLE_CLICK_SECONDS) {
        ++d.ClickCount;
    } else {
        d.ClickCount = 1;
    }
    d.ClickTime = now;
    d.PointerPress = pressed;
    d.RawPointerPress = over;
    GameObject* drag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
    d.PointerDrag = drag;
    if (drag) {
        // UseDragThreshold was set to true above, so a handler can turn it off here for this press
        // and have the drag start with the first movement.
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
    }
}

// Ends a press in a fixed order: OnPointerUp, then a click or a drop but not both, then OnEndDrag,
// and last the hover. The pointer's press fields are cleared on the way, so a second release finds
// nothing to send.
void EventSystem::Release(PointerEventData& d, GameObject* overAtStart) {
    // Handlers (a click that closes its dialog) may destroy objects at once: read them again
    // through weak handles after each call.
    const Ref<GameObject> overRef(overAtStart);
    GameObject* press = d.PointerPress.Get();
    if (press) ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    press = d.PointerPress.Get();
    GameObject* over = overRef.Get();
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    // A click needs the release to be over the same handler that took the press, and a drag must
    // not have taken the press over in between.
    if (press && press == clickHandler && d.EligibleForClick) {
        d.PointerClick = press;
        // Spent before the handlers run, so a press they start themselves cannot click it again.
        d.EligibleForClick = false;
        ExecuteEvents::Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    } else if (d.PointerDrag.IsAlive() && d.Dragging) {
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(over, [&](IDropHandler& h) { h.OnDrop(d); });
    }
    over = overRef.Get();
    d.EligibleForClick = false;
    // The press is cleared before OnEndDrag, while PointerDrag and Dragging stay set until that
    // handler has returned.
    d.PointerPress = nullptr;
    d.RawPointerPress = nullptr;
    d.IsPressed = false;
    if (GameObject* drag = d.PointerDrag.Get(); drag && d.Dragging) {
        ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    }
    d.Dragging = false;
    d.PointerDrag = nullptr;
    over = overRef.Get();
    if (over != d.PointerEnter.Get()) {
        // Leaves everything first and then enters again from the top, so shared ancestors also get
        // an exit and an enter here, unlike in a single call.
        HandleEnterExit(d, nullptr);
        HandleEnterExit(d, overRef.Get());
    }
}

void EventSystem::Drag(PointerEventData& d) {
    if (!d.IsPointerMoving()) return;
    GameObject* drag = d.PointerDrag.Get();
    if (!drag) return;
    if (!d.Dragging) {
        const Vector2 moved = d.Position - d.PressPosition;
        const float threshold = static_cast<float>(PixelDragThreshold);
        // Compares squares, which saves a square root. With a threshold of 10, a move of (6, 7)
        // gives 85 < 100 and is ignored, while (6, 8) gives 100 and starts the drag.
        if (d.UseDragThreshold && moved.x * moved.x + moved.y * moved.y < threshold * threshold) return;
        ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        // Set after OnBeginDrag, so that handler still sees Dragging as false. The same movement
        // then goes on to send the first OnDrag.
        d.Dragging = true;
    }
    // Only when another object took the press, such as a button inside a dragged list; an object
    // that is both pressed and dragged keeps its press.
    if (GameObject* press = d.PointerPress.Get(); press && press != d.PointerDrag.Get()) {
        // A drag takes over: the press ends without a click.
        ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        d.EligibleForClick = false;
        d.PointerPress = nullptr;
        d.RawPointerPress = nullptr;
    }
    // Read again because the handlers above may have destroyed the dragged object.
    if (GameObject* target = d.PointerDrag.Get())
        ExecuteEvents::Execute<IDragHandler>(target, [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::Process(const PointerInputEvent& e) {
    // Counts nested calls, as a handler may call ClickAt. The destructor of Done lowers it on
    // every way out, including the early return below.
    ++processing_;
    struct Done {
        EventSystem& System;
        ~Done() {
            // Only the outermost call recycles retired pointers: at a depth of 2 the inner call
            // leaves them alone, since the outer one may still hold a reference.
            if (--System.processing_ != 0) return;
            for (auto& r : System.retired_) System.Spare(std::move(r));
            System.retired_.clear();
        }
    } done{*this};
    // Fingers and the synthetic pointer exist only from Down to Up. The mouse, with id -1, keeps
    // its data and its hover between presses.
    const bool finger = e.PointerId >= 0 || e.PointerId == SYNTHETIC_POINTER;
    // Without this, Pointer would make an entry for a finger that is not down, and it would stay
    // until an Up came for that id.
    if (finger && e.Type == PointerInputEvent::Kind::Move && !GetPointer(e.PointerId)) return;  // a finger not down
    PointerEventData& d = Pointer(e.PointerId);
    Refresh(d, e.Position);
    // Read again after each step: a handler may have destroyed the object under the pointer.
    const Ref<GameObject> over(d.PointerCurrentRaycast.GetGameObject());
    switch (e.Type) {
        case PointerInputEvent::Kind::Down:
            if (d.IsPressed) Release(d, over.Get());  // a lost release: end the old press first
            d.Delta = Vector2(0.0f);
            HandleEnterExit(d, over.Get());
            Press(d, over.Get());
            break;
        case PointerInputEvent::Kind::Move:
            HandleEnterExit(d, over.Get());
            if (d.IsPressed) Drag(d);
            break;
        case PointerInputEvent::Kind::Up:
            if (d.IsPressed) {
                // Movement that arrives only with the Up still reaches the drag handler before the
                // release.
                if (d.IsPointerMoving()) Drag(d);
                Release(d, over.Get());
            }
            if (finger) {
                // A lifted finger is over nothing, so all it hovered gets an exit before its data
                // goes.
                HandleEnterExit(d, nullptr);
                RemovePointer(e.PointerId);
            }
            break;
        case PointerInputEvent::Kind::Scroll:
            d.ScrollDelta = e.ScrollDelta;
            HandleEnterExit(d, over.Get());
            ExecuteEvents::ExecuteHierarchy<IScrollHandler>(over.Get(), [&](IScrollHandler& h) { h.OnScroll(d); });
            // Reset so that later events of this pointer do not carry an old scroll amount.
            d.ScrollDelta = Vector2(0.0f);
            break;
    }
}

void EventSystem::Process(const std::vector<PointerInputEvent>& events) {
    // Handlers may destroy this event system's object; the object stays until the frame ends.
    for (const auto& e : events) Process(e);
}

// Runs a full press and release at the point, with raycast, hover and selection, so whatever is on
// top there gets the click.
void EventSystem::ClickAt(Vector2 screenPoint) {
    Process(PointerInputEvent{PointerInputEvent::Kind::Down, SYNTHETIC_POINTER, screenPoint, {}});
    Process(PointerInputEvent{PointerInputEvent::Kind::Up, SYNTHETIC_POINTER, screenPoint, {}});
}

// Calls the target's click handler directly, with no raycast, hover, press or selection change.
// The event data is local and never joins pointers_, so GetPointer does not find it.
void EventSystem::SendPointerClick(GameObject* target, Vector2 screenPoint) {
    if (!target) return;
    PointerEventData d(this);
    d.PointerId = SYNTHETIC_POINTER;
    d.Position = screenPoint;
    d.PressPosition = screenPoint;
    d.PointerPress = target;
    d.PointerClick = target;
    d.ClickCount = 1;
    ExecuteEvents::Execute<IPointerClickHandler>(target, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
}

// --- keyboard and gamepad navigation ---

namespace {
constexpr float STICK_THRESHOLD = 0.5f;

MoveDirection DirectionOf(Vector2 v) {
    if (v.x == 0.0f && v.y == 0.0f) return MoveDirection::None;
    // The longer axis wins and a tie goes to the vertical one: (1, 1) gives Up.
    if (std::abs(v.x) > std::abs(v.y)) return v.x > 0.0f ? MoveDirection::Right : MoveDirection::Left;
    return v.y > 0.0f ? MoveDirection::Up : MoveDirection::Down;
}

Selectable* ReachableSelectable(GameObject* go) {
    Selectable* s = go ? go->GetComponent<Selectable>() : nullptr;
    return s && SelectableNavigation::IsReachable(*s) ? s : nullptr;
}
}  // namespace

void EventSystem::SelectByNavigation(GameObject* go) {
    BaseEventData data(this);
    SetSelectedGameObject(go, data);
    // Set after the selection call, which clears the flag, and only if the object really ended up
    // selected.
    if (go && selected_.Get() == go) navigationSelection_ = true;
}

bool EventSystem::SelectFirst() {
    if (selecting_) return false;
    Selectable* first = SelectableNavigation::First();
    if (!first) return false;
    SelectByNavigation(first->GetGameObject());
    return true;
}

bool EventSystem::SelectNext(bool backwards) {
    if (selecting_) return false;
    Selectable* next = SelectableNavigation::Next(ReachableSelectable(selected_.Get()), backwards);
    if (!next) return false;
    SelectByNavigation(next->GetGameObject());
    navigationSelection_ = true;  // also when it was the only one (and selected by a pointer)
    return true;
}

// Returns true only when the selection changed. A control that used the move for itself also gives
// false.
bool EventSystem::Move(MoveDirection direction) {
    if (direction == MoveDirection::None || selecting_) return false;
    GameObject* from = selected_.Get();
    // Nothing selected, or a selection a player cannot reach any more (behind a dialog opened
    // since, not a control): navigation starts over at the first control.
    if (!ReachableSelectable(from)) return SelectFirst();
    AxisEventData data(this, direction);
    ExecuteEvents::Execute<IMoveHandler>(from, [&](IMoveHandler& h) { h.OnMove(data); });
    if (selected_.Get() == from) return false;
    if (selected_.IsAlive()) navigationSelection_ = true;
    return true;
}

bool EventSystem::SelectionUsable() const {
    GameObject* go = selected_.Get();
    if (!go || !go->ActiveInHierarchy()) return false;
    // A control the pointer could not press now (behind a dialog opened since) takes no keys.
    const Selectable* control = go->GetComponent<Selectable>();
    return !control || SelectableNavigation::IsReachable(*control);
}

// Tries OnSubmit first and falls back to a click. Both go to the selected object alone, while
// Cancel also tries its parents.
bool EventSystem::Submit() {
    GameObject* go = selected_.Get();
    if (!SelectionUsable()) return false;
    BaseEventData data(this);
    if (ExecuteEvents::Execute<ISubmitHandler>(go, [&](ISubmitHandler& h) { h.OnSubmit(data); })) return true;
    // A control that only takes clicks gets one at its centre.
    if (!ExecuteEvents::HasHandler<IPointerClickHandler>(go)) return false;
    const RectTransform* rt = RectTransform::Of(go);
    SendPointerClick(go, rt ? rt->ScreenRect().Center() : Vector2(0.0f));
    return true;
}

bool EventSystem::Cancel() {
    GameObject* go = selected_.Get();
    if (!SelectionUsable()) return false;
    BaseEventData data(this);
    return ExecuteEvents::ExecuteHierarchy<ICancelHandler>(go, [&](ICancelHandler& h) { h.OnCancel(data); }) != nullptr;
}

// Reads the sources in order of priority: D-pad, then arrow keys if the caller allows them, then
// the left stick. The first that gives a direction wins.
MoveDirection EventSystem::HeldDirection(bool keyboardArmed) const {
    InputSystem* input = InputSystem::Current();
    if (!input) return MoveDirection::None;
    Gamepad* pad = input->GetGamepad();
    if (pad) {
        if (const MoveDirection dpad = DirectionOf(pad->Dpad()); dpad != MoveDirection::None) return dpad;
    }
    if (keyboardArmed) {
        const Keyboard& keys = input->GetKeyboard();
        // Opposite keys cancel out, so Left and Right held together give no horizontal direction.
        const Vector2 arrows((keys.IsPressed(Key::RightArrow) ? 1.0f : 0.0f) - (keys.IsPressed(Key::LeftArrow) ? 1.0f : 0.0f),
                             (keys.IsPressed(Key::UpArrow) ? 1.0f : 0.0f) - (keys.IsPressed(Key::DownArrow) ? 1.0f : 0.0f));
        if (const MoveDirection d = DirectionOf(arrows); d != MoveDirection::None) return d;
    }
    // The stick moves the hero too: it navigates only a selection navigation made.
    if (pad && NavigationSelection()) {
        const Vector2 stick = pad->LeftStick();
        // Compares squared lengths: (0.6, 0.2) gives 0.4, at least 0.25, and means Right, while
        // (0.3, 0.3) gives 0.18 and is ignored.
        if (stick.x * stick.x + stick.y * stick.y >= STICK_THRESHOLD * STICK_THRESHOLD) return DirectionOf(stick);
    }
    return MoveDirection::None;
}

// Turns a held direction into single moves. With a delay of 0.5 and 10 actions a second, a hold
// from time 2.0 moves at about 2.0, 2.5 and 2.6. Letting go resets it, so the next press moves at
// once.
MoveDirection EventSystem::RepeatedMove(MoveDirection held) {
    if (held == MoveDirection::None) {
        heldMove_ = MoveDirection::None;
        return MoveDirection::None;
    }
    const float now = Time::UnscaledTime();
    // A change of direction counts as a new press: it moves immediately and starts the delay
    // again.
    if (held != heldMove_) {
        heldMove_ = held;
        nextRepeat_ = now + RepeatDelay;
        return held;
    }
    // A rate of zero or less turns repeats off, which also keeps the division below from dividing
    // by zero.
    if (InputActionsPerSecond <= 0.0f || now < nextRepeat_) return MoveDirection::None;
    nextRepeat_ = now + 1.0f / InputActionsPerSecond;
    return held;
}

// Does at most one action per call, tried in the order Tab, submit, cancel, move.
void EventSystem::ProcessNavigation() {
    InputSystem* input = InputSystem::Current();
    if (!input || selecting_) return;
    GameObject* selected = selected_.Get();
    // A focused input field takes the keys (typing, Enter) itself.
    const InputField* field = selected ? selected->GetComponent<InputField>() : nullptr;
    const bool typing = field && field->IsFocused();
    // Arrows, Enter and Space act only on a selection that navigation made. Tab is not bound by
    // this, so it can start keyboard navigation.
    const bool keyboardArmed = NavigationSelection() && !typing;
    const Keyboard& keys = input->GetKeyboard();
    Gamepad* pad = input->GetGamepad();
    // The held direction is read every frame so that a hold repeats from its first press.
    const MoveDirection move = RepeatedMove(HeldDirection(keyboardArmed));

    if (!typing && keys.WasPressedThisFrame(Key::Tab)) {
        SelectNext(keys.IsPressed(Key::LeftShift) || keys.IsPressed(Key::RightShift));
        return;
    }
    // Submit on a selection that cannot be pressed (none, or behind a dialog) selects the first
    // control instead.
    if ((keyboardArmed && (keys.WasPressedThisFrame(Key::Enter) || keys.WasPressedThisFrame(Key::NumpadEnter) ||
                           keys.WasPressedThisFrame(Key::Space))) ||
        (pad && pad->WasPressedThisFrame(GamepadButton::South))) {
        if (SelectionUsable()) {
            Submit();
        } else {
            SelectFirst();
        }
        return;
    }
    // Needs a selection but not one made by navigation, so Escape also works after a pointer
    // selected the control.
    if (!typing && selected && keys.WasPressedThisFrame(Key::Escape)) {
        Cancel();
        return;
    }
    if (pad && selected && pad->WasPressedThisFrame(GamepadButton::East)) {
        Cancel();
        return;
    }
    // When one of the actions above returned first, this frame's move is dropped, although
    // RepeatedMove has already advanced its timer.
    if (move != MoveDirection::None) Move(move);
}

void EventSystem::Reflect(Reflection<EventSystem>& r) {
    r.Field("PixelDragThreshold", &EventSystem::PixelDragThreshold)
        .Field("RepeatDelay", &EventSystem::RepeatDelay)
        .Field("InputActionsPerSecond", &EventSystem::InputActionsPerSecond);
}

}  // namespace quillon::platform
