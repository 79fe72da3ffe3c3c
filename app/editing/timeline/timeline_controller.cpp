/*
 * Shows the edited song as QML items, made only near the view. BuildItems plans an entry for each
 * thing to show and takes over matching items of the previous plan; CreateItemsInStretch then
 * makes, reuses or hides items for the current stretch. Scrolling, zooming and selecting in a list
 * run that last step again. Clicks and drags go the other way, as a seek of the player or as
 * signals carrying ticks. Lengths come in ticks, in units at scale 1.0 and in pixels, which are
 * units times viewScale_.
 */
#include "timeline/timeline_controller.h"

#include <QQuickItem>

#include <algorithm>
#include <map>

#include "bars_beats_event_sequence.h"
#include "lists/event_info_item.h"
#include "lists/marker_info_item.h"
#include "marker_list_selection.h"
#include "model/edit_model.h"
#include "show/show_manager.h"
#include "timeline/bars_beats_view_controller.h"
#include "timeline/column_choice.h"
#include "timeline/label_thinning.h"
#include "timeline/playhead_names.h"
#include "timeline/stacking_levels.h"
#include "timeline/time_line_caesura_controller.h"
#include "timeline/time_line_glyph_controller.h"
#include "timeline/time_line_marker_controller.h"
#include "timeline/time_line_names.h"
#include "timeline/time_region_controller.h"
#include "timeline/timeline_units.h"
#include "timeline/unit_stretch.h"
#include "timeline/vesk_event_item_names.h"
#include "vesk_core/callback_dispatcher.h"
#include "vesk_core/notify_names.h"

namespace vesk::qt {

using namespace TimeLineNames;

namespace {

constexpr const char* kErrorTitle = "Timeline Error";
constexpr const char* kOscGlyph = "qrc:/images/lan.svg";
// A caesura's symbol is this many pixels wide whatever the scale.
constexpr int64_t kCaesuraWidth = 11;

// Gives null for a null object and for a property that holds no item, so Connect_ can look up the
// lanes even without a timeline.
QQuickItem* ItemProperty(QObject* object, const char* name)
{
    return object ? qvariant_cast<QQuickItem*>(object->property(name)) : nullptr;
}

// Items of one lane and shape may stand for each other on a pixel column; others may not.
int ColumnKind(const TimelineItemSpec& spec)
{
    // The shape takes the low eight bits and the lane those above, so lane 2 with shape 1 gives
    // 513. Pairs stay distinct as long as shape values are below 256.
    return static_cast<int>(spec.lane) << 8 | static_cast<int>(spec.shape);
}

bool IsStacked(TimelineItemShape shape)
{
    return shape == TimelineItemShape::Region || shape == TimelineItemShape::Caesura;
}

// Only a region's kind changes how it looks: the kind of other shapes is left out.
std::tuple<TimelineItemShape, TimelineLane, RegionKind> SpareKindOf(const TimelineItemSpec& spec)
{
    // With the kind in the key, a reused region mostly has the right colour already. Other shapes
    // all carry Cut as a filler, so that one lane and shape share one pool.
    return {spec.shape, spec.lane,
            spec.shape == TimelineItemShape::Region ? spec.regionKind : RegionKind::Cut};
}

bool IsEditList(TimelineItemList list)
{
    // Song markers count as edits here: they too can be selected, double-clicked and dragged.
    return list != TimelineItemList::Keys && list != TimelineItemList::Tempos &&
           list != TimelineItemList::Meters;
}

} // namespace

TimelineController::TimelineController(QObject* timelineItem, QQmlEngine* engine,
                                       std::shared_ptr<Interface> player,
                                       std::shared_ptr<ShowManager> showManager,
                                       std::shared_ptr<EditModel> editModel, bool showAudioFadeRegion,
                                       bool editingEnabled, bool oscEnabled)
    : QmlController(timelineItem, engine)
    , player_(std::move(player))
    , editingEnabled_(editingEnabled)
    , oscEnabled_(oscEnabled)
    , showManager_(std::move(showManager))
    , editModel_(std::move(editModel))
    , showAudioFadeRegion_(showAudioFadeRegion)
{
    // One timeout per pause: a repeating timer would add another connection each time, and the
    // view would then be set several times per emit.
    followingPause_.setSingleShot(true);
    connect(&followingPause_, &QTimer::timeout, this, &TimelineController::ResumeFollowing);
    Connect_();
}

TimelineController::~TimelineController()
{
    // SetPlayheadTick returns at once when this is null, so a late notification no longer touches
    // the QML item.
    playhead_ = nullptr;
    // The registered callback captures this, so it has to go before the object does.
    notify::callbackDispatcher.RemoveCallbacksForTarget(this);
    editModel_.reset();
    showManager_.reset();
}

void TimelineController::Connect_()
{
    QObject* timeline = GetQmlObject();
    if (timeline) {
        connect(timeline, kTimelineScaleChanged, this, SLOT(ViewScaleChanged_(double, bool)));
        connect(timeline, kTimelineClicked, this, SLOT(TimelineClicked_(int)));
        // Kept so that PauseFollowing can cut this one link and ResumeFollowing can restore it.
        viewStartConnection_ = connect(this, SIGNAL(SetViewStart_(int)), timeline, kSetViewStart);
        // The view's end follows every scroll, zoom and resize; its start alone may change first.
        connect(timeline, kViewEndChanged, this, SLOT(ViewMoved_()));
    }
    barsRegion_ = ItemProperty(timeline, kBarsRegion);
    keyLane_ = ItemProperty(timeline, kKeyMarkersBar);
    tempoLane_ = ItemProperty(timeline, kTempoMarkersBar);
    meterLane_ = ItemProperty(timeline, kMeterMarkersBar);
    markersLane_ = ItemProperty(timeline, kMarkersBar);
    editsLane_ = ItemProperty(timeline, kEditsBar);
    effectsLane_ = ItemProperty(timeline, kEffectBar);
    playhead_ = ItemProperty(timeline, kPlayheadItem);
    barsView_ = std::make_unique<BarsBeatsViewController>(
        barsRegion_, timeline_units::kTicksPerUnit, GetEngine(), editModel_.get(), showAudioFadeRegion_);
    notify::callbackDispatcher.AddCallback(
        this, notify::names::editControllerMarkerListSelected, [this](void* payload) {
            const auto* selection = static_cast<const MarkerListSelection*>(payload);
            // A marker selected during playback leaves the playhead where it is.
            if (!selection->playing)
                SetPlayheadTick(static_cast<int>(selection->tick));
        });
}

void TimelineController::SongChanged(const std::string& songNumber)
{
    // A selection belongs to the song it was made in.
    if (QObject* timeline = GetQmlObject()) {
        timeline->setProperty(kSelectionActive, false);
        timeline->setProperty(kSelectionStart, 0);
        timeline->setProperty(kSelectionEnd, 0);
    }
    SetViewScale(1.0);
    // UpdateBarsBeats and GetSongAudioEndTick are given no song number, so the current song has to
    // be set before them.
    editModel_->SetCurrentSong(songNumber);
    showManager_->SelectSongLogForEditing(songNumber);
    editModel_->UpdateBarsBeats();
    // The longer of song and audio sets the width, so audio that runs past the song's last tick
    // still fits on the timeline.
    SetBaseWidth(std::max(showManager_->GetSongLength(songNumber), editModel_->GetSongAudioEndTick()));
    BuildItems(true);
}

void TimelineController::SetViewScale(double scale)
{
    viewScale_ = scale;
    if (QObject* timeline = GetQmlObject())
        timeline->setProperty(kViewScale, scale);
}

void TimelineController::SetBaseWidth(uint32_t ticks)
{
    if (QObject* timeline = GetQmlObject())
        timeline->setProperty(kBaseWidth, timeline_units::BaseWidth(ticks));
}

// The property holds units at scale 1.0, so the result does not depend on the zoom. Without a
// timeline the view starts at tick 0.
int TimelineController::GetViewStartTick() const
{
    const QObject* timeline = GetQmlObject();
    return timeline ? timeline_units::TicksOfUnits(timeline->property(kViewStart).toInt()) : 0;
}

int TimelineController::GetViewEndTick() const
{
    const QObject* timeline = GetQmlObject();
    return timeline ? timeline_units::TicksOfUnits(timeline->property(kViewEnd).toInt()) : 0;
}

void TimelineController::RebuildItems()
{
    BuildItems(false);
}

void TimelineController::BuildItems(bool initializing)
{
    // Forced, so that the bars view gets a stretch even when the view has not moved. This comes
    // before ClearItems, which lays the bars out.
    ChooseStretch(true);
    ClearItems();
    SetViewScale(viewScale_);
    // The old entries stay alive until the new plan has taken what it can from them. Without a
    // song log the new plan is empty and the old items are deleted.
    std::vector<PlacedItem> previous = std::move(items_);
    items_.clear();
    if (const CL::SongLog* songLog = player_->GetSongLog()) {
        for (const TimelineItemSpec& spec :
             PlanTimelineItems(*songLog, player_->GetTimeline(), editingEnabled_))
            items_.push_back(PlacedItem{spec});
    }
    KeepUnchangedItems(previous);
    // Deletes the items that no new entry took over, before others are made.
    previous.clear();
    CreateItemsInStretch();
    // Called directly, not by a zoom, to bring the scale, stacking levels and labels of the new
    // entries up to date.
    ViewScaleChanged_(viewScale_, initializing);
}

void TimelineController::KeepUnchangedItems(std::vector<PlacedItem>& previous)
{
    // Several entries may start at one position, hence a multimap: the position narrows the search
    // and LookTheSame decides.
    std::multimap<unsigned, PlacedItem*> kept;
    for (PlacedItem& placed : previous) {
        // A dragged item no longer stands where its spec says, so it is not kept; its entry gets
        // another item.
        if (placed.item && !placed.displaced)
            kept.emplace(placed.spec.position, &placed);
    }
    for (PlacedItem& placed : items_) {
        const auto [first, last] = kept.equal_range(placed.spec.position);
        const auto same = std::find_if(first, last, [&placed](const auto& candidate) {
            return LookTheSame(candidate.second->spec, placed.spec);
        });
        if (same == last)
            continue;
        placed.item = std::move(same->second->item);
        // Each old item serves one entry only; a second identical entry must not find the emptied
        // pointer.
        kept.erase(same);
        // ClearItems has taken the old event away, so the item needs the one of the new plan.
        placed.item->SetEvent(placed.spec.event);
        if (placed.item->IsSelected())
            placed.item->SetSelected(false);
    }
}

void TimelineController::ViewMoved_()
{
    // Qt does not support exceptions leaving a slot, so they are turned into the error signal
    // here.
    try {
        if (ChooseStretch(false))
            CreateItemsInStretch();
    } catch (const std::exception& e) {
        emit error(e.what(), kErrorTitle);
    }
}

// Returns whether a new stretch was set, which tells ViewMoved_ if there is anything to do.
bool TimelineController::ChooseStretch(bool force)
{
    const QObject* timeline = GetQmlObject();
    const int viewStart = timeline ? timeline->property(kViewStart).toInt() : 0;
    const int viewEnd = timeline ? timeline->property(kViewEnd).toInt() : 0;
    // A zoom in keeps the stretch while it is at most four views wide, so that zooming in and out
    // again makes and deletes nothing.
    const long long viewWidth = viewEnd - viewStart;
    // For a view 1000 units wide a stretch of 4000 is kept and one of 4001 is replaced. A view
    // without width never counts as too narrow for its stretch.
    const bool tooWide =
        viewWidth > 0 && static_cast<long long>(nearView_.last) - nearView_.first > 4 * viewWidth;
    if (!force && !tooWide && nearView_.Covers(viewStart, viewEnd))
        return false;
    nearView_ = StretchAroundView(viewStart, viewEnd);
    // The bars follow the same stretch, so they cover the same part of the song as the items.
    barsView_->SetStretch(nearView_);
    return true;
}

// Items leaving the stretch are placed anew on entries entering it, lane by lane and shape by
// shape: moving an item costs far less than making one. Those left over are hidden and kept.
void TimelineController::CreateItemsInStretch()
{
    const std::vector<bool> shown = ItemsToShow();
    std::vector<std::pair<const TimelineItemSpec*, std::unique_ptr<VeskEventController>>> leaving;
    std::vector<PlacedItem*> entering;
    for (size_t i = 0; i < items_.size(); ++i) {
        PlacedItem& placed = items_[i];
        // A shown entry without an item enters, and a hidden one with an undragged item gives it
        // up for reuse. The last branch matters for a dragged item: it is deleted, since its place
        // and width no longer match what its controller remembers.
        if (shown[i] && !placed.item)
            entering.push_back(&placed);
        else if (!shown[i] && placed.item && !placed.displaced)
            leaving.emplace_back(&placed.spec, std::move(placed.item));
        else if (!shown[i])
            placed.item.reset();
    }
    // Items leaving now are reused before the hidden ones, which would have to be shown again.
    for (auto& [spec, item] : leaving)
        spare_[SpareKindOf(*spec)].push_back(std::move(item));
    for (PlacedItem* placed : entering) {
        if (std::unique_ptr<VeskEventController> item = TakeSpareFor(placed->spec))
            PlaceItem(*placed, std::move(item));
        else
            CreateItem(*placed);
    }
    // ClearItems does not visit the spares, so they give up their events here; otherwise they
    // would go on pointing at events of an old plan.
    for (auto& [kind, items] : spare_) {
        for (auto& item : items) {
            item->SetEvent(nullptr);
            if (auto* quickItem = qobject_cast<QQuickItem*>(item->GetQmlObject()))
                quickItem->setVisible(false);
        }
    }
    // Moving the items out leaves the entries of leaving in place, so empty() still tells whether
    // any item left.
    if (!entering.empty() || !leaving.empty())
        ThinAllLabels();
}

// An item shows when it lies in the stretch and no other of its lane and shape on the same pixel
// columns goes first: a selected or dragged one, then one that exists, then the earliest.
std::vector<bool> TimelineController::ItemsToShow() const
{
    // Cuts to a whole pixel: at scale 0.5 the units 100 and 101 both fall on column 50 and
    // compete, while at scale 1.0 they part.
    const auto column = [this](unsigned units) { return static_cast<int64_t>(units * viewScale_); };
    // The candidates are only a part of items_; near holds the index in items_ of each, to carry
    // the choice back.
    std::vector<size_t> near;
    std::vector<ColumnCandidate> candidates;
    for (size_t i = 0; i < items_.size(); ++i) {
        const PlacedItem& placed = items_[i];
        const int position = static_cast<int>(placed.spec.position);
        if (!nearView_.Overlaps(position, position + static_cast<int>(placed.spec.width)))
            continue;
        // Putting an existing item before an earlier entry without one keeps the choice steady, so
        // repeated calls do not swap items back and forth.
        const int rank = placed.selected || (placed.item && placed.displaced) ? 0 : placed.item ? 1 : 2;
        near.push_back(i);
        candidates.push_back({ColumnKind(placed.spec), column(placed.spec.position),
                              column(placed.spec.position + placed.spec.width), rank});
    }
    const std::vector<bool> chosen = ChooseOnePerColumn(candidates);
    std::vector<bool> shown(items_.size(), false);
    for (size_t i = 0; i < near.size(); ++i)
        shown[near[i]] = chosen[i];
    return shown;
}

void TimelineController::CreateItem(PlacedItem& placed)
{
    const TimelineItemSpec& spec = placed.spec;
    // A new item stands where its spec says, whatever happened to the one before it.
    placed.displaced = false;
    QQuickItem* lane = LaneItem(spec.lane);
    switch (spec.shape) {
    case TimelineItemShape::Region:
        placed.item =
            std::make_unique<TimeRegionController>(spec.event, spec.editable, spec.position, spec.width,
                                                   static_cast<int>(spec.regionKind), GetEngine(), lane);
        break;
    case TimelineItemShape::Caesura:
        placed.item = std::make_unique<TimeLineCaesuraController>(spec.event, spec.editable, spec.position,
                                                                  GetEngine(), lane);
        break;
    case TimelineItemShape::Glyph:
        placed.item = std::make_unique<TimeLineGlyphController>(spec.event, spec.editable, spec.position,
                                                                GetEngine(), lane, kOscGlyph, oscEnabled_);
        break;
    case TimelineItemShape::Marker:
        placed.item = std::make_unique<TimeLineMarkerController>(spec.event, spec.editable, spec.label,
                                                                 spec.position, GetEngine(), lane);
        break;
    }
    // Connected once, at creation; the connections last while the item moves from entry to entry.
    if (IsEditList(spec.list))
        ConnectEditItem(*placed.item);
    // The selection is kept in the entry, so it outlasts an item that left the stretch.
    if (placed.selected)
        placed.item->SetSelected(true);
    ApplyViewScale(placed);
    // StackOverlappingItems sets levels for entries without an item too, so an item made by a
    // later scroll finds its level ready.
    ApplyStackLevel(placed);
}

// Looks for the exact key first. Failing that, a region may take one of another kind from the same
// lane, which Place then recolours. With null the caller makes a new item.
std::unique_ptr<VeskEventController> TimelineController::TakeSpareFor(const TimelineItemSpec& spec)
{
    auto pool = spare_.find(SpareKindOf(spec));
    if (pool == spare_.end() || pool->second.empty()) {
        pool = std::find_if(spare_.begin(), spare_.end(), [&spec](const auto& entry) {
            const auto& [shape, lane, kind] = entry.first;
            return shape == spec.shape && lane == spec.lane && !entry.second.empty();
        });
    }
    if (pool == spare_.end())
        return nullptr;
    // The back holds the items that left just now and are still visible; the hidden ones lie
    // before them.
    std::unique_ptr<VeskEventController> item = std::move(pool->second.back());
    pool->second.pop_back();
    return item;
}

// Makes no connections: the item still has those from CreateItem, and a second set would report
// each click twice.
void TimelineController::PlaceItem(PlacedItem& placed, std::unique_ptr<VeskEventController> item)
{
    const TimelineItemSpec& spec = placed.spec;
    placed.item = std::move(item);
    placed.item->SetEvent(spec.event);
    if (auto* quickItem = qobject_cast<QQuickItem*>(placed.item->GetQmlObject()))
        quickItem->setVisible(true);
    placed.item->SetEditable(spec.editable);
    if (placed.item->IsSelected() != placed.selected)
        placed.item->SetSelected(placed.selected);
    // A hidden item kept through a zoom still has the old scale.
    ApplyViewScale(placed);
    ApplyStackLevel(placed);
    // A spare has the same shape as the entry it is taken for, which is what makes the casts below
    // valid.
    switch (spec.shape) {
    case TimelineItemShape::Region:
        static_cast<TimeRegionController&>(*placed.item)
            .Place(spec.position, spec.width, static_cast<int>(spec.regionKind));
        return;
    case TimelineItemShape::Marker:
        static_cast<TimeLineMarkerController&>(*placed.item).Place(spec.label, spec.position);
        return;
    case TimelineItemShape::Caesura:
    case TimelineItemShape::Glyph:
        placed.item->SetBasePosition(spec.position);
        return;
    }
}

// An item already at the scale is left alone: a rebuild keeps the scale of hundreds of items.
void TimelineController::ApplyViewScale(PlacedItem& placed) const
{
    QObject* object = placed.item->GetQmlObject();
    if (!object || object->property(VeskEventItemNames::kViewScale).toDouble() == viewScale_)
        return;
    // A region's item gets the scale through the link its constructor made; the other shapes have
    // it written as a property.
    if (placed.spec.shape == TimelineItemShape::Region)
        emit static_cast<TimeRegionController&>(*placed.item).SetViewScale(viewScale_);
    else
        object->setProperty(VeskEventItemNames::kViewScale, viewScale_);
}

void TimelineController::StackOverlappingItems()
{
    // Levels count only within one lane, so each lane is worked out by itself, including entries
    // that have no item at present.
    std::map<TimelineLane, std::vector<PlacedItem*>> lanes;
    for (PlacedItem& placed : items_) {
        if (IsStacked(placed.spec.shape))
            lanes[placed.spec.lane].push_back(&placed);
    }
    for (const auto& [lane, laneItems] : lanes) {
        std::vector<StackExtent> extents;
        extents.reserve(laneItems.size());
        for (const PlacedItem* placed : laneItems) {
            const auto first = static_cast<int64_t>(placed->spec.position * viewScale_);
            // At position 200 and scale 0.5 a caesura covers columns 100 up to 111, while a region
            // of width 50 there ends at 125.
            const int64_t end =
                placed->spec.shape == TimelineItemShape::Caesura
                    ? first + kCaesuraWidth
                    : static_cast<int64_t>((placed->spec.position + placed->spec.width) * viewScale_);
            extents.push_back({first, end});
        }
        const std::vector<int> levels = StackingLevels(extents);
        for (size_t i = 0; i < laneItems.size(); ++i) {
            laneItems[i]->stackLevel = levels[i];
            ApplyStackLevel(*laneItems[i]);
        }
    }
}

// The item's z changes only with its level: a change of z reorders the whole lane's drawing.
void TimelineController::ApplyStackLevel(const PlacedItem& placed)
{
    // An entry without an item keeps its level in stackLevel until CreateItem or PlaceItem applies
    // it.
    if (!placed.item || !IsStacked(placed.spec.shape))
        return;
    if (auto* item = qobject_cast<QQuickItem*>(placed.item->GetQmlObject()))
        item->setZ(placed.stackLevel);
}

QQuickItem* TimelineController::LaneItem(TimelineLane lane) const
{
    // There is no default case, so a lane added to the enum gives null until it has a case here.
    switch (lane) {
    case TimelineLane::Key:
        return keyLane_;
    case TimelineLane::Tempo:
        return tempoLane_;
    case TimelineLane::Meter:
        return meterLane_;
    case TimelineLane::Markers:
        return markersLane_;
    case TimelineLane::Edits:
        return editsLane_;
    case TimelineLane::Effects:
        return effectsLane_;
    }
    return nullptr;
}

void TimelineController::ConnectEditItem(VeskEventController& item)
{
    connect(&item, &VeskEventController::SelectedSignal, this, &TimelineController::onEditRegionSelected);
    connect(&item, &VeskEventController::DoubleClickedSignal, this,
            &TimelineController::onEditRegionDoubleClicked);
    connect(&item, &VeskEventController::DraggedSignal, this, &TimelineController::onEditRegionDragged);
}

// Visits entries with and without an item, so a visitor has to check placed.item before using it.
template <class Visit>
void TimelineController::ForEachEditItem(Visit visit)
{
    for (PlacedItem& placed : items_) {
        if (IsEditList(placed.spec.list))
            visit(placed);
    }
}

// ThinLane casts the items of these lists to TimeLineMarkerController, so a list whose items have
// another shape must not be added here.
void TimelineController::ThinAllLabels()
{
    ThinLane(TimelineItemList::Markers);
    ThinLane(TimelineItemList::Keys);
    ThinLane(TimelineItemList::Tempos);
    ThinLane(TimelineItemList::Meters);
}

// Only labels of existing items are thinned. The label of an item whose neighbour lies too far
// from the view to exist always shows: the neighbour's x, taken from its plan, is far to the right.
void TimelineController::ThinLane(TimelineItemList list)
{
    std::vector<PlacedItem*> lane;
    std::vector<LabelExtent> extents;
    for (PlacedItem& placed : items_) {
        if (placed.spec.list != list)
            continue;
        lane.push_back(&placed);
        if (placed.item) {
            extents.push_back({placed.item->GetX(), placed.item->GetRight()});
        } else {
            // Computed from the plan with no width: it serves only as the limit for the label to
            // its left.
            const int x = static_cast<int>(placed.spec.position * viewScale_);
            extents.push_back({x, x});
        }
    }
    // A label ending at pixel 100 shows when the next one starts at 111 and is hidden when it
    // starts at 110.
    const std::vector<std::optional<bool>> visible = ThinLabels(extents);
    for (size_t i = 0; i < lane.size(); ++i) {
        // The last label of the lane has no value and stays as it is.
        if (lane[i]->item && visible[i])
            static_cast<TimeLineMarkerController&>(*lane[i]->item).SetVisibleLabel(*visible[i]);
    }
}

void TimelineController::ViewScaleChanged_(double val, bool)
{
    try {
        // Stored first, since the steps below all work from viewScale_.
        viewScale_ = val;
        for (PlacedItem& placed : items_) {
            if (placed.item)
                ApplyViewScale(placed);
        }
        StackOverlappingItems();
        // Needed here although CreateItemsInStretch thins too: that one does so only when items
        // enter or leave, while a new scale moves every label.
        ThinAllLabels();
        if (playhead_)
            playhead_->setProperty(PlayheadNames::kViewScale, val);
        barsView_->SetViewScale(val, false);
        // Sends the view to the tick it already starts at, so that its left edge holds while the
        // scale changes.
        emit SetViewStart_(static_cast<int>(timeline_units::UnitOfTick(GetViewStartTick())));
        // The scale parts or joins the items that share a pixel column.
        ChooseStretch(false);
        CreateItemsInStretch();
    } catch (const std::exception& e) {
        emit error(e.what(), kErrorTitle);
    }
}

void TimelineController::SetPlayheadTick(int tick)
{
    if (!playhead_)
        return;
    playhead_->setProperty(PlayheadNames::kBasePos, timeline_units::PlayheadBasePosition(tick));
    // No value means the view can stay. During a pause the signal is cut off from the timeline, so
    // the playhead moves but the view does not.
    if (const auto jump = timeline_units::ViewJumpForPlayhead(tick, GetViewStartTick(), GetViewEndTick()))
        emit SetViewStart_(*jump);
}

void TimelineController::TimelineClicked_(int x)
{
    try {
        emit timelineClicked();
        const uint32_t tick =
            timeline_units::ClickedTick(x, player_->GetSongLength(player_->GetCurrentSongNumber()));
        // The player goes to the beat nearest the click, not to the clicked tick itself. The
        // playhead is not moved here.
        player_->Seek(editModel_->GetBarsBeats()->GetNearestBeatTick(tick));
    } catch (const std::exception& e) {
        emit error(e.what(), kErrorTitle);
    }
}

void TimelineController::onEditRegionSelected(const cmn::VeskEvent* event)
{
    try {
        ForEachEditItem([event](PlacedItem& placed) {
            // Set on entries without an item as well, so that an item made later comes up
            // selected, and cleared on the edits of other events.
            placed.selected = placed.spec.event == event;
            if (placed.item)
                placed.item->SetSelected(placed.selected);
        });
        emit EditSelectedSignal(event);
    } catch (const std::exception& e) {
        emit error(e.what(), kErrorTitle);
    }
}

void TimelineController::onEditRegionDoubleClicked()
{
    try {
        emit EditDoubleClickedSignal();
    } catch (const std::exception& e) {
        emit error(e.what(), kErrorTitle);
    }
}

void TimelineController::onEditRegionDragged(const cmn::VeskEvent* event, int start, int end, bool adjustLeft,
                                             bool adjustRight)
{
    try {
        // The mark is added, never cleared here. It keeps the moved item from being taken over by
        // a rebuild or reused for another entry.
        ForEachEditItem([event](PlacedItem& placed) { placed.displaced |= placed.spec.event == event; });
        emit EditDraggedSignal(event, timeline_units::TicksOfUnits(start), timeline_units::TicksOfUnits(end),
                               adjustLeft, adjustRight);
        // For 100 milliseconds the view ignores SetViewStart_, so a rebuild that the edit sets off
        // in that time does not scroll it.
        PauseFollowing(100);
    } catch (const std::exception& e) {
        emit error(e.what(), kErrorTitle);
    }
}

void TimelineController::SelectEventItem(const EventInfoItem& row)
{
    ForEachEditItem([this, &row](PlacedItem& placed) {
        const cmn::VeskEvent* event = placed.spec.event;
        // Compares whole rows built from the events. Two events that give equal rows are both
        // selected, and the view ends up at the later entry's tick.
        placed.selected = event && MakeEventInfoItem(*event) == row;
        if (placed.item)
            placed.item->SetSelected(placed.selected);
        if (placed.selected)
            emit SetViewStart_(static_cast<int>(timeline_units::UnitOfTick(event->abs_time())));
    });
    // A newly selected entry now goes first on its pixel columns and may have no item yet, so the
    // choice is made again.
    CreateItemsInStretch();
}

void TimelineController::SelectMarkerItem(const MarkerInfoItem& row)
{
    // Entries of other lists keep their selection, and unlike SelectEventItem this does not scroll
    // the view.
    for (PlacedItem& placed : items_) {
        if (placed.spec.list != TimelineItemList::Markers)
            continue;
        const cmn::VeskEvent* event = placed.spec.event;
        placed.selected = event && event->value() == row.name && event->abs_time() == row.tick;
        if (placed.item)
            placed.item->SetSelected(placed.selected);
    }
    CreateItemsInStretch();
}

void TimelineController::PauseFollowing(unsigned milliseconds)
{
    // Fails when the link is already cut, so a second drag during a pause neither restarts nor
    // lengthens it.
    if (!disconnect(viewStartConnection_))
        return;
    followingPause_.start(static_cast<int>(milliseconds));
}

void TimelineController::ResumeFollowing()
{
    // The new connection is stored again, or the next pause would have nothing to cut.
    if (QObject* timeline = GetQmlObject())
        viewStartConnection_ = connect(this, SIGNAL(SetViewStart_(int)), timeline, kSetViewStart);
}

void TimelineController::ClearItems()
{
    for (PlacedItem& placed : items_) {
        // Entry and item each hold the event, so both have to let go of it before the new plan is
        // made.
        placed.spec.event = nullptr;
        if (placed.item)
            placed.item->SetEvent(nullptr);
    }
    barsView_->LayOut();
}

void TimelineController::SetEditingEnabled(bool enabled)
{
    // Takes effect with the next rebuild, when BuildItems passes it to the plan; items already
    // shown stay as they are.
    editingEnabled_ = enabled;
}

} // namespace vesk::qt
