#pragma once

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "platform/object/Component.h"
#include "platform/animation/AnimationClip.h"

namespace quillon::platform {

class GameObject;

// The table of methods that animation events may call, by name, per component type:
//   AnimationEvents::Register<Relay>("Peek", &Relay::Peek);
// A method takes nothing, an int, a float or a string (the event's matching argument). A type
// inherits the entries of the base types it was registered under.
class AnimationEvents {
public:
    template <class T>
    static void Register(std::string name, void (T::*method)()) {
        Add<T>(std::move(name), [method](T& t, const AnimationEvent&) { (t.*method)(); });
    }
    template <class T>
    static void Register(std::string name, void (T::*method)(int)) {
        Add<T>(std::move(name), [method](T& t, const AnimationEvent& e) { (t.*method)(e.IntParameter); });
    }
    template <class T>
    static void Register(std::string name, void (T::*method)(float)) {
        Add<T>(std::move(name), [method](T& t, const AnimationEvent& e) { (t.*method)(e.FloatParameter); });
    }
    template <class T>
    static void Register(std::string name, void (T::*method)(std::string)) {
        Add<T>(std::move(name), [method](T& t, const AnimationEvent& e) { (t.*method)(e.StringParameter); });
    }
    template <class T>
    static void Register(std::string name, void (T::*method)(const std::string&)) {
        Add<T>(std::move(name), [method](T& t, const AnimationEvent& e) { (t.*method)(e.StringParameter); });
    }

    // Calls the event's method on every component of `target` that has it, in component order.
    // A receiver that throws is logged at exception level and the others still run. Returns the
    // number of receivers called.
    static int Send(GameObject& target, const AnimationEvent& e);
    static bool HasReceiver(const GameObject& target, std::string_view functionName);

    // Send, with the missing-receiver warning logged once per clip and event name in `warned`.
    static void Deliver(GameObject& target, const AnimationClip& clip, const AnimationEvent& e,
                        std::set<std::string>& warned);

private:
    using Invoker = std::function<bool(Component&, const AnimationEvent&)>;
    using Matcher = bool (*)(const Component&);
    static void AddInvoker(std::string name, std::type_index type, Matcher matches, Invoker invoker);

    template <class T, class F>
    static void Add(std::string name, F call) {
        static_assert(std::is_base_of_v<Component, T>, "animation event receivers are components");
        AddInvoker(
            std::move(name), std::type_index(typeid(T)),
            [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; },
            [call](Component& c, const AnimationEvent& e) {
            T* t = dynamic_cast<T*>(&c);
            if (!t) return false;
            call(*t, e);
            return true;
        });
    }
};

// Fires the events of `clip` whose times lie in the stretch of clip time from `from` to `to`
// (seconds, unwrapped: a looping clip repeats every Length). The start is included when
// `includeStart` (a state just entered). Stops early when `keepGoing()` turns false after an event.
template <class KeepGoing>
void FireClipEvents(GameObject& target, const AnimationClip& clip, double from, double to, bool includeStart,
                    bool loop, std::set<std::string>& warned, KeepGoing&& keepGoing) {
    // The most cycles of a looping clip worked through in one step (a huge step or a tiny clip).
    constexpr long long MAX_CYCLES_PER_STEP = 64;
    if (clip.Events.empty() || to < from) return;
    const double length = clip.Length;
    auto inRange = [&](double at) { return (includeStart ? at >= from : at > from) && at <= to; };
    auto fire = [&](const AnimationEvent& e) {
        AnimationEvents::Deliver(target, clip, e, warned);
        return keepGoing();
    };
    if (!loop || length <= 0.0) {
        for (std::size_t i = 0; i < clip.Events.size(); ++i) {
            if (inRange(clip.Events[i].Time) && !fire(clip.Events[i])) return;
        }
        return;
    }
    // Cycle numbers past 2^53 have lost all sub-cycle precision (and would not fit the cast).
    constexpr double MAX_CYCLE = 9007199254740992.0;
    const double lastCycle = std::floor(to / length);
    if (!(std::fabs(lastCycle) < MAX_CYCLE) || !(std::fabs(from / length) < MAX_CYCLE)) return;
    auto first = static_cast<long long>(std::floor(from / length));
    const auto last = static_cast<long long>(lastCycle);
    if (last - first > MAX_CYCLES_PER_STEP) first = last - MAX_CYCLES_PER_STEP;
    for (long long cycle = first; cycle <= last; ++cycle) {
        const double base = static_cast<double>(cycle) * length;
        for (std::size_t i = 0; i < clip.Events.size(); ++i) {
            if (inRange(base + clip.Events[i].Time) && !fire(clip.Events[i])) return;
        }
    }
}

}  // namespace quillon::platform
