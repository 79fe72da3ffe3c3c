#pragma once

#include <QMetaObject>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

#include "controller/qml_controller.h"
#include "timeline/timeline_item_plan.h"

class Interface;
class QQmlEngine;
class QQuickItem;

namespace cmn {
class VeskEvent;
}

namespace vesk {
class ShowManager;
}

namespace vesk::qt {

class BarsBeatsViewController;
class EditModel;
class TimeLineCaesuraController;
class TimeLineGlyphController;
class TimeLineMarkerController;
class TimeRegionController;
class VeskEventController;
struct EventInfoItem;
struct MarkerInfoItem;

// Drives the main window's timeline of the current song: builds one item per edit and per key,
// tempo and meter change in its lane, keeps the view scale and the view's start in step, moves
// the playhead and follows it, seeks to the nearest beat on a click, and relays the items'
// selection, double click and drag. Wraps the timeline item (not owned); owns the items.
//
// GUI thread only. Errors of the player or of the bar-and-beat index pass to the caller.
class TimelineController : public QmlController {
    Q_OBJECT

public:
    TimelineController(QObject* timelineItem, QQmlEngine* engine, std::shared_ptr<Interface> player,
                       std::shared_ptr<ShowManager> showManager, std::shared_ptr<EditModel> editModel,
                       bool showAudioFadeRegion, bool editingEnabled, bool oscEnabled);
    ~TimelineController() override;

    // Resets the zoom, selects the song for editing and builds its items.
    void SongChanged(const std::string& songNumber);
    void SetPlayheadTick(int tick);
    // Rebuilds the items from the current change log, keeping the view.
    void RebuildItems();
    // Deletes every item; called before an edit changes the change log.
    void ClearItems();
    // Stops following the playhead for `milliseconds`; a running pause is not extended.
    void PauseFollowing(unsigned milliseconds);
    void SelectEventItem(const EventInfoItem& row);
    void SelectMarkerItem(const MarkerInfoItem& row);
    // Items are built editable only while editing is enabled.
    void SetEditingEnabled(bool enabled);

    void SetViewScale(double scale);
    void SetBaseWidth(uint32_t ticks);
    int GetViewStartTick() const;
    int GetViewEndTick() const;

signals:
    void SetViewStart_(int val);
    void EditSelectedSignal(const cmn::VeskEvent* event);
    void EditDoubleClickedSignal();
    void EditDraggedSignal(const cmn::VeskEvent* event, int start, int end, bool adjustLeft,
                           bool adjustRight);
    void timelineClicked();

public slots:
    void ViewScaleChanged_(double val, bool initializing);
    void TimelineClicked_(int x);
    void onEditRegionSelected(const cmn::VeskEvent* event);
    void onEditRegionDoubleClicked();
    void onEditRegionDragged(const cmn::VeskEvent* event, int start, int end, bool adjustLeft,
                             bool adjustRight);

private:
    void Connect_();
    void BuildItems(bool initializing);
    void CreateItem(const TimelineItemSpec& spec);
    QQuickItem* LaneItem(TimelineLane lane) const;
    void ConnectEditItem(VeskEventController& item);
    void ThinAllLabels();
    void ResumeFollowing();
    // Calls `visit` on every item that shows an edit: regions, caesuras, markers and OSC cues.
    template <class Visit>
    void ForEachEditItem(Visit visit) const;

    std::shared_ptr<Interface> player_;
    bool editingEnabled_;
    QQuickItem* keyLane_ = nullptr;
    QQuickItem* tempoLane_ = nullptr;
    QQuickItem* meterLane_ = nullptr;
    QQuickItem* markersLane_ = nullptr;
    QQuickItem* editsLane_ = nullptr;
    QQuickItem* effectsLane_ = nullptr;
    QQuickItem* barsRegion_ = nullptr;
    QQuickItem* playhead_ = nullptr;
    double viewScale_ = 1.0;
    bool oscEnabled_;
    std::vector<std::unique_ptr<TimeRegionController>> regions_;
    std::vector<std::unique_ptr<TimeLineCaesuraController>> caesuras_;
    std::vector<std::unique_ptr<TimeLineMarkerController>> markers_;
    std::vector<std::unique_ptr<TimeLineMarkerController>> keys_;
    std::vector<std::unique_ptr<TimeLineMarkerController>> tempos_;
    std::vector<std::unique_ptr<TimeLineMarkerController>> meters_;
    std::vector<std::unique_ptr<TimeLineGlyphController>> oscCues_;
    std::unique_ptr<BarsBeatsViewController> barsView_;
    std::shared_ptr<ShowManager> showManager_;
    std::shared_ptr<EditModel> editModel_;
    bool showAudioFadeRegion_;
    QMetaObject::Connection viewStartConnection_;
    QTimer followingPause_;
};

} // namespace vesk::qt
