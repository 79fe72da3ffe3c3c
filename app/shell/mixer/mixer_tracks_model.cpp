/*
 * Holds one section's tracks as a list model and turns edits from the view into requests. setData
 * checks the row and lets Store write the item and emit the request, then emits dataChanged. The
 * item is written first because the controller, called during a mute or solo request, reads the
 * items to work out the section's switch. Requests carry the track's number and not its row, so a
 * receiver need not know the section.
 */
#include "mixer/mixer_tracks_model.h"

#include <cmath>

#include "mixer/string_value_list_model.h"

namespace vesk::qt {

namespace {

// Makes the pointer type known to Qt's type system at program start, since the tracks model is
// passed to the view inside a QVariant.
[[maybe_unused]] const int kMixerTracksModelType = qRegisterMetaType<MixerTracksModel*>();

// Linear gain of a volume slider position p = exp(dB / 25), that is 10 ^ (dB / 20).
double LinearGainOfSliderPosition(float position)
{
    // Position 1.0 gives 0 dB and gain 1.0; 0.5 gives about -17.3 dB and gain 0.136; 0 gives minus
    // infinity and gain 0.
    const double decibels = 25.0 * static_cast<double>(std::log(position));
    return std::pow(10.0, decibels / 20.0);
}

} // namespace

MixerTracksModel::MixerTracksModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

void MixerTracksModel::AddTrack(std::unique_ptr<MixerTrackItem> track)
{
    const int row = rowCount();
    beginInsertRows(QModelIndex(), row, row);
    tracks_.push_back(std::move(track));
    endInsertRows();
}

MixerTrackItem* MixerTracksModel::TrackAt(int row) const
{
    // at() throws on a bad row; a negative one turns into a huge size_t and throws as well.
    return tracks_.at(static_cast<size_t>(row)).get();
}

int MixerTracksModel::rowCount(const QModelIndex&) const
{
    return static_cast<int>(tracks_.size());
}

bool MixerTracksModel::HoldsRow(const QModelIndex& index) const
{
    return index.isValid() && index.row() < rowCount();
}

QVariant MixerTracksModel::data(const QModelIndex& index, int role) const
{
    if (!HoldsRow(index))
        return {};
    const MixerTrackItem& track = *tracks_[static_cast<size_t>(index.row())];
    switch (role) {
    case IsMutedRole:
        return track.isMuted;
    case IsSoloRole:
        return track.isSolo;
    case VolumeScaledDbRole:
        return track.volumeScaledDb;
    case PanRole:
        return track.pan;
    case EnableMuteRole:
        return track.enableMute;
    case EnableSoloRole:
        return track.enableSolo;
    case InstrumentRole:
        return track.instrument;
    case NameRole:
        return track.name;
    case InstrumentModelRole:
        return QVariant::fromValue(track.instrumentModel);
    default:
        return {};
    }
}

bool MixerTracksModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!HoldsRow(index))
        return false;
    // A role that Store refuses ends here, with no signal emitted.
    if (!Store(*tracks_[static_cast<size_t>(index.row())], index, value, role))
        return false;
    emit dataChanged(index, index, {role});
    return true;
}

bool MixerTracksModel::Store(MixerTrackItem& track, const QModelIndex& index, const QVariant& value, int role)
{
    switch (role) {
    case IsMutedRole:
        track.isMuted = value.toBool();
        emit muteTrackRequested(track.trackId, track.isMuted);
        // The whole row, then (in setData) the role itself.
        emit dataChanged(index, index);
        return true;
    case IsSoloRole:
        track.isSolo = value.toBool();
        emit soloTrackRequested(track.trackId, track.isSolo);
        return true;
    case VolumeScaledDbRole:
        track.volumeScaledDb = value.toFloat();
        // The item keeps the slider position, while the request carries the linear gain.
        emit volumeTrackRequested(track.trackId, LinearGainOfSliderPosition(track.volumeScaledDb));
        return true;
    case PanRole:
        track.pan = value.toFloat();
        emit panTrackRequested(track.trackId, static_cast<double>(track.pan));
        return true;
    // The enable switches and the name are only stored; no request goes out for them.
    case EnableMuteRole:
        track.enableMute = value.toBool();
        return true;
    case EnableSoloRole:
        track.enableSolo = value.toBool();
        return true;
    case InstrumentRole:
        track.instrument = value.toInt();
        emit instrumentTrackRequested(track.trackId, track.instrument);
        return true;
    case NameRole:
        track.name = value.toString();
        return true;
    default:
        return false;
    }
}

QHash<int, QByteArray> MixerTracksModel::roleNames() const
{
    // QML delegates reach the values by these names, so renaming one breaks the bindings that use
    // it.
    return {
        {IsMutedRole, "isMuted"},
        {IsSoloRole, "isSolo"},
        {VolumeScaledDbRole, "volumeScaledDb"},
        {PanRole, "pan"},
        {EnableMuteRole, "enableMute"},
        {EnableSoloRole, "enableSolo"},
        {InstrumentRole, "instrument"},
        {NameRole, "name"},
        {InstrumentModelRole, "instrumentModel"},
    };
}

} // namespace vesk::qt
