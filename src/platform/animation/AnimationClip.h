#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/content/Asset.h"
#include "platform/content/EnumNames.h"

namespace quillon::platform {

template <class T>
class Reflection;

// How a clip behaves past its end when the legacy clip player runs it.
enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };
QUILLON_ENUM_NAMES_DECLARE(WrapMode)

// A call made at a clip time: the named method of the animated object's components. The
// receiver's signature picks which argument it gets.
struct AnimationEvent {
    float Time = 0.0f;  // seconds into the clip
    std::string FunctionName;
    int IntParameter = 0;
    float FloatParameter = 0.0f;
    std::string StringParameter;
};

// Authored motion, reduced to what the game observes: a name, a length, looping and events.
// Content keeps clips in assets/AnimationClips/: {"type": "AnimationClip", "Length": 0.8,
// "Loop": false, "Events": [{"Time": 0.4, "FunctionName": "Peek"}]}.
struct AnimationClip : public Asset {
    QUILLON_ASSET(AnimationClip)

public:
    static constexpr std::string_view CONTENT_FOLDER = "AnimationClips";
    static void Reflect(Reflection<AnimationClip>& r);

    float Length = 1.0f;  // seconds
    bool Loop = false;
    WrapMode Wrap = WrapMode::Default;
    std::vector<AnimationEvent> Events;  // kept in time order (AddEvent and SortEvents see to it)

    static std::shared_ptr<AnimationClip> Create(std::string name, float length, bool loop = false) {
        auto clip = std::make_shared<AnimationClip>();
        clip->SetName(std::move(name));
        clip->Length = length;
        clip->Loop = loop;
        return clip;
    }

    AnimationClip& AddEvent(AnimationEvent e) {
        auto at = std::upper_bound(Events.begin(), Events.end(), e.Time,
                                   [](float t, const AnimationEvent& x) { return t < x.Time; });
        Events.insert(at, std::move(e));
        return *this;
    }
    AnimationClip& AddEvent(float time, std::string functionName) {
        AnimationEvent e;
        e.Time = time;
        e.FunctionName = std::move(functionName);
        return AddEvent(std::move(e));
    }
    void SortEvents() {
        std::stable_sort(Events.begin(), Events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.Time < b.Time; });
    }
    // Content may list events in any order.
    void OnEnable() override { SortEvents(); }
};

}  // namespace quillon::platform
