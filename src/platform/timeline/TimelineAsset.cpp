/*
 * Binds the timeline's length, markers and tracks to reflection by name; these names are the keys
 * content uses, so renaming one affects the authored files.
 */
#include "platform/timeline/TimelineAsset.h"

#include "platform/content/Reflection.h"

namespace quillon::platform {

QUILLON_ENUM_NAMES(TimelineTrackKind, Activation, Animation, Audio)
QUILLON_FIELDS_OF(Marker, Time, Name)
QUILLON_FIELDS_OF(TimelineTrack, Name, Kind, Start, End)

void TimelineAsset::Reflect(Reflection<TimelineAsset>& r) {
    r.Field("Duration", &TimelineAsset::Duration)
        .Field("Markers", &TimelineAsset::Markers)
        .Field("Tracks", &TimelineAsset::Tracks);
}

}  // namespace quillon::platform
