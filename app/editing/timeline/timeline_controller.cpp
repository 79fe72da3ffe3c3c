#include "timeline/timeline_controller.h"

#include "model/edit_model.h"
#include "show/show_manager.h"

namespace vesk::qt {

TimelineController::TimelineController(QObject* timelineItem, QQmlEngine* engine,
                                       std::shared_ptr<Interface> player,
                                       std::shared_ptr<ShowManager> showManager,
                                       std::shared_ptr<EditModel> editModel, bool showAudioFadeRegion,
                                       bool editingEnabled, bool oscEnabled)
    : QmlController(timelineItem, engine)
    , player_(std::move(player))
    , showManager_(std::move(showManager))
    , editModel_(std::move(editModel))
    , showAudioFadeRegion_(showAudioFadeRegion)
    , editingEnabled_(editingEnabled)
    , oscEnabled_(oscEnabled)
{
}

TimelineController::~TimelineController() = default;

void TimelineController::SongChanged(const std::string&) {}

void TimelineController::SetPlayheadTick(int) {}

void TimelineController::RebuildItems() {}

void TimelineController::ClearItems() {}

void TimelineController::PauseFollowing(unsigned) {}

void TimelineController::SelectEventItem(const EventInfoItem&) {}

void TimelineController::SelectMarkerItem(const MarkerInfoItem&) {}

void TimelineController::SetEditingEnabled(bool enabled)
{
    editingEnabled_ = enabled;
}

} // namespace vesk::qt
