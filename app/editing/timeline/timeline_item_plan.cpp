/*
 * Turns a song log and its timeline into one flat list of item specs, and tells whether two specs
 * draw alike. PlanTimelineItems passes one collection after another to a PlanBuilder, which
 * appends a spec per element, so the order of the calls is the order of the list. Ticks become
 * whole units here, independent of the view scale. Specs of edits point at the log's own events,
 * so a plan must not be read through those pointers once the log has changed.
 */
#include "timeline/timeline_item_plan.h"

#include <iomanip>
#include <sstream>

#include "timeline/timeline_units.h"
#include "vesk_core/song_log.h"
#include "vesk_core/timeline.h"

namespace vesk::qt {

namespace {

constexpr int kClocksPerBeat = 24;

// Two decimals are kept even for round values: 92.5 reads " 92.50".
std::string TempoLabel(const TL::Tempo& tempo)
{
    std::ostringstream text;
    text << ' ' << std::fixed << std::setprecision(2) << tempo.bpm(kClocksPerBeat);
    return text.str();
}

std::string MeterLabel(const TL::Meter& meter)
{
    return ' ' + std::to_string(meter.numerator) + '/' + std::to_string(meter.denominator);
}

class PlanBuilder {
public:
    explicit PlanBuilder(bool editingEnabled)
        : editingEnabled_(editingEnabled)
    {
    }

    template <class Events>
    void AddRegions(const Events& events, TimelineLane lane, RegionKind kind)
    {
        for (const cmn::VeskEvent& event : events) {
            TimelineItemSpec spec =
                EditSpec(TimelineItemShape::Region, lane, TimelineItemList::Regions, event);
            spec.regionKind = kind;
            // Start and length are truncated separately, so the drawn end can fall short of the
            // unit of the end tick: start 40 and length 60 give position 1 and width 2, ending at
            // 3, while tick 100 is unit 4. A length under 25 ticks gives width 0.
            spec.width = timeline_units::UnitOfTick(event.GetLengthTicks());
            items_.push_back(spec);
        }
    }

    template <class Events>
    void AddEditPoints(const Events& events, TimelineItemShape shape, TimelineLane lane,
                       TimelineItemList list)
    {
        for (const cmn::VeskEvent& event : events) {
            TimelineItemSpec spec = EditSpec(shape, lane, list, event);
            if (shape == TimelineItemShape::Marker)
                spec.label = ' ' + event.value();
            items_.push_back(spec);
        }
    }

    // These specs keep the defaults of no event and not editable, which marks them as display
    // only.
    template <class Elements, class Label>
    void AddLabels(const Elements& elements, TimelineLane lane, TimelineItemList list, Label label)
    {
        for (const auto& element : elements) {
            TimelineItemSpec spec{TimelineItemShape::Marker, lane, list};
            spec.label = label(element);
            spec.position = timeline_units::UnitOfTick(element.tick);
            items_.push_back(spec);
        }
    }

    // Empties the builder's list into the result, so it comes last, after every Add call.
    std::vector<TimelineItemSpec> Take() { return std::move(items_); }

private:
    TimelineItemSpec EditSpec(TimelineItemShape shape, TimelineLane lane, TimelineItemList list,
                              const cmn::VeskEvent& event) const
    {
        TimelineItemSpec spec{shape, lane, list};
        spec.position = timeline_units::UnitOfTick(event.abs_time());
        spec.editable = editingEnabled_;
        // Takes the address of the element itself, which is why the callers loop by reference; a
        // copy in the loop would leave this dangling.
        spec.event = &event;
        return spec;
    }

    bool editingEnabled_;
    std::vector<TimelineItemSpec> items_;
};

} // namespace

// Positions compare in whole units, so an edit moved from tick 100 to 110 still looks the same,
// both being unit 4. A new spec field that affects drawing has to be compared here too, or a
// rebuild would keep an outdated item.
bool LookTheSame(const TimelineItemSpec& a, const TimelineItemSpec& b)
{
    return a.shape == b.shape && a.lane == b.lane && a.list == b.list && a.regionKind == b.regionKind &&
           a.label == b.label && a.position == b.position && a.width == b.width && a.editable == b.editable;
}

std::vector<TimelineItemSpec> PlanTimelineItems(const CL::SongLog& songLog, const TL::Timeline& timeline,
                                                bool editingEnabled)
{
    using Lane = TimelineLane;
    using List = TimelineItemList;
    PlanBuilder plan(editingEnabled);
    // Order matters within a lane: the controller draws a region or caesura above the earlier ones
    // it overlaps.
    plan.AddRegions(songLog.GetFermatas(), Lane::Edits, RegionKind::Skip);
    plan.AddRegions(songLog.GetVamps(), Lane::Edits, RegionKind::Vamp);
    plan.AddRegions(songLog.GetCuts(), Lane::Edits, RegionKind::Cut);
    plan.AddRegions(songLog.GetRepeats(), Lane::Edits, RegionKind::Repeat);
    plan.AddEditPoints(songLog.GetDisplayCaesurasRef(), TimelineItemShape::Caesura, Lane::Edits,
                       List::Caesuras);
    plan.AddEditPoints(songLog.GetMarkers(), TimelineItemShape::Marker, Lane::Markers, List::Markers);
    plan.AddLabels(timeline.GetKeys(), Lane::Key, List::Keys,
                   [](const TL::Key& key) { return ' ' + Keys::keyNameFromSig(key.signature, key.mode); });
    plan.AddRegions(songLog.GetTranspositions(), Lane::Key, RegionKind::Transposition);
    plan.AddLabels(timeline.GetTempos(), Lane::Tempo, List::Tempos, TempoLabel);
    plan.AddLabels(timeline.GetMeters(), Lane::Meter, List::Meters, MeterLabel);
    plan.AddRegions(songLog.GetClicks(), Lane::Meter, RegionKind::ClickChange);
    plan.AddRegions(songLog.GetTempoScales(), Lane::Tempo, RegionKind::TempoScale);
    plan.AddEditPoints(songLog.GetOscs(), TimelineItemShape::Glyph, Lane::Effects, List::OscCues);
    return plan.Take();
}

} // namespace vesk::qt
