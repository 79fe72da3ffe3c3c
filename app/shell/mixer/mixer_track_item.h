#pragma once

#include <QObject>
#include <QString>

class StringValueListModel;

namespace vesk::qt {

// The mixer state of one MIDI track as the mixer view shows it. Owned by its MixerTracksModel.
class MixerTrackItem : public QObject {
public:
    QString name;
    int trackId = -1; // the player's track number
    bool isMuted = false;
    bool isSolo = false;
    float volumeScaledDb = 1.0f; // slider position exp(dB / 25): 1.0 is 0 dB
    float pan = 0.0f;            // -1.0 left to 1.0 right
    bool enableMute = true;
    bool enableSolo = true;
    int instrument = 0;                              // program number, a value of instrumentModel
    StringValueListModel* instrumentModel = nullptr; // not owned
};

} // namespace vesk::qt
