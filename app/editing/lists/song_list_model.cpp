/*
 * Holds the song rows and is the place where their attacca states change, either one step at a
 * time through CycleAttacca or in bulk through UpdateStates. Both paths report a changed row
 * through AnnounceRow, which makes the view read it again. Songs are looked up by number with a
 * linear search, and IsRow is the shared range check.
 */
#include "lists/song_list_model.h"

#include <algorithm>
#include <iostream>

namespace {

// The view's name of an attacca state; invalid for a state the change log does not define.
QVariant StatusText(uint8_t state)
{
    switch (state) {
    case 0:
        return QStringLiteral("plays");
    case 1:
        return QStringLiteral("continue");
    case 2:
        return QStringLiteral("x");
    default:
        return {};
    }
}

// Must equal the number of states StatusText names, since CycleAttacca wraps at it.
constexpr uint8_t kAttaccaStateCount = 3;

} // namespace

namespace vesk::qt {

SongListModel::SongListModel(std::vector<SongRow> rows, QObject* parent)
    : QAbstractListModel(parent)
    , rows_(std::move(rows))
{
}

int SongListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant SongListModel::data(const QModelIndex& index, int role) const
{
    // An invalid variant tells the view there is no data for this index.
    if (!index.isValid() || !IsRow(index.row()))
        return {};
    const SongRow& row = rows_[static_cast<size_t>(index.row())];
    switch (role) {
    case SongNumberRole:
        return QString::fromStdString(row.number);
    case StatusRole:
        return StatusText(row.attaccaState);
    case SongNameRole:
        return QString::fromStdString(row.name);
    default:
        return {};
    }
}

QHash<int, QByteArray> SongListModel::roleNames() const
{
    return {{SongNumberRole, "song_number"}, {StatusRole, "status"}, {SongNameRole, "song_name"}};
}

std::optional<uint8_t> SongListModel::CycleAttacca(const std::string& songNumber)
{
    const int row = IndexOfSong(songNumber);
    // IndexOfSong gives the row count for an unlisted song, which IsRow rejects.
    if (!IsRow(row)) {
        std::cerr << "Invalid index for attacca state change.";
        return std::nullopt;
    }
    SongRow& song = rows_[static_cast<size_t>(row)];
    // State 2 goes to 3 % 3 = 0. The modulo also brings a state outside the range back into it: 7
    // becomes 8 % 3 = 2.
    song.attaccaState = static_cast<uint8_t>((song.attaccaState + 1) % kAttaccaStateCount);
    AnnounceRow(row);
    std::cout << "New state = " << StatusText(song.attaccaState).toString().toStdString() << '\n';
    return song.attaccaState;
}

void SongListModel::UpdateStates(const std::vector<uint8_t>& states)
{
    // With lists of unequal length, surplus states are ignored and rows without a state keep
    // theirs.
    const size_t count = std::min(states.size(), rows_.size());
    for (size_t row = 0; row < count; ++row) {
        if (rows_[row].attaccaState == states[row])
            continue;
        rows_[row].attaccaState = states[row];
        AnnounceRow(static_cast<int>(row));
    }
}

int SongListModel::IndexOfSong(const std::string& songNumber) const
{
    const auto found = std::find_if(rows_.begin(), rows_.end(),
                                    [&](const SongRow& row) { return row.number == songNumber; });
    // When nothing matches, found is the end iterator, so the difference is the row count and not
    // -1; a caller must range-check the result before using it as a row.
    return static_cast<int>(found - rows_.begin());
}

std::string SongListModel::NumberAt(int row) const
{
    return IsRow(row) ? rows_[static_cast<size_t>(row)].number : std::string();
}

bool SongListModel::IsRow(int row) const
{
    return row >= 0 && row < static_cast<int>(rows_.size());
}

void SongListModel::AnnounceRow(int row)
{
    const QModelIndex changed = index(row);
    // Without a list of roles Qt takes every role of the row as changed, so the view reads the
    // status again.
    emit dataChanged(changed, changed);
}

} // namespace vesk::qt
