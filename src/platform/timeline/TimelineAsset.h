#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/content/ContentFields.h"

namespace quillon::platform {

// A named point in time on a timeline (a signal); the director notifies its receivers of it.
struct Marker {
    double Time = 0.0;
    std::string Name;
};

// An authored timeline reduced to its length and its marker track. Tracks of animation, audio
// and activation are not modelled.
struct TimelineAsset {
    std::string Name;
    double Duration = 0.0;
    std::vector<Marker> Markers;  // the marker track, in authored order

    static std::shared_ptr<TimelineAsset> Create(std::string name, double duration,
                                                 std::vector<Marker> markers = {}) {
        auto t = std::make_shared<TimelineAsset>();
        t->Name = std::move(name);
        t->Duration = duration;
        t->Markers = std::move(markers);
        return t;
    }
    const std::vector<Marker>& GetMarkers() const { return Markers; }
};
QUILLON_FIELDS_OF(Marker, Time, Name)
QUILLON_FIELDS_OF(TimelineAsset, Name, Duration, Markers)

}  // namespace quillon::platform
