/*
 * Carries changes made in the mixer view to the product player and builds the view's model from
 * the player's state. A change to a track or section is stored in its item by setData, whose
 * request signal runs a slot here; the slot converts the value and calls the player. Mute and solo
 * also pass between levels: a track's switch updates its section's, and a section's switch updates
 * its tracks'. These follow-up writes go straight into the items, not through setData, so they
 * raise no further requests themselves.
 */
#include "mixer/mixer_controller_kx.h"

#include <QVariant>

#include <exception>
#include <utility>

#include "interface.h"
#include "mixer/gm_program_names.h"
#include "mixer/mixer_model_builder.h"
#include "mixer/mixer_units.h"
#include "mixer/mixer_view_names.h"
#include "player_chain/quenta_interface.h"
#include "settings/app_settings.h"

namespace vesk::qt {

using namespace MixerViewNames;

namespace {

const char* const failureTitle = "Mixer Error";
const char* const missingSectionMessage =
    "A section mute request was issued for a section that does not exist.";
const char* const missingSectionTitle = "Error Muting Section";

} // namespace

void MixerControllerKX::DeleteLater::operator()(QObject* object) const
{
    // Deletion waits for the event loop, so view code still using the object can finish first. The
    // object must not be null.
    object->deleteLater();
}

MixerControllerKX::MixerControllerKX(QObject* mixerItem, QQmlEngine* engine,
                                     std::shared_ptr<Interface> player, std::shared_ptr<AppSettings> settings)
    : MixerController(mixerItem, engine)
    , player_(std::dynamic_pointer_cast<QuentaInterface>(std::move(player)))
{
    // Without a product player no slot is connected and model_ stays null.
    if (!player_)
        return;
    settings_ = std::move(settings);
    // Written before the view's signals are connected, so it cannot come back through
    // onClickVolumeSet_.
    ApplyStoredClickVolume_();
    ConnectView_();
    Rebuild_();
}

MixerControllerKX::~MixerControllerKX() = default;

void MixerControllerKX::ApplyStoredClickVolume_()
{
    // Without settings the gain is 1.0: 0 dB, player level 127, slider position 1.0. A stored 0.5
    // is about -6.02 dB, level 89 and position 0.786.
    const double gain = settings_ ? settings_->GetClickVolumeLinear() : 1.0;
    const double db = mixer_units::ClickDbFromStoredGain(gain);
    player_->SetClickVolume(mixer_units::PlayerVolumeFromDb(db));
    WriteViewProperty_(kClickVolumeControlValueScaledDb, mixer_units::SliderPositionFromDb(db));
}

void MixerControllerKX::ConnectView_()
{
    QObject* view = GetQmlObject();
    const auto unique = Qt::UniqueConnection;
    // String-based connections are checked only at run time, so each slot's name and parameter
    // types must match its declaration in the class.
    connect(view, kClickVolumeSet, this, SLOT(onClickVolumeSet_(double)), unique);
    connect(view, kTempoScaleSet, this, SLOT(onTempoScaleSet_(double)), unique);
    connect(view, kTransposeSet, this, SLOT(onTransposeSet_(double)), unique);
    connect(view, kResetMixerClicked, this, SLOT(onResetClicked_()), unique);
}

void MixerControllerKX::Rebuild_()
{
    // The tracks hold plain pointers to these lists, so the lists are kept in members and replaced
    // after the model. An exception while building leaves the old model in place.
    std::shared_ptr<StringValueListModel> instruments(MakeChoiceList(GmInstrumentsByName()).release(),
                                                      DeleteLater());
    std::shared_ptr<StringValueListModel> drumKits(MakeChoiceList(GmDrumKitsByName()).release(),
                                                   DeleteLater());
    std::unique_ptr<MixerModel, DeleteLater> model(
        BuildMixerModel(*player_, instruments.get(), drumKits.get()).release());
    ConnectModel_(*model);
    WriteViewProperty_(kMixerModel, QVariant::fromValue(model.get()));
    // The view shows the new model now; the old one and its lists go once it has let go of them.
    model_ = std::move(model);
    instruments_ = std::move(instruments);
    drumKits_ = std::move(drumKits);
}

void MixerControllerKX::ConnectModel_(const MixerModel& model)
{
    const auto unique = Qt::UniqueConnection;
    for (int row = 0; row < model.rowCount(); ++row) {
        const MixerTracksModel* tracks = model.SectionAt(row)->tracksModel();
        connect(tracks, &MixerTracksModel::instrumentTrackRequested, this,
                &MixerControllerKX::instrumentTrackRequested, unique);
        connect(tracks, &MixerTracksModel::muteTrackRequested, this, &MixerControllerKX::muteTrackRequested,
                unique);
        connect(tracks, &MixerTracksModel::panTrackRequested, this, &MixerControllerKX::panTrackRequested,
                unique);
        connect(tracks, &MixerTracksModel::soloTrackRequested, this, &MixerControllerKX::soloTrackRequested,
                unique);
        connect(tracks, &MixerTracksModel::volumeTrackRequested, this,
                &MixerControllerKX::volumeTrackRequested, unique);
        // These two signals belong to the whole model, yet the loop connects them once per
        // section; UniqueConnection refuses the repeats, so one section mute calls the slot once.
        connect(&model, &MixerModel::muteSectionRequested, this, &MixerControllerKX::muteSectionRequested_,
                unique);
        connect(&model, &MixerModel::soloSectionRequested, this, &MixerControllerKX::soloSectionRequested_,
                unique);
    }
}

void MixerControllerKX::instrumentTrackRequested(int trackId, int value)
{
    Run_([&] { player_->SetTrackProgramId(trackId, static_cast<uint8_t>(value)); });
}

void MixerControllerKX::muteTrackRequested(int trackId, bool value)
{
    Run_([&] {
        SetTrackMuted_(trackId, value);
        // The item already holds the new value, as the tracks model stores it before it emits.
        // With two tracks, muting the second while the first is muted turns the section's switch
        // on; unmuting either turns it off.
        UpdateSectionOfTrack_(trackId, &MixerSectionItem::isMuted, &MixerSectionItem::AllTracksMuted);
    });
}

void MixerControllerKX::muteSectionRequested_(int index, bool value)
{
    Run_([&] {
        UpdateTracksOfSection_(index, [&](MixerTrackItem& track) {
            SetTrackMuted_(track.trackId, value);
            track.isMuted = value;
            return true;
        });
    });
}

void MixerControllerKX::onClickVolumeSet_(double valueDB)
{
    Run_([&] {
        player_->SetClickVolume(mixer_units::PlayerVolumeFromDb(valueDB));
        // Leaves only the lambda; the level then holds in the player but is not stored.
        if (!settings_)
            return;
        settings_->SetClickVolumeLinear(mixer_units::LinearGainFromDb(valueDB));
        settings_->Save();
    });
}

void MixerControllerKX::onTempoScaleSet_(double value)
{
    Run_([&] {
        player_->SetTempoScale(mixer_units::TempoScaleFromSlider(value));
        player_->UpdateOnce();
    });
}

void MixerControllerKX::onTransposeSet_(double value)
{
    Run_([&] {
        player_->SetTransposition(mixer_units::SemitonesFromSlider(value));
        player_->UpdateOnce();
    });
}

void MixerControllerKX::onResetClicked_()
{
    Run_([&] {
        player_->ResetMixerToDefaultSettings();
        // The items hold values read when the model was built, so after a reset the whole model is
        // built anew.
        Rebuild_();
    });
}

void MixerControllerKX::panTrackRequested(int trackId, double value)
{
    Run_([&] { player_->SetTrackPan(trackId, mixer_units::PlayerPanFromView(value)); });
}

void MixerControllerKX::soloTrackRequested(int trackId, bool value)
{
    Run_([&] {
        SetTrackSoloed_(trackId, value);
        UpdateSectionOfTrack_(trackId, &MixerSectionItem::isSolo, &MixerSectionItem::AllTracksSoloed);
    });
}

void MixerControllerKX::soloSectionRequested_(int index, bool value)
{
    Run_([&] {
        UpdateTracksOfSection_(index, [&](MixerTrackItem& track) {
            // Each SetTrackSoloed_ call walks all tracks twice, so a track already in the wanted
            // state is skipped and not redrawn.
            if (track.isSolo == value)
                return false;
            SetTrackSoloed_(track.trackId, value);
            track.isSolo = value;
            return true;
        });
    });
}

void MixerControllerKX::volumeTrackRequested(int trackId, double linearVolume)
{
    // Slider position 0.5 arrives as a gain of about 0.136, which is about -17.3 dB and level 46.
    Run_([&] { player_->SetTrackVolume(trackId, mixer_units::PlayerVolumeFromLinearGain(linearVolume)); });
}

void MixerControllerKX::SetTrackMuted_(int trackId, bool value)
{
    player_->SetTrackIsMuted(trackId, value);
}

// Flags the tracks that are silent because another is soloed, by a call separate from the user's
// mute. With tracks 0, 1 and 2, soloing 1 flags 0 and 2; soloing 2 too clears its flag; ending the
// last solo clears all flags. Solo state is read from the player, since a section change updates
// each item only after this call.
void MixerControllerKX::SetTrackSoloed_(int trackId, bool value)
{
    player_->SetTrackIsSoloed(trackId, value);
    bool anySolo = value;
    ForEachTrack_(
        [&](const MixerTrackItem& track) { anySolo = anySolo || player_->GetTrackIsSoloed(track.trackId); });
    ForEachTrack_([&](const MixerTrackItem& track) {
        player_->SetTrackIsMutedByOtherSolo(track.trackId,
                                            anySolo && !player_->GetTrackIsSoloed(track.trackId));
    });
}

void MixerControllerKX::UpdateTracksOfSection_(int index, const std::function<bool(MixerTrackItem&)>& update)
{
    MixerSectionItem* section = RequestedSection_(index);
    if (section == nullptr)
        return;
    MixerTracksModel* tracks = section->tracksModel();
    for (int row = 0; row < tracks->rowCount(); ++row) {
        // The update writes to the item directly and not through the model, so the change is
        // announced here.
        if (update(*tracks->TrackAt(row)))
            emit tracks->dataChanged(tracks->index(row), tracks->index(row));
    }
}

void MixerControllerKX::UpdateSectionOfTrack_(int trackId, bool MixerSectionItem::*flag,
                                              bool (MixerSectionItem::*allTracks)() const)
{
    const int row = model_->SectionIndexOfTrack(trackId);
    if (row < 0)
        return;
    MixerSectionItem* section = model_->SectionAt(row);
    section->*flag = (section->*allTracks)();
    emit model_->dataChanged(model_->index(row), model_->index(row));
}

MixerSectionItem* MixerControllerKX::RequestedSection_(int index)
{
    if (index < 0 || index >= model_->rowCount()) {
        emit error(missingSectionMessage, missingSectionTitle);
        return nullptr;
    }
    return model_->SectionAt(index);
}

template <class Visit>
void MixerControllerKX::ForEachTrack_(Visit visit) const
{
    for (int section = 0; section < model_->rowCount(); ++section) {
        const MixerTracksModel* tracks = model_->SectionAt(section)->tracksModel();
        for (int row = 0; row < tracks->rowCount(); ++row)
            visit(*tracks->TrackAt(row));
    }
}

void MixerControllerKX::WriteViewProperty_(const char* name, const QVariant& value)
{
    QObject* view = GetQmlObject();
    // setProperty() also returns false for a name the view does not declare; Qt then makes a
    // dynamic property, and this warning is the only sign.
    if (view == nullptr || !view->setProperty(name, value))
        qWarning("The mixer view has no property %s", name);
}

void MixerControllerKX::Run_(const std::function<void()>& work)
{
    // Exceptions must not leave a slot called by Qt. The work ends before Run_ returns, so the
    // lambdas may capture parameters by reference; player calls made before a throw are not
    // undone.
    try {
        work();
    } catch (const std::exception& e) {
        emit error(e.what(), failureTitle);
    }
}

} // namespace vesk::qt
