#pragma once

// The edit panel's song list ("SongListView.qml"): one row per song with its number, attacca
// state and name. A click on a row loads that song into the player; a click on a row's state icon
// moves the song to its next attacca state and announces it through AttaccaStateChanged, which
// the main window stores in the change log.
//
// Owned by the edit controller; GUI thread only. The player outlives this controller.

#include <string>

#include <QString>

#include "edit_meta_types.h"
#include "lists/list_item_controller.h"

class Interface;

namespace vesk::qt {

class SongListModel;

class SongListController : public ListItemController {
    Q_OBJECT

public:
    // Fills the list at once from the player's songs and their attacca states.
    SongListController(QObject* listItem, Interface* player);

    // Makes the song's row current unless it already is.
    void SetCurrentSong(const std::string& songNumber);
    // Reads every song's attacca state again (another change log was loaded).
    void UpdateAttaccaStates();

    const SongListModel& GetModel() const;

signals:
    void AttaccaStateChanged(std::string songNum, UInt8 state);

public slots:
    void ItemClicked_(int index);
    void AttaccaStateChanged_(QString songNumber);

private:
    SongListModel* model_; // child of this controller
    Interface* player_;
};

} // namespace vesk::qt
