#pragma once

#include <string>
#include <vector>

#include "timeline/region_kind.h"

namespace CL {
class SongLog;
}
namespace TL {
class Timeline;
}
namespace cmn {
class VeskEvent;
}

namespace vesk::qt {

enum class TimelineLane { Key, Tempo, Meter, Markers, Edits, Effects };

enum class TimelineItemShape { Region, Caesura, Marker, Glyph };

// The controller's item lists; keys, tempos and meters carry no event.
enum class TimelineItemList { Regions, Caesuras, Markers, Keys, Tempos, Meters, OscCues };

// One item of the timeline as it is to be built. Position and width in whole timeline units.
struct TimelineItemSpec {
    TimelineItemShape shape;
    TimelineLane lane;
    TimelineItemList list;
    RegionKind regionKind = RegionKind::Cut; // regions only
    std::string label;                       // markers only
    unsigned position = 0;
    unsigned width = 0; // regions only
    bool editable = false;
    const cmn::VeskEvent* event = nullptr;
};

// Whether two planned items are drawn alike: the same shape, place, width, colour, label and
// editability, whatever their events.
bool LookTheSame(const TimelineItemSpec& a, const TimelineItemSpec& b);

// Every item of a song in build order: the song log's skips, vamps, cuts, repeats, caesuras and
// markers, the timeline's keys, the transpositions, the timeline's tempos and meters, the click
// changes, tempo scales and OSC cues. Edits are editable while editing is enabled; keys, tempos
// and meters never are. The events point into `songLog`.
std::vector<TimelineItemSpec> PlanTimelineItems(const CL::SongLog& songLog, const TL::Timeline& timeline,
                                                bool editingEnabled);

} // namespace vesk::qt
