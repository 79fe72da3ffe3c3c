#include "timeline/timeline_controller.h"

#include <QQuickItem>

#include "bars_beats_event_sequence.h"
#include "lists/event_info_item.h"
#include "lists/marker_info_item.h"
#include "marker_list_selection.h"
#include "model/edit_model.h"
#include "show/show_manager.h"
#include "timeline/bars_beats_view_controller.h"
#include "timeline/label_thinning.h"
#include "timeline/time_line_caesura_controller.h"
#include "timeline/time_line_glyph_controller.h"
#include "timeline/time_line_marker_controller.h"
#include "timeline/time_region_controller.h"
#include "timeline/timeline_units.h"
#include "vesk_core/callback_dispatcher.h"
#include "vesk_core/notify_names.h"

namespace vesk::qt {

namespace {

constexpr const char* kErrorTitle = "Timeline Error";
constexpr const char* kOscGlyph = "qrc:/images/lan.svg";

QQuickItem* ItemProperty(QObject* object, const char* name)
{
    return object ? qvariant_cast<QQuickItem*>(object->property(name)) : nullptr;
}

template <class Item>
void ThinLane(const std::vector<std::unique_ptr<Item>>& items)
{
    std::vector<LabelExtent> extents;
    extents.reserve(items.size());
    for (const auto& item : items)
        extents.push_back({item->GetX(), item->GetRight()});
    const std::vector<std::optional<bool>> visible = ThinLabels(extents);
    for (size_t i = 0; i < items.size(); ++i) {
        if (visible[i])
            items[i]->SetVisibleLabel(*visible[i]);
    }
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
    followingPause_.setSingleShot(true);
    connect(&followingPause_, &QTimer::timeout, this, &TimelineController::ResumeFollowing);
    Connect_();
}

TimelineController::~TimelineController()
{
    playhead_ = nullptr;
    notify::callbackDispatcher.RemoveCallbacksForTarget(this);
    editModel_.reset();
    showManager_.reset();
}

void TimelineController::Connect_()
{
    QObject* timeline = GetQmlObject();
    if (timeline) {
        connect(timeline, SIGNAL(timelineScaleChanged(double, bool)), this,
                SLOT(ViewScaleChanged_(double, bool)));
        connect(timeline, SIGNAL(timelineClicked(int)), this, SLOT(TimelineClicked_(int)));
        viewStartConnection_ = connect(this, SIGNAL(SetViewStart_(int)), timeline, SIGNAL(setViewStart(int)));
    }
    barsRegion_ = ItemProperty(timeline, "barsRegion");
    keyLane_ = ItemProperty(timeline, "keyMarkersBar");
    tempoLane_ = ItemProperty(timeline, "tempoMarkersBar");
    meterLane_ = ItemProperty(timeline, "meterMarkersBar");
    markersLane_ = ItemProperty(timeline, "markersBar");
    editsLane_ = ItemProperty(timeline, "editsBar");
    effectsLane_ = ItemProperty(timeline, "effectBar");
    playhead_ = ItemProperty(timeline, "playheadItem");
    barsView_ = std::make_unique<BarsBeatsViewController>(
        barsRegion_, timeline_units::kTicksPerUnit, GetEngine(), editModel_.get(), showAudioFadeRegion_);
    notify::callbackDispatcher.AddCallback(
        this, notify::names::editControllerMarkerListSelected, [this](void* payload) {
            const auto* selection = static_cast<const MarkerListSelection*>(payload);
            if (!selection->playing)
                SetPlayheadTick(static_cast<int>(selection->tick));
        });
}

void TimelineController::SongChanged(const std::string& songNumber)
{
    SetViewScale(1.0);
    editModel_->SetCurrentSong(songNumber);
    showManager_->SelectSongLogForEditing(songNumber);
    editModel_->UpdateBarsBeats();
    SetBaseWidth(std::max(showManager_->GetSongLength(songNumber), editModel_->GetSongAudioEndTick()));
    BuildItems(true);
}

void TimelineController::SetViewScale(double scale)
{
    viewScale_ = scale;
    if (QObject* timeline = GetQmlObject())
        timeline->setProperty("viewScale", scale);
}

void TimelineController::SetBaseWidth(uint32_t ticks)
{
    if (QObject* timeline = GetQmlObject())
        timeline->setProperty("baseWidth", timeline_units::BaseWidth(ticks));
}

int TimelineController::GetViewStartTick() const
{
    const QObject* timeline = GetQmlObject();
    return timeline ? timeline_units::TicksOfUnits(timeline->property("viewStart").toInt()) : 0;
}

int TimelineController::GetViewEndTick() const
{
    const QObject* timeline = GetQmlObject();
    return timeline ? timeline_units::TicksOfUnits(timeline->property("viewEnd").toInt()) : 0;
}

void TimelineController::RebuildItems()
{
    BuildItems(false);
}

void TimelineController::BuildItems(bool initializing)
{
    ClearItems();
    SetViewScale(viewScale_);
    if (const CL::SongLog* songLog = player_->GetSongLog()) {
        for (const TimelineItemSpec& spec :
             PlanTimelineItems(*songLog, player_->GetTimeline(), editingEnabled_))
            CreateItem(spec);
    }
    ForEachEditItem([this](VeskEventController& item) { ConnectEditItem(item); });
    ThinAllLabels();
    ViewScaleChanged_(viewScale_, initializing);
}

void TimelineController::CreateItem(const TimelineItemSpec& spec)
{
    QQuickItem* lane = LaneItem(spec.lane);
    switch (spec.shape) {
    case TimelineItemShape::Region:
        regions_.push_back(
            std::make_unique<TimeRegionController>(spec.event, spec.editable, spec.position, spec.width,
                                                   static_cast<int>(spec.regionKind), GetEngine(), lane));
        return;
    case TimelineItemShape::Caesura:
        caesuras_.push_back(std::make_unique<TimeLineCaesuraController>(spec.event, spec.editable,
                                                                        spec.position, GetEngine(), lane));
        return;
    case TimelineItemShape::Glyph:
        oscCues_.push_back(std::make_unique<TimeLineGlyphController>(
            spec.event, spec.editable, spec.position, GetEngine(), lane, kOscGlyph, oscEnabled_));
        return;
    case TimelineItemShape::Marker:
        break;
    }
    auto marker = std::make_unique<TimeLineMarkerController>(spec.event, spec.editable, spec.label,
                                                             spec.position, GetEngine(), lane);
    switch (spec.list) {
    case TimelineItemList::Keys:
        keys_.push_back(std::move(marker));
        return;
    case TimelineItemList::Tempos:
        tempos_.push_back(std::move(marker));
        return;
    case TimelineItemList::Meters:
        meters_.push_back(std::move(marker));
        return;
    default:
        markers_.push_back(std::move(marker));
        return;
    }
}

QQuickItem* TimelineController::LaneItem(TimelineLane lane) const
{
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
    connect(&item, SIGNAL(SelectedSignal(const cmn::VeskEvent*)), this,
            SLOT(onEditRegionSelected(const cmn::VeskEvent*)));
    connect(&item, SIGNAL(DoubleClickedSignal()), this, SLOT(onEditRegionDoubleClicked()));
    connect(&item, SIGNAL(DraggedSignal(const cmn::VeskEvent*, int, int, bool, bool)), this,
            SLOT(onEditRegionDragged(const cmn::VeskEvent*, int, int, bool, bool)));
}

template <class Visit>
void TimelineController::ForEachEditItem(Visit visit) const
{
    for (const auto& item : regions_)
        visit(*item);
    for (const auto& item : caesuras_)
        visit(*item);
    for (const auto& item : markers_)
        visit(*item);
    for (const auto& item : oscCues_)
        visit(*item);
}

void TimelineController::ThinAllLabels()
{
    ThinLane(markers_);
    ThinLane(keys_);
    ThinLane(tempos_);
    ThinLane(meters_);
}

void TimelineController::ViewScaleChanged_(double val, bool)
{
    try {
        viewScale_ = val;
        for (const auto& region : regions_)
            emit region->SetViewScale(val);
        auto writeScale = [val](const auto& items) {
            for (const auto& item : items) {
                if (QObject* object = item->GetQmlObject())
                    object->setProperty("viewScale", val);
            }
        };
        writeScale(caesuras_);
        writeScale(markers_);
        writeScale(keys_);
        writeScale(tempos_);
        writeScale(meters_);
        writeScale(oscCues_);
        ThinAllLabels();
        if (playhead_)
            playhead_->setProperty("viewScale", val);
        barsView_->SetViewScale(val, false);
        emit SetViewStart_(static_cast<int>(timeline_units::UnitOfTick(GetViewStartTick())));
    } catch (const std::exception& e) {
        emit error(e.what(), kErrorTitle);
    }
}

void TimelineController::SetPlayheadTick(int tick)
{
    if (!playhead_)
        return;
    playhead_->setProperty("basePos", timeline_units::PlayheadBasePosition(tick));
    if (const auto jump = timeline_units::ViewJumpForPlayhead(tick, GetViewStartTick(), GetViewEndTick()))
        emit SetViewStart_(*jump);
}

void TimelineController::TimelineClicked_(int x)
{
    try {
        emit timelineClicked();
        const uint32_t tick =
            timeline_units::ClickedTick(x, player_->GetSongLength(player_->GetCurrentSongNumber()));
        player_->Seek(editModel_->GetBarsBeats()->GetNearestBeatTick(tick));
    } catch (const std::exception& e) {
        emit error(e.what(), kErrorTitle);
    }
}

void TimelineController::onEditRegionSelected(const cmn::VeskEvent* event)
{
    try {
        ForEachEditItem([event](VeskEventController& item) { item.SetSelected(item.GetEvent() == event); });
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
        emit EditDraggedSignal(event, timeline_units::TicksOfUnits(start), timeline_units::TicksOfUnits(end),
                               adjustLeft, adjustRight);
        PauseFollowing(100);
    } catch (const std::exception& e) {
        emit error(e.what(), kErrorTitle);
    }
}

void TimelineController::SelectEventItem(const EventInfoItem& row)
{
    ForEachEditItem([this, &row](VeskEventController& item) {
        const bool selected = item.GetEvent() && MakeEventInfoItem(*item.GetEvent()) == row;
        item.SetSelected(selected);
        if (selected)
            emit SetViewStart_(static_cast<int>(timeline_units::UnitOfTick(item.GetEvent()->abs_time())));
    });
}

void TimelineController::SelectMarkerItem(const MarkerInfoItem& row)
{
    for (const auto& marker : markers_) {
        const cmn::VeskEvent* event = marker->GetEvent();
        marker->SetSelected(event && event->value() == row.name && event->abs_time() == row.tick);
    }
}

void TimelineController::PauseFollowing(unsigned milliseconds)
{
    if (!disconnect(viewStartConnection_))
        return;
    followingPause_.start(static_cast<int>(milliseconds));
}

void TimelineController::ResumeFollowing()
{
    if (QObject* timeline = GetQmlObject())
        viewStartConnection_ = connect(this, SIGNAL(SetViewStart_(int)), timeline, SIGNAL(setViewStart(int)));
}

void TimelineController::ClearItems()
{
    regions_.clear();
    caesuras_.clear();
    markers_.clear();
    keys_.clear();
    tempos_.clear();
    meters_.clear();
    oscCues_.clear();
    barsView_->LayOut();
}

void TimelineController::SetEditingEnabled(bool enabled)
{
    editingEnabled_ = enabled;
}

} // namespace vesk::qt
