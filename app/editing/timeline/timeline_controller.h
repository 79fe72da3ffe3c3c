#pragma once

#include <memory>
#include <string>

#include "controller/qml_controller.h"

class Interface;
class QQmlEngine;

namespace vesk {
class ShowManager;
}

namespace vesk::qt {

class EditModel;
struct EventInfoItem;
struct MarkerInfoItem;

// Drives the main window's timeline of the current song. It wraps the timeline item (not owned).
// The edit controller and the main window call the operations below; until the timeline view is
// built they leave the item untouched.
//
// GUI thread only.
class TimelineController : public QmlController {
    Q_OBJECT

public:
    TimelineController(QObject* timelineItem, QQmlEngine* engine, std::shared_ptr<Interface> player,
                       std::shared_ptr<ShowManager> showManager, std::shared_ptr<EditModel> editModel,
                       bool showAudioFadeRegion, bool editingEnabled, bool oscEnabled);
    ~TimelineController() override;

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

private:
    std::shared_ptr<Interface> player_;
    std::shared_ptr<ShowManager> showManager_;
    std::shared_ptr<EditModel> editModel_;
    bool showAudioFadeRegion_;
    bool editingEnabled_;
    bool oscEnabled_;
};

} // namespace vesk::qt
