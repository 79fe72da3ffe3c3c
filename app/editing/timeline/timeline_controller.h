#pragma once

#include <QMetaObject>
#include <QTimer>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "controller/qml_controller.h"
#include "timeline/timeline_item_plan.h"
#include "timeline/unit_stretch.h"
#include "timeline/vesk_event_controller.h"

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
struct EventInfoItem;
struct MarkerInfoItem;

// Drives the main window's timeline of the current song: plans one item per edit and per key,
// tempo and meter change in its lane, keeps the view scale and the view's start in step, moves
// the playhead and follows it, seeks to the nearest beat on a click, and relays the items'
// selection, double click and drag. Wraps the timeline item (not owned); owns the items.
//
// A song may hold thousands of edits, so only the items near the view show as QML items: as the
// view moves or zooms, items far from it are moved to the places coming near it, those left over
// are hidden for later, and a rebuild after an edit keeps every shown item that looks the same. Of the items
// of a lane that fall on the same pixel columns only one exists, the selected one if any; zooming in parts
// them. A view of no width, one not laid out yet, has no items until it gets its width.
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
    // Drops every item's event, since an edit is about to change the change log; the items stay
    // on screen until the rebuild that follows. Lays the bars lane out again.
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

private slots:
    // The view scrolled, zoomed or changed its width: the items near it are made to exist.
    void ViewMoved_();

private:
    // One item of the song's plan; its QML item exists only while it lies near the view.
    struct PlacedItem {
        TimelineItemSpec spec;
        bool selected = false;
        // A drag moved the QML item off its place: the next build does not keep it.
        bool displaced = false;
        // Draws a region or caesura above the earlier ones of its lane that it overlaps.
        int stackLevel = 0;
        std::unique_ptr<VeskEventController> item;
    };

    void Connect_();
    void BuildItems(bool initializing);
    // Moves into the new plan the items of `previous` that look as the plan's do.
    void KeepUnchangedItems(std::vector<PlacedItem>& previous);
    // Chooses the stretch around the view whose items and bar lines exist, when the view left the
    // last one or is far narrower, or always when `force`; tells whether it chose anew.
    bool ChooseStretch(bool force);
    // Gives every item to show a QML item, moving there those of items no longer shown.
    void CreateItemsInStretch();
    std::vector<bool> ItemsToShow() const;
    void CreateItem(PlacedItem& placed);
    // Takes a hidden or leaving item for `spec`, one that draws alike if any: a region of another
    // kind changes colour.
    std::unique_ptr<VeskEventController> TakeSpareFor(const TimelineItemSpec& spec);
    // Shows the item of another plan entry on `placed`, as if it were made for it.
    void PlaceItem(PlacedItem& placed, std::unique_ptr<VeskEventController> item);
    QQuickItem* LaneItem(TimelineLane lane) const;
    void ConnectEditItem(VeskEventController& item);
    void ApplyViewScale(PlacedItem& placed) const;
    // Gives every region and caesura its stacking level at the view's scale.
    void StackOverlappingItems();
    static void ApplyStackLevel(const PlacedItem& placed);
    void ThinAllLabels();
    void ThinLane(TimelineItemList list);
    void ResumeFollowing();
    // Calls `visit` on every planned item that shows an edit: regions, caesuras, markers and OSC
    // cues.
    template <class Visit>
    void ForEachEditItem(Visit visit);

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
    // Every item of the song in build order.
    std::vector<PlacedItem> items_;
    // Hidden items no entry needs now, by shape, lane and region kind, kept for the entries that
    // come near the view later: a view that passes a stretch with fewer items makes none anew
    // after it.
    using SpareKind = std::tuple<TimelineItemShape, TimelineLane, RegionKind>;
    std::map<SpareKind, std::vector<std::unique_ptr<VeskEventController>>> spare_;
    // The stretch whose items exist.
    UnitStretch nearView_;
    std::unique_ptr<BarsBeatsViewController> barsView_;
    std::shared_ptr<ShowManager> showManager_;
    std::shared_ptr<EditModel> editModel_;
    bool showAudioFadeRegion_;
    QMetaObject::Connection viewStartConnection_;
    QTimer followingPause_;
};

} // namespace vesk::qt
