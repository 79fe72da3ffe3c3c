#pragma once

// The product's mixer: shows the current song's tracks of the product player in the wrapped
// "MixerView.qml" and passes the user's changes of mute, solo, instrument, pan, volume, section
// switches, click volume, tempo scale and transposition to the player; "Reset Mixer" puts the
// song's defaults back. Made anew for every song by the main window.
//
// A player that is not a product player leaves the controller inert. The view is given a new
// model before the old model and its choice lists are released (with deleteLater), so the view
// never shows a destroyed model. GUI thread only.

#include <QObject>

#include <functional>
#include <memory>

#include "mixer/mixer_controller.h"
#include "mixer/mixer_model.h"
#include "mixer/string_value_list_model.h"

class Interface;
class QuentaInterface;
class QQmlEngine;

namespace vesk {
class AppSettings;
}

namespace vesk::qt {

class MixerControllerKX : public MixerController {
    Q_OBJECT

public:
    // Applies the stored click volume, connects the view and builds the model.
    MixerControllerKX(QObject* mixerItem, QQmlEngine* engine, std::shared_ptr<Interface> player,
                      std::shared_ptr<AppSettings> settings);
    ~MixerControllerKX() override;

private slots:
    void instrumentTrackRequested(int trackId, int value);
    void muteTrackRequested(int trackId, bool value);
    void muteSectionRequested_(int index, bool value);
    void onClickVolumeSet_(double valueDB);
    void onTempoScaleSet_(double value);
    void onTransposeSet_(double value);
    void onResetClicked_();
    void panTrackRequested(int trackId, double value);
    void soloTrackRequested(int trackId, bool value);
    void soloSectionRequested_(int index, bool value);
    void volumeTrackRequested(int trackId, double linearVolume);

private:
    struct DeleteLater {
        void operator()(QObject* object) const;
    };

    void ApplyStoredClickVolume_();
    void ConnectView_();
    void Rebuild_();
    void ConnectModel_(const MixerModel& model);

    void SetTrackMuted_(int trackId, bool value);
    void SetTrackSoloed_(int trackId, bool value);
    // Sets the switch of the track's section to whether all its tracks are in that state.
    void UpdateSectionOfTrack_(int trackId, bool MixerSectionItem::*flag,
                               bool (MixerSectionItem::*allTracks)() const);
    // Runs `update` on each track of the requested section; a track it changed (true) is redrawn.
    void UpdateTracksOfSection_(int index, const std::function<bool(MixerTrackItem&)>& update);
    // The section of a request's index, or null after reporting the bad index.
    MixerSectionItem* RequestedSection_(int index);
    template <class Visit>
    void ForEachTrack_(Visit visit) const;
    void WriteViewProperty_(const char* name, const QVariant& value);
    // Runs a slot's work; a failure reaches the user as an error.
    void Run_(const std::function<void()>& work);

    std::shared_ptr<QuentaInterface> player_;
    std::unique_ptr<MixerModel, DeleteLater> model_;
    std::shared_ptr<StringValueListModel> instruments_;
    std::shared_ptr<StringValueListModel> drumKits_;
    std::shared_ptr<AppSettings> settings_;
};

} // namespace vesk::qt
