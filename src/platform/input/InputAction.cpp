/*
 * Turns textual bindings into per-frame action values and listener calls. Bindings stay as text
 * until Resolve parses them into entries_; the methods that change bindings, masks or devices just
 * clear resolved_, and Enable or the next UpdateState does the parsing. In each update Evaluate
 * reads the controls from the input system and keeps the strongest entry, and UpdateState compares
 * the result with the previous one to decide which listeners Fire calls. Maps own actions and
 * assets own maps; both pass enabling down and supply the mask and device list an action falls
 * back to. An action ignores updates until Enable has found a running InputSystem.
 */
#include "platform/input/InputAction.h"
#include "platform/input/InputActionAssetReader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>


#include "platform/loop/Engine.h"
#include "platform/log/Log.h"
#include "platform/log/RunGuarded.h"

namespace quillon::platform {

namespace {

constexpr float PRESS_POINT = 0.5f;
// Lower than the press point (0.375 against 0.5) so that a control hovering around half way
// doesn't press and release over and over: 0.45 keeps a pressed action pressed but doesn't press a
// released one.
constexpr float RELEASE_POINT = PRESS_POINT * 0.75f;

// The casts to unsigned char matter: std::isspace has undefined behaviour for negative char
// values, which non-ASCII bytes can give. Text that is all spaces comes back empty.
std::string Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return std::string(s);
}

// "Name(a=1,b=2)" items separated by commas outside parentheses.
struct Call {
    std::string Name;
    std::vector<std::pair<std::string, std::string>> Params;
    // The first parameter with a matching key wins. Text that std::stof can't read may still be
    // "true" or "false", read as 1 and 0, so "invertX=false" gives 0; anything else gives the
    // fallback, as does a missing key.
    float Get(std::string_view key, float fallback) const {
        for (const auto& [k, v] : Params) {
            if (EqualsNoCase(k, key)) {
                try {
                    return std::stof(v);
                } catch (const std::exception&) {
                    if (EqualsNoCase(v, "true")) return 1.0f;
                    if (EqualsNoCase(v, "false")) return 0.0f;
                    return fallback;
                }
            }
        }
        return fallback;
    }
};

// Splits at commas outside parentheses, then splits each item's parameters:
// "Scale(factor=2),Clamp(min=0,max=1)" gives Scale with one parameter and Clamp with two. A bare
// name such as "2DVector" gives a call without parameters, which is why Resolve can use this for
// composite paths too.
std::vector<Call> ParseCalls(std::string_view text) {
    std::vector<Call> out;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t j = i;
        int depth = 0;
        // The depth keeps the comma in "Clamp(min=0,max=1)" from ending the item. With a
        // parenthesis left open, the item runs to the end of the text.
        while (j < text.size() && (depth > 0 || text[j] != ',')) {
            if (text[j] == '(') ++depth;
            if (text[j] == ')') --depth;
            ++j;
        }
        std::string_view item = text.substr(i, j - i);
        // Steps over the comma. After the last item this is one past the size, which ends the
        // loop.
        i = j + 1;
        Call call;
        const auto open = item.find('(');
        call.Name = Trim(item.substr(0, open));
        if (open != std::string_view::npos) {
            std::string_view params = item.substr(open + 1);
            // Cuts at the last ')', so closing parentheses inside a value are kept; without any,
            // the rest of the item counts as parameters.
            if (const auto close = params.rfind(')'); close != std::string_view::npos) params = params.substr(0, close);
            std::size_t k = 0;
            while (k < params.size()) {
                auto comma = params.find(',', k);
                if (comma == std::string_view::npos) comma = params.size();
                std::string_view kv = params.substr(k, comma - k);
                const auto eq = kv.find('=');
                // A parameter without '=' is dropped, and Get then answers with the fallback for
                // it.
                if (eq != std::string_view::npos) call.Params.emplace_back(Trim(kv.substr(0, eq)), Trim(kv.substr(eq + 1)));
                k = comma + 1;
            }
        }
        // Drops the empty items that doubled or trailing commas leave.
        if (!call.Name.empty()) out.push_back(std::move(call));
    }
    return out;
}

// Keeps the processors in the order of the text, since Process applies them one after another and
// the order changes the result. The defaults given to Get define what a processor without
// parameters does; "where" is used just for the warning.
std::vector<InputAction::Processor> ParseProcessors(std::string_view text, std::string_view where) {
    using P = InputAction::Processor;
    std::vector<P> out;
    for (const Call& c : ParseCalls(text)) {
        P p;
        if (EqualsNoCase(c.Name, "Scale")) {
            p.What = P::Kind::Scale;
            p.A = c.Get("factor", 1.0f);
        } else if (EqualsNoCase(c.Name, "ScaleVector2")) {
            p.What = P::Kind::ScaleVector2;
            p.A = c.Get("x", 1.0f);
            p.B = c.Get("y", 1.0f);
        } else if (EqualsNoCase(c.Name, "Invert")) {
            p.What = P::Kind::Invert;
        } else if (EqualsNoCase(c.Name, "InvertVector2")) {
            p.What = P::Kind::InvertVector2;
            // Both default to 1, so a bare InvertVector2 flips both axes; "invertX=false" leaves x
            // as it is.
            p.A = c.Get("invertX", 1.0f);
            p.B = c.Get("invertY", 1.0f);
        } else if (EqualsNoCase(c.Name, "Clamp")) {
            p.What = P::Kind::Clamp;
            p.A = c.Get("min", 0.0f);
            p.B = c.Get("max", 0.0f);
        } else if (EqualsNoCase(c.Name, "Normalize")) {
            p.What = P::Kind::Normalize;
            p.A = c.Get("min", 0.0f);
            p.B = c.Get("max", 1.0f);
        } else if (EqualsNoCase(c.Name, "NormalizeVector2")) {
            p.What = P::Kind::NormalizeVector2;
        } else if (EqualsNoCase(c.Name, "AxisDeadzone")) {
            p.What = P::Kind::AxisDeadzone;
            p.A = c.Get("min", 0.125f);
            p.B = c.Get("max", 0.925f);
        } else if (EqualsNoCase(c.Name, "StickDeadzone")) {
            p.What = P::Kind::StickDeadzone;
            p.A = c.Get("min", 0.125f);
            p.B = c.Get("max", 0.925f);
        } else {
            Log::Warning("Input: unknown processor \"" + c.Name + "\" on " + std::string(where) + " ignored");
            // Skips the push below, so an unknown processor leaves the value untouched rather than
            // acting as a default Scale.
            continue;
        }
        out.push_back(p);
    }
    return out;
}

float Magnitude(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// Removes the range below min and stretches what lies between min and max over 0 to 1, keeping the
// sign. With min 0.125 and max 0.925, 0.525 gives 0.4 / 0.8 = 0.5, -0.525 gives -0.5, 0.1 gives 0
// and 0.95 gives 1.
float Deadzone(float v, float min, float max) {
    const float a = std::fabs(v);
    if (a < min) return 0.0f;
    if (a > max) return v < 0 ? -1.0f : 1.0f;
    const float range = max - min;
    // The range can be zero here when min equals max and the value lies right on them; it then
    // counts as full instead of dividing by zero.
    const float scaled = range > 0.0f ? (a - min) / range : 1.0f;
    return v < 0 ? -scaled : scaled;
}

// Processors work on the value as a vector; a button or axis value is its x.
Vector2 Process(Vector2 v, const std::vector<InputAction::Processor>& processors) {
    using K = InputAction::Processor::Kind;
    for (const auto& p : processors) {
        switch (p.What) {
            case K::Scale: v *= p.A; break;
            case K::ScaleVector2: v = {v.x * p.A, v.y * p.B}; break;
            case K::Invert: v = -v; break;
            case K::InvertVector2: v = {p.A != 0.0f ? -v.x : v.x, p.B != 0.0f ? -v.y : v.y}; break;
            // std::clamp requires the low bound not to exceed the high one, so a max below min is
            // raised to min, and x then becomes min.
            case K::Clamp: v.x = std::clamp(v.x, p.A, std::max(p.A, p.B)); break;
            // Maps min to 0 and max to 1 without clamping: with min 0 and max 2, 1 gives 0.5 and 3
            // gives 1.5. Equal bounds give 0 rather than a division by zero.
            case K::Normalize: v.x = p.B != p.A ? (v.x - p.A) / (p.B - p.A) : 0.0f; break;
            case K::NormalizeVector2: {
                const float m = Magnitude(v);
                if (m > 0.0f) v /= m;
                break;
            }
            case K::AxisDeadzone: v.x = Deadzone(v.x, p.A, p.B); break;
            case K::StickDeadzone: {
                const float m = Magnitude(v);
                // Applies the deadzone to the length and scales both components alike, so the
                // direction is kept; a deadzone per axis would pull diagonals towards an axis. The
                // check on m avoids dividing by zero for a stick at rest.
                if (m > 0.0f) v *= Deadzone(m, p.A, p.B) / m;
                break;
            }
        }
    }
    return v;
}

// The result is the part's index into the parts array in Evaluate, so these numbers and the
// arithmetic there must change together. -1 marks an unknown name; Resolve makes such a part
// inactive, which keeps it from being used as an index.
int PartRole(int compositeKind, std::string_view name) {
    if (compositeKind == 0) {
        if (EqualsNoCase(name, "up")) return 0;
        if (EqualsNoCase(name, "down")) return 1;
        if (EqualsNoCase(name, "left")) return 2;
        if (EqualsNoCase(name, "right")) return 3;
    } else {
        if (EqualsNoCase(name, "negative")) return 0;
        if (EqualsNoCase(name, "positive")) return 1;
    }
    return -1;
}

}  // namespace

// --- bindings and schemes ---

InputBinding InputBinding::MaskByGroup(std::string group) {
    InputBinding b;
    b.Groups = std::move(group);
    return b;
}

// Walks the ';' separated list, trimming each name, so "Keyboard; Gamepad" contains "gamepad". The
// argument is compared as one single name, not as a list. A binding without groups is in no group,
// so any group mask shuts it out.
bool InputBinding::InGroup(std::string_view group) const {
    std::string_view g = Groups;
    while (!g.empty()) {
        const auto semi = g.find(';');
        if (EqualsNoCase(Trim(g.substr(0, semi)), group)) return true;
        if (semi == std::string_view::npos) break;
        g.remove_prefix(semi + 1);
    }
    return false;
}

// Optional requirements and members of an OR group count here as much as required ones.
bool InputControlScheme::SupportsDevice(const InputDevice& device) const {
    for (const auto& r : DeviceRequirements) {
        if (auto kind = DeviceFromLayout(r.ControlPath); kind && *kind == device.Kind()) return true;
    }
    return false;
}

// IsOR joins a requirement to the one before it. For Keyboard, Mouse (IsOR), Gamepad, the first
// two form a group that needs either of them, and Gamepad is then required by itself. A layout
// that names no known device counts as absent, and a scheme without requirements is satisfied.
bool InputControlScheme::IsSatisfiedBy(const InputSystem& system) const {
    bool ok = true;
    bool orGroupMet = false;
    for (std::size_t i = 0; i < DeviceRequirements.size(); ++i) {
        const auto& r = DeviceRequirements[i];
        const auto kind = DeviceFromLayout(r.ControlPath);
        const bool present = kind && system.DevicePresent(*kind);
        // The first member of an OR group doesn't carry the flag itself, so it is recognised by
        // looking at the next requirement.
        const bool nextIsOr = i + 1 < DeviceRequirements.size() && DeviceRequirements[i + 1].IsOR;
        if (r.IsOR || nextIsOr) {
            orGroupMet = orGroupMet || present;
            // The last member closes the group: its outcome goes into the result and the flag is
            // cleared for a following group.
            if (!nextIsOr) {
                ok = ok && orGroupMet;
                orGroupMet = false;
            }
        } else if (!r.IsOptional) {
            ok = ok && present;
        }
    }
    return ok;
}

// --- actions ---

InputAction::InputAction(std::string name, InputActionType type, std::string binding, std::string interactions,
                         std::string processors, std::string expectedControlType)
    : name_(std::move(name)),
      type_(type),
      interactions_(std::move(interactions)),
      processors_(std::move(processors)),
      expectedControlType_(std::move(expectedControlType)) {
    if (!binding.empty()) AddBinding(std::move(binding));
}

InputAction::~InputAction() {
    // Takes the action off the system's list so that it isn't updated after its end. No Canceled
    // call is made here, even for an action in progress; Disable does that.
    if (system_) system_->Unregister(this);
}

InputAction& InputAction::AddBinding(std::string path, std::string interactions, std::string processors, std::string groups) {
    InputBinding b;
    b.Path = std::move(path);
    b.Interactions = std::move(interactions);
    b.Processors = std::move(processors);
    b.Groups = std::move(groups);
    // Copies the action's name into the binding, which is what FindBinding compares with the
    // Action of a mask.
    b.Action = name_;
    bindings_.push_back(std::move(b));
    // The parsed entries are now out of date. They are rebuilt at the next update or Enable, so
    // several changes in a row cost one Resolve.
    resolved_ = false;
    return *this;
}

// Adds the composite itself; its parts come from With on the returned object, which refers to this
// action and mustn't outlive it.
InputAction::CompositeSyntax InputAction::AddCompositeBinding(std::string composite, std::string interactions,
                                                              std::string processors) {
    InputBinding b;
    // Name has to be copied before the next line moves the text away.
    b.Name = composite;
    b.Path = std::move(composite);
    b.Interactions = std::move(interactions);
    b.Processors = std::move(processors);
    b.Action = name_;
    b.IsComposite = true;
    bindings_.push_back(std::move(b));
    resolved_ = false;
    return CompositeSyntax(*this);
}

InputAction::CompositeSyntax& InputAction::CompositeSyntax::With(std::string part, std::string path, std::string groups,
                                                                 std::string processors) {
    InputBinding b;
    b.Name = std::move(part);
    b.Path = std::move(path);
    b.Groups = std::move(groups);
    b.Processors = std::move(processors);
    b.Action = action_.name_;
    b.IsPartOfComposite = true;
    // Parts go to the end of the list, and Resolve gives each one to the composite just before it.
    // Finish the With chain before adding another binding, or the remaining parts are ignored or
    // join a different composite.
    action_.bindings_.push_back(std::move(b));
    action_.resolved_ = false;
    return *this;
}

void InputAction::SetBindingMask(std::optional<InputBinding> mask) {
    bindingMask_ = std::move(mask);
    resolved_ = false;
}

// The nearest mask wins outright; masks aren't combined. An action's own mask hides its map's, and
// a map's hides the asset's, so selecting a control scheme on the asset doesn't affect an action
// or map with a mask of its own.
const std::optional<InputBinding>& InputAction::EffectiveMask() const {
    if (bindingMask_) return bindingMask_;
    if (map_ && map_->bindingMask_) return map_->bindingMask_;
    if (map_ && map_->asset_) return map_->asset_->bindingMask_;
    return bindingMask_;
}

// Same order of preference as the mask, but an action has no list of its own. No list means all
// devices are allowed, while an empty list allows none.
const std::optional<std::vector<DeviceKind>>& InputAction::EffectiveDevices() const {
    static const std::optional<std::vector<DeviceKind>> none;
    if (map_ && map_->devices_) return map_->devices_;
    if (map_ && map_->asset_) return map_->asset_->devices_;
    return none;
}

// Rebuilds entries_ from bindings_ in order, with one entry for each plain binding or composite
// and the parts stored inside their composite. What can't be understood is logged and left
// inactive, so one bad binding doesn't stop the others.
void InputAction::Resolve() {
    entries_.clear();
    actionProcessors_ = ParseProcessors(processors_, "action " + name_);
    const auto& mask = EffectiveMask();
    const auto& devices = EffectiveDevices();
    auto allowed = [&](const InputBinding& b, const ControlRef& c) {
        // Just the Groups of the mask count here; its other fields serve FindBinding. A mask with
        // empty Groups lets all bindings through.
        if (mask && !mask->Groups.empty() && !b.InGroup(mask->Groups)) return false;
        if (devices) {
            // A generic pointer control counts as the mouse, so a device list with the mouse in it
            // also admits pointer bindings.
            const DeviceKind k = c.Device == DeviceKind::Pointer ? DeviceKind::Mouse : c.Device;
            if (std::find(devices->begin(), devices->end(), k) == devices->end()) return false;
        }
        return true;
    };
    for (const InputBinding& b : bindings_) {
        if (b.IsPartOfComposite) {
            // Parts are valid only straight after their composite or its other parts; with a plain
            // binding in between, the last entry isn't a composite.
            if (entries_.empty() || !entries_.back().Composite) {
                Log::Warning("Input: part \"" + b.Name + "\" of action " + name_ + " follows no composite; ignored");
                continue;
            }
            Entry& comp = entries_.back();
            Part part;
            part.Role = PartRole(comp.CompositeKind, b.Name);
            part.Control = ControlRef::Parse(b.Path);
            if (part.Role < 0) Log::Warning("Input: unknown composite part \"" + b.Name + "\" of action " + name_);
            if (!part.Control.Valid()) Log::Warning("Input: binding path \"" + b.Path + "\" of action " + name_ + " not understood");
            part.Processors = ParseProcessors(b.Processors, "action " + name_);
            // The mask and devices are tested on each part, not on the composite, so one composite
            // can hold parts from several schemes and use those that are allowed.
            part.Active = part.Role >= 0 && part.Control.Valid() && allowed(b, part.Control);
            comp.Parts.push_back(std::move(part));
            continue;
        }
        Entry e;
        e.Processors = ParseProcessors(b.Processors, "action " + name_);
        if (b.IsComposite) {
            e.Composite = true;
            const auto calls = ParseCalls(b.Path);
            const std::string kind = calls.empty() ? std::string() : calls.front().Name;
            if (EqualsNoCase(kind, "2DVector") || EqualsNoCase(kind, "Dpad")) {
                e.CompositeKind = 0;
                // The mode comes from the path itself: "2DVector(mode=2)" gives 2, and without the
                // parameter it is 0.
                e.Mode = static_cast<int>(calls.front().Get("mode", 0.0f));
            } else if (EqualsNoCase(kind, "1DAxis") || EqualsNoCase(kind, "Axis")) {
                e.CompositeKind = 1;
            } else {
                Log::Warning("Input: composite \"" + b.Path + "\" of action " + name_ + " not supported");
                e.Active = false;
            }
        } else {
            e.Control = ControlRef::Parse(b.Path);
            if (!e.Control.Valid()) {
                // An empty path is an unassigned binding: it becomes inactive without a warning.
                if (!b.Path.empty()) Log::Warning("Input: binding path \"" + b.Path + "\" of action " + name_ + " not understood");
                e.Active = false;
            } else {
                e.Active = allowed(b, e.Control);
            }
        }
        entries_.push_back(std::move(e));
    }
    // Runs after the loop because a composite's parts are known only once all bindings have been
    // read. A composite with no usable part becomes inactive.
    for (auto& e : entries_) {
        if (!e.Composite || !e.Active) continue;
        e.Active = std::any_of(e.Parts.begin(), e.Parts.end(), [](const Part& p) { return p.Active; });
    }
    resolved_ = true;
}

// Returns the value of the entry with the greatest length, after that entry's processors and then
// the action's. Changes no state of the action, so Enable can use it to look at the controls
// beforehand.
Vector2 InputAction::Evaluate(const InputSystem& system, bool& isVector) const {
    Vector2 best(0.0f);
    // The fallback for when all entries read zero; otherwise the winning entry decides.
    isVector = expectedControlType_ == "Vector2";
    float bestMagnitude = 0.0f;
    for (const Entry& e : entries_) {
        if (!e.Active) continue;
        Vector2 v(0.0f);
        if (e.Composite) {
            float parts[4] = {0, 0, 0, 0};
            for (const Part& p : e.Parts) {
                if (!p.Active) continue;
                const float x = Process(system.ReadControl(p.Control), p.Processors).x;
                // Several bindings may fill the same role, such as W and the up arrow, and the
                // strongest counts. As parts start at 0, negative readings have no effect.
                parts[p.Role] = std::max(parts[p.Role], x);
            }
            if (e.CompositeKind == 0) {
                if (e.Mode != 2) {
                    // The digital modes turn each part into fully on or off at the press point;
                    // mode 2 keeps the analog strength.
                    for (float& x : parts) x = x >= PRESS_POINT ? 1.0f : 0.0f;
                }
                // Opposite parts cancel out. Up and right together give (1, 1), which mode 0 then
                // shortens to about (0.71, 0.71) so that diagonals aren't stronger than straight
                // directions; mode 1 leaves (1, 1).
                v = {parts[3] - parts[2], parts[0] - parts[1]};
                if (e.Mode == 0) {
                    const float m = Magnitude(v);
                    if (m > 0.0f) v /= m;
                }
            } else {
                v = {parts[1] - parts[0], 0.0f};
            }
        } else {
            v = system.ReadControl(e.Control);
        }
        v = Process(v, e.Processors);
        const float m = Magnitude(v);
        // Strictly greater, so on a tie the binding added first wins, and entries that read zero
        // never replace the starting value.
        if (m > bestMagnitude) {
            best = v;
            bestMagnitude = m;
            isVector = (e.Composite && e.CompositeKind == 0) || (!e.Composite && e.Control.ValueKind == ControlRef::Kind::Vector2);
        }
    }
    return Process(best, actionProcessors_);
}

// Does nothing when already enabled. Without a running system the action stays disabled, so Enable
// can be called again later.
void InputAction::Enable() {
    if (enabled_) return;
    system_ = InputSystem::Current();
    if (!system_) {
        Log::Error("Input action " + name_ + " enabled without a running engine");
        return;
    }
    enabled_ = true;
    if (!resolved_) Resolve();
    phase_ = InputActionPhase::Waiting;
    pressed_ = false;
    value_ = Vector2(0.0f);
    // Without an initial state check, a control already held when the action is enabled has to be
    // let go before it counts.
    const bool check = type_ == InputActionType::Value || initialStateCheck_;
    bool isVector = false;
    // Uses the release point, as UpdateState does to end the wait: a button held at 0.4 has to
    // drop below 0.375 first. Value actions never wait, so a stick already tilted counts from the
    // first update.
    waitForRelease_ = !check && Magnitude(Evaluate(*system_, isVector)) >= RELEASE_POINT;
    // Registered last, once the state that UpdateState relies on has been reset.
    system_->Register(this);
}

void InputAction::Disable() {
    if (!enabled_) return;
    // Cleared before the listener runs, so that a Disable call from inside it returns at once.
    enabled_ = false;
    // Ends an action in progress with a Canceled call while value_ still holds the last value,
    // which the listener can therefore read. If the listener destroyed the action, no member may
    // be touched afterwards.
    if (IsInProgress() && !Fire(Canceled, InputActionPhase::Canceled)) return;
    phase_ = InputActionPhase::Disabled;
    pressed_ = false;
    value_ = Vector2(0.0f);
    if (system_) system_->Unregister(this);
    system_ = nullptr;
}

bool InputAction::Fire(Listener& listener, InputActionPhase phase) {
    // Set before the listener is called, so that the listener sees the new phase and a Disable
    // made inside it isn't overwritten afterwards.
    phase_ = phase;
    CallbackContext ctx;
    ctx.Action = this;
    ctx.Phase = phase;
    ctx.Time = system_ ? system_->Now() : 0.0;
    ctx.StartTime = startTime_;
    // Held in a local variable because the members may be gone once the listener returns; life_
    // expires along with the action. Callers must return at once when the result is false.
    const std::weak_ptr<const bool> alive = life_;
    // The listener may destroy this action: its name is read only while it is alive.
    RunGuarded([&] { return "Input action " + (alive.expired() ? std::string("(destroyed)") : name_) + " listener failed"; },
               [&] { listener.Invoke(ctx); });
    return !alive.expired();
}

// Reads the new value first, then works out the press state, and calls listeners last, so that
// they see this frame's value and press state. An action destroyed or disabled by a listener stops
// there.
void InputAction::UpdateState(InputSystem& system) {
    if (!enabled_) return;
    if (!resolved_) Resolve();
    const std::int64_t frame = Engine::Current() ? Engine::Current()->GetTimeState().FrameCount : 0;
    const Vector2 previous = value_;
    value_ = Evaluate(system, valueIsVector_);
    const float actuation = Magnitude(value_);
    if (waitForRelease_) {
        if (actuation < RELEASE_POINT) waitForRelease_ = false;
        // While waiting, the action reads as 0 and fires nothing. The update that sees the release
        // returns as well, so a press can count from the next one.
        value_ = Vector2(0.0f);
        return;
    }
    const bool wasPressed = pressed_;
    // Each direction has its own threshold: from 0 to 0.45 stays released, 0.5 presses, back to
    // 0.4 stays pressed and 0.37 releases.
    pressed_ = wasPressed ? actuation >= RELEASE_POINT : actuation >= PRESS_POINT;
    if (pressed_ && !wasPressed) pressedFrame_ = frame;
    if (!pressed_ && wasPressed) releasedFrame_ = frame;

    switch (type_) {
        case InputActionType::Button:
            if (pressed_ && !wasPressed) {
                startTime_ = system.Now();
                // The Started listener may disable the action without destroying it; Performed
                // must not follow then.
                if (!Fire(Started, InputActionPhase::Started) || !enabled_) return;
                performedFrame_ = frame;
                if (!Fire(Performed, InputActionPhase::Performed)) return;
            } else if (!pressed_ && wasPressed) {
                if (!Fire(Canceled, InputActionPhase::Canceled)) return;
                // Only while enabled: if the Canceled listener disabled the action, its phase has
                // to stay Disabled.
                if (enabled_) phase_ = InputActionPhase::Waiting;
            }
            break;
        case InputActionType::Value: {
            // Any value other than zero counts, not the press point: a stick at 0.2 starts the
            // action although IsPressed is still false.
            const bool active = actuation > 0.0f;
            if (active && phase_ == InputActionPhase::Waiting) {
                startTime_ = system.Now();
                if (!Fire(Started, InputActionPhase::Started) || !enabled_) return;
                performedFrame_ = frame;
                if (!Fire(Performed, InputActionPhase::Performed)) return;
            } else if (active && value_ != previous) {
                performedFrame_ = frame;
                if (!Fire(Performed, InputActionPhase::Performed)) return;
            } else if (!active && IsInProgress()) {
                if (!Fire(Canceled, InputActionPhase::Canceled)) return;
                if (enabled_) phase_ = InputActionPhase::Waiting;
            }
            break;
        }
        case InputActionType::PassThrough:
            // Has no Started or Canceled here, and a return to zero performs like any other
            // change. The phase stays Performed afterwards, so a later Disable still calls
            // Canceled.
            if (value_ != previous) {
                performedFrame_ = frame;
                if (!Fire(Performed, InputActionPhase::Performed)) return;
            }
            break;
    }
}

namespace {
// Without an engine the answer is -2, which matches neither the initial -1 of the frame fields nor
// a counted frame, so the "this frame" questions answer false.
std::int64_t CurrentFrame() { return Engine::Current() ? Engine::Current()->GetTimeState().FrameCount : -2; }
}  // namespace

bool InputAction::WasPerformedThisFrame() const { return enabled_ && performedFrame_ == CurrentFrame(); }
bool InputAction::WasPressedThisFrame() const { return enabled_ && pressedFrame_ == CurrentFrame(); }
bool InputAction::WasReleasedThisFrame() const { return enabled_ && releasedFrame_ == CurrentFrame(); }

template <>
float InputAction::ReadValue<float>() const {
    // A vector gives its length and so is never negative, while a single axis keeps its sign:
    // (-0.6, 0.8) reads 1, an axis at -0.6 reads -0.6.
    return valueIsVector_ ? Magnitude(value_) : value_.x;
}
template <>
Vector2 InputAction::ReadValue<Vector2>() const {
    return value_;
}
template <>
int InputAction::ReadValue<int>() const {
    // Rounds halves away from zero: 0.5 gives 1 and -0.5 gives -1.
    return static_cast<int>(std::lround(ReadValue<float>()));
}
template <>
bool InputAction::ReadValue<bool>() const {
    // Follows the press and release points rather than testing for zero, so a value of 0.3 that
    // was never pressed reads false.
    return pressed_;
}

// --- maps ---

InputActionMap::InputActionMap(std::string name) : name_(std::move(name)) {}
InputActionMap::~InputActionMap() = default;

InputAction& InputActionMap::AddAction(std::string name, InputActionType type, std::string binding, std::string interactions,
                                       std::string processors, std::string expectedControlType) {
    auto action = std::make_unique<InputAction>(std::move(name), type, std::move(binding), std::move(interactions),
                                                std::move(processors), std::move(expectedControlType));
    // Set after construction, which is early enough because the map's mask and devices are looked
    // up in Resolve, not when bindings are added.
    action->map_ = this;
    actions_.push_back(std::move(action));
    // The action lives on the heap, so this reference stays valid when actions_ grows; it ends
    // with the map, which owns the action.
    return *actions_.back();
}

InputAction* InputActionMap::FindAction(std::string_view nameOrId, bool throwIfNotFound) const {
    for (const auto& a : actions_) {
        // Names ignore case and the first match wins; ids must match exactly. The check for an
        // empty id keeps an empty search text from finding actions that have none.
        if (EqualsNoCase(a->name_, nameOrId) || (!a->id_.empty() && a->id_ == nameOrId)) return a.get();
    }
    if (throwIfNotFound) throw std::invalid_argument("No action '" + std::string(nameOrId) + "' in input map '" + name_ + "'");
    return nullptr;
}

std::vector<InputAction*> InputActionMap::Actions() const {
    std::vector<InputAction*> out;
    for (const auto& a : actions_) out.push_back(a.get());
    return out;
}

std::vector<InputBinding> InputActionMap::Bindings() const {
    std::vector<InputBinding> out;
    for (const auto& a : actions_) out.insert(out.end(), a->bindings_.begin(), a->bindings_.end());
    return out;
}

bool InputActionMap::Contains(const InputAction* action) const {
    return std::any_of(actions_.begin(), actions_.end(), [action](const auto& a) { return a.get() == action; });
}

void InputActionMap::Enable() {
    for (auto& a : actions_) a->Enable();
}
void InputActionMap::Disable() {
    for (auto& a : actions_) a->Disable();
}
bool InputActionMap::Enabled() const {
    return std::any_of(actions_.begin(), actions_.end(), [](const auto& a) { return a->Enabled(); });
}

void InputActionMap::BindingsChanged() {
    for (auto& a : actions_) a->MarkBindingsChanged();
}
// Takes effect when each action next resolves its bindings, at its next update or Enable, not at
// once.
void InputActionMap::SetBindingMask(std::optional<InputBinding> mask) {
    bindingMask_ = std::move(mask);
    BindingsChanged();
}
void InputActionMap::SetDevices(std::optional<std::vector<DeviceKind>> devices) {
    devices_ = std::move(devices);
    BindingsChanged();
}

// --- assets ---

InputActionAsset::InputActionAsset(std::string name) : name_(std::move(name)) {}
InputActionAsset::~InputActionAsset() = default;

InputActionMap& InputActionAsset::AddActionMap(std::string name) {
    auto map = std::make_unique<InputActionMap>(std::move(name));
    map->asset_ = this;
    maps_.push_back(std::move(map));
    return *maps_.back();
}

InputActionMap* InputActionAsset::FindActionMap(std::string_view nameOrId, bool throwIfNotFound) const {
    for (const auto& m : maps_) {
        if (EqualsNoCase(m->name_, nameOrId) || (!m->id_.empty() && m->id_ == nameOrId)) return m.get();
    }
    if (throwIfNotFound) throw std::invalid_argument("No input map '" + std::string(nameOrId) + "' in '" + name_ + "'");
    return nullptr;
}

InputAction* InputActionAsset::FindAction(std::string_view nameOrPath, bool throwIfNotFound) const {
    // Splits at the first slash, so "UI/Nav/Up" looks for "Nav/Up" in the map "UI". With a slash
    // there is no search through the other maps.
    if (const auto slash = nameOrPath.find('/'); slash != std::string_view::npos) {
        if (InputActionMap* m = FindActionMap(nameOrPath.substr(0, slash))) {
            if (InputAction* a = m->FindAction(nameOrPath.substr(slash + 1))) return a;
        }
    } else {
        for (const auto& m : maps_) {
            if (InputAction* a = m->FindAction(nameOrPath)) return a;
        }
    }
    if (throwIfNotFound) throw std::invalid_argument("No input action '" + std::string(nameOrPath) + "' in '" + name_ + "'");
    return nullptr;
}

std::vector<InputAction*> InputActionAsset::Actions() const {
    std::vector<InputAction*> out;
    for (const auto& m : maps_) {
        for (const auto& a : m->actions_) out.push_back(a.get());
    }
    return out;
}

std::vector<InputBinding> InputActionAsset::Bindings() const {
    std::vector<InputBinding> out;
    for (const auto& m : maps_) {
        auto b = m->Bindings();
        out.insert(out.end(), b.begin(), b.end());
    }
    return out;
}

bool InputActionAsset::Contains(const InputAction* action) const {
    return std::any_of(maps_.begin(), maps_.end(), [action](const auto& m) { return m->Contains(action); });
}

// Empty fields of the mask match anything, so an empty mask finds the first binding. Composites
// and parts are counted too: if the first action has three bindings and the match is the second
// action's first, the index is 3. The loops must keep the order of Bindings(), or the index no
// longer fits that list.
int InputActionAsset::FindBinding(const InputBinding& mask, InputAction*& action) const {
    action = nullptr;
    int index = 0;
    for (const auto& m : maps_) {
        for (const auto& a : m->actions_) {
            for (const auto& b : a->bindings_) {
                bool match = true;
                if (!mask.Groups.empty() && !b.InGroup(mask.Groups)) match = false;
                if (!mask.Path.empty() && !EqualsNoCase(mask.Path, b.Path)) match = false;
                if (!mask.Name.empty() && !EqualsNoCase(mask.Name, b.Name)) match = false;
                if (!mask.Action.empty() && !EqualsNoCase(mask.Action, b.Action)) match = false;
                if (!mask.Id.empty() && mask.Id != b.Id) match = false;
                if (match) {
                    action = a.get();
                    return index;
                }
                ++index;
            }
        }
    }
    return -1;
}

void InputActionAsset::Enable() {
    for (auto& m : maps_) m->Enable();
}
void InputActionAsset::Disable() {
    for (auto& m : maps_) m->Disable();
}
bool InputActionAsset::Enabled() const {
    return std::any_of(maps_.begin(), maps_.end(), [](const auto& m) { return m->Enabled(); });
}

int InputActionAsset::FindControlSchemeIndex(std::string_view name) const {
    for (std::size_t i = 0; i < schemes_.size(); ++i) {
        if (EqualsNoCase(schemes_[i].Name, name)) return static_cast<int>(i);
    }
    return -1;
}

// An unknown name changes nothing. Otherwise both the mask and the device list are replaced before
// the actions are marked, so no action resolves with one new and one old. If none of the scheme's
// layouts is recognised, the list is empty and lets no control through.
bool InputActionAsset::SelectControlScheme(std::string_view name) {
    const int i = FindControlSchemeIndex(name);
    if (i < 0) {
        Log::Warning("Input: no control scheme '" + std::string(name) + "' in '" + name_ + "'");
        return false;
    }
    const auto& s = schemes_[static_cast<std::size_t>(i)];
    std::vector<DeviceKind> devices;
    for (const auto& r : s.DeviceRequirements) {
        if (auto k = DeviceFromLayout(r.ControlPath)) devices.push_back(*k);
    }
    bindingMask_ = InputBinding::MaskByGroup(s.BindingGroup);
    devices_ = std::move(devices);
    BindingsChanged();
    return true;
}

void InputActionAsset::BindingsChanged() {
    for (auto& m : maps_) m->BindingsChanged();
}
void InputActionAsset::SetBindingMask(std::optional<InputBinding> mask) {
    bindingMask_ = std::move(mask);
    BindingsChanged();
}
void InputActionAsset::SetDevices(std::optional<std::vector<DeviceKind>> devices) {
    devices_ = std::move(devices);
    BindingsChanged();
}

std::unique_ptr<InputActionAsset> InputActionAsset::FromJson(std::string_view source, std::string* why) {
    return InputActionAssetReader::Read(source, why);
}

}  // namespace quillon::platform
