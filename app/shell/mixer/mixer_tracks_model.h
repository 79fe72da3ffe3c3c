#pragma once

#include <QAbstractListModel>
#include <memory>
#include <vector>

#include "mixer/mixer_track_item.h"

namespace vesk::qt {

// The tracks of one mixer section, in the order they were added. A change made through setData
// is stored and announced as a request signal (before dataChanged); the mixer controller passes
// the requests on to the player. GUI thread only.
class MixerTracksModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        IsMutedRole = Qt::UserRole + 1,
        IsSoloRole,
        VolumeScaledDbRole,
        PanRole,
        EnableMuteRole,
        EnableSoloRole,
        InstrumentRole,
        NameRole,
        InstrumentModelRole,
    };

    explicit MixerTracksModel(QObject* parent = nullptr);

    void AddTrack(std::unique_ptr<MixerTrackItem> track);
    // The track of that row; the row must be below rowCount().
    MixerTrackItem* TrackAt(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void instrumentTrackRequested(int trackId, int instrumentValue);
    void muteTrackRequested(int trackId, bool value);
    void panTrackRequested(int trackId, double value);
    void soloTrackRequested(int trackId, bool value);
    void volumeTrackRequested(int trackId, double linearValue);

private:
    bool HoldsRow(const QModelIndex& index) const;
    // Stores the value of an editable role and emits its request; false for any other role.
    bool Store(MixerTrackItem& track, const QModelIndex& index, const QVariant& value, int role);

    std::vector<std::unique_ptr<MixerTrackItem>> tracks_;
};

} // namespace vesk::qt
