/*
 * Connects the song rows with the player: clicks on a row load a song, and clicks on its state
 * icon cycle the attacca state in the model and announce the result. Song data is read from the
 * player at construction; later UpdateAttaccaStates refreshes the states alone. Both slots turn
 * standard exceptions into the error signal.
 */
#include "lists/song_list_controller.h"

#include "interface.h"
#include "lists/song_list_model.h"
#include "lists/song_list_view_names.h"

#include <iostream>
#include <vector>

namespace {

// Rows follow the iteration order of the player's song names, and UpdateAttaccaStates matches
// states to rows by that position.
std::vector<vesk::qt::SongRow> ReadSongs(Interface& player)
{
    std::vector<vesk::qt::SongRow> rows;
    for (const auto& [number, name] : player.GetSongNamesBySongNumber())
        rows.push_back({number, name, player.GetAttacca(number)});
    return rows;
}

} // namespace

namespace vesk::qt {

using namespace SongListViewNames;

SongListController::SongListController(QObject* listItem, Interface* player)
    : ListItemController(listItem)
    , model_(new SongListModel(ReadSongs(*player), this))
    , player_(player)
{
    // The view is connected to item clicks, not to changes of the current index, so making a row
    // current from code loads no song.
    ShowModel(model_);
    if (listItem) {
        connect(listItem, kItemClicked, this, SLOT(ItemClicked_(int)));
        connect(listItem, kAttaccaStateChanged, this, SLOT(AttaccaStateChanged_(QString)));
    }
}

void SongListController::SetCurrentSong(const std::string& songNumber)
{
    const int row = model_->IndexOfSong(songNumber);
    if (CurrentIndex() != row) {
        SetCurrentIndex(row);
        std::cout << "Setting to New Index!\n";
    } else {
        std::cout << "Already at loaded song index\n";
    }
}

void SongListController::UpdateAttaccaStates()
{
    std::vector<uint8_t> states;
    for (const SongRow& song : ReadSongs(*player_))
        states.push_back(song.attaccaState);
    // States are passed by position, without song numbers, so this needs the player to list the
    // same songs in the same order as at construction.
    model_->UpdateStates(states);
}

const SongListModel& SongListController::GetModel() const
{
    return *model_;
}

void SongListController::ItemClicked_(int index)
{
    try {
        std::cout << "Index Changed: " << index << '\n';
        const std::string song = model_->NumberAt(index);
        // An empty number means the index is outside the list; a click on the song already loaded
        // must not load it again.
        if (song.empty() || song == player_->GetCurrentSongNumber())
            return;
        player_->LoadSong(song);
    } catch (const std::exception& e) {
        emit error(std::string("The song could not be loaded because: ") + e.what(), "Song Load Failed");
    }
}

void SongListController::AttaccaStateChanged_(QString songNumber)
{
    try {
        const std::string number = songNumber.toStdString();
        // An unlisted song gives no state, so nothing is announced. Otherwise the model has
        // already changed and updated the view when the signal goes out.
        if (const auto state = model_->CycleAttacca(number))
            emit AttaccaStateChanged(number, *state);
    } catch (const std::exception& e) {
        emit error(std::string("The attacca state could not be changed because: ") + e.what(),
                   "Attacca Change Failed");
    }
}

} // namespace vesk::qt
