/*
 * Reads the player's current track state into a fresh mixer model. Tracks are sorted into two
 * sections that are filled first and handed to the model afterwards, so an empty one can be
 * dropped and the section switches can be worked out from all their tracks. The items are a
 * snapshot: nothing here updates them when the player changes later.
 */
#include "mixer/mixer_model_builder.h"

#include "mixer/mixer_units.h"
#include "player_chain/quenta_interface.h"

namespace vesk::qt {

namespace {

constexpr uint16_t percussionTrack = 9;

std::unique_ptr<MixerTrackItem> MakeTrack(QuentaInterface& player, uint16_t trackId, const std::string& name,
                                          StringValueListModel* choices)
{
    auto track = std::make_unique<MixerTrackItem>();
    track->trackId = trackId;
    track->isMuted = player.GetTrackIsMuted(trackId);
    track->isSolo = player.GetTrackIsSoloed(trackId);
    track->pan = mixer_units::ViewPanFromPlayer(player.GetTrackPan(trackId));
    track->volumeScaledDb = mixer_units::SliderPositionFromPlayerVolume(player.GetTrackVolume(trackId));
    track->instrument = player.GetTrackProgramId(trackId);
    // Only borrowed, so the list must outlive the track.
    track->instrumentModel = choices;
    track->name = QString::fromStdString(name);
    return track;
}

// Hands a section with tracks over to the model; one without is dropped.
void AddIfNotEmpty(MixerModel& model, std::unique_ptr<MixerSectionItem> section)
{
    // Without tracks both all-tracks checks are true, so an empty section would show as muted and
    // soloed.
    if (section->TrackCount() == 0)
        return;
    section->isSolo = section->AllTracksSoloed();
    section->isMuted = section->AllTracksMuted();
    // From here the model deletes the section; release() below keeps the unique_ptr from deleting
    // it too.
    section->setParent(&model);
    model.AddSection(section.release());
}

} // namespace

std::unique_ptr<StringValueListModel> MakeChoiceList(const std::map<QString, int>& programsByName)
{
    auto list = std::make_unique<StringValueListModel>();
    for (const auto& [name, program] : programsByName)
        list->AddItem({name, program});
    return list;
}

std::unique_ptr<MixerModel> BuildMixerModel(QuentaInterface& player, StringValueListModel* instruments,
                                            StringValueListModel* drumKits)
{
    auto model = std::make_unique<MixerModel>();
    auto instrumentals =
        std::make_unique<MixerSectionItem>(nullptr, QStringLiteral("Instruments"), QString());
    auto vocals = std::make_unique<MixerSectionItem>(
        nullptr, QStringLiteral("Vocal Parts"),
        QStringLiteral("Virtual instrument representation of vocal parts"));
    for (const auto& [trackId, name] : player.GetTrackNamesByTrackId()) {
        // List and section are chosen separately: a vocal track 9 would stand under the vocal
        // parts with the drum kits.
        StringValueListModel* choices = trackId == percussionTrack ? drumKits : instruments;
        MixerSectionItem& section = player.GetTrackIsVocalTrack(trackId) ? *vocals : *instrumentals;
        section.tracksModel()->AddTrack(MakeTrack(player, trackId, name, choices));
    }
    // Instruments come first, but without them the vocal section takes row 0, so a row number does
    // not tell the kind of section.
    AddIfNotEmpty(*model, std::move(instrumentals));
    AddIfNotEmpty(*model, std::move(vocals));
    return model;
}

} // namespace vesk::qt
