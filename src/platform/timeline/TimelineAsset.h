#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/Asset.h"

namespace quillon::platform {

template <class T>
class Reflection;

// A named point in time on a timeline (a signal); the director notifies its receivers of it.
struct Marker {
    double Time = 0.0;
    std::string Name;
};

enum class TimelineTrackKind { Activation, Animation, Audio };

// A track of a timeline: what it drives ("Cover" shown, an animation, a sound) from Start to
// End. The director does not evaluate tracks; they are kept for the front end and for tools.
struct TimelineTrack {
    std::string Name;
    TimelineTrackKind Kind = TimelineTrackKind::Activation;
    double Start = 0.0;
    double End = 0.0;
};

// An authored timeline reduced to its length, its marker track and its other tracks. Content
// keeps timelines in assets/Timelines/: {"type": "TimelineAsset", "Duration": 1.5,
// "Markers": [{"Time": 0.5, "Name": "Covered"}], "Tracks": [{"Name": "Cover", "End": 1.5}]}.
struct TimelineAsset : public Asset {
    QUILLON_ASSET(TimelineAsset)

public:
    static constexpr std::string_view CONTENT_FOLDER = "Timelines";
    static void Reflect(Reflection<TimelineAsset>& r);

    double Duration = 0.0;
    std::vector<Marker> Markers;  // the marker track, in authored order
    std::vector<TimelineTrack> Tracks;

    static std::shared_ptr<TimelineAsset> Create(std::string name, double duration,
                                                 std::vector<Marker> markers = {}) {
        auto t = std::make_shared<TimelineAsset>();
        t->SetName(std::move(name));
        t->Duration = duration;
        t->Markers = std::move(markers);
        return t;
    }
    const std::vector<Marker>& GetMarkers() const { return Markers; }
};

}  // namespace quillon::platform
