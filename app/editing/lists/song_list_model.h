#pragma once

// The rows of the edit panel's song list: every song of the show in the player's order of song
// numbers, with its name and its attacca state (0 plays when cued, 1 continues into the next song,
// 2 is skipped). Numbers and names are fixed once built; only the states change.
//
// GUI thread only.

#include <QAbstractListModel>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vesk::qt {

struct SongRow {
    std::string number;
    std::string name;
    uint8_t attaccaState = 0;
};

class SongListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { SongNumberRole = Qt::UserRole + 1, StatusRole, SongNameRole };

    explicit SongListModel(std::vector<SongRow> rows, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Moves the song to its next state (normal, attacca, skip, normal again) and gives it; nothing
    // (and changes nothing) for a song that is not listed.
    std::optional<uint8_t> CycleAttacca(const std::string& songNumber);
    // One state per row, in row order; only rows whose state differs are changed and announced.
    void UpdateStates(const std::vector<uint8_t>& states);
    // The row count when the song is not listed.
    int IndexOfSong(const std::string& songNumber) const;
    // "" for a row outside the list.
    std::string NumberAt(int row) const;

private:
    bool IsRow(int row) const;
    void AnnounceRow(int row);

    std::vector<SongRow> rows_;
};

} // namespace vesk::qt
