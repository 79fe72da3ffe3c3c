#pragma once

#include <QObject>
#include <QString>

#include "mixer/mixer_tracks_model.h"

namespace vesk::qt {

// One section of the mixer (for example the instruments, or the vocal parts): a title with its
// tool tip, the section's mute and solo switches and its tracks, which it owns through its
// tracks model (a QObject child).
class MixerSectionItem : public QObject {
public:
    MixerSectionItem(QObject* parent, QString name, QString tooltip);

    MixerTracksModel* tracksModel() const { return tracksModel_; }

    // True for a section without tracks.
    bool AllTracksMuted() const;
    bool AllTracksSoloed() const;
    bool HasTrack(int trackId) const;
    int TrackCount() const;

    QString name;
    QString tooltip; // empty: no tool tip
    bool isMuted = false;
    bool isSolo = false;

private:
    template <class Predicate>
    bool AllTracks(Predicate predicate) const;

    MixerTracksModel* tracksModel_;
};

} // namespace vesk::qt
