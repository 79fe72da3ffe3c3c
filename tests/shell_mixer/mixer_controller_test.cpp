// The product's mixer over the product player of a fixture show: the sections it builds, how
// mute and solo of tracks and sections reach the player, the stored click volume, and the
// factory that makes it.

#include <QSettings>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "factory/quenta_player_factory.h"
#include "mixer/mixer_view_names.h"
#include "mixer/string_value_list_model.h"
#include "mixer_fixture.h"
#include "test_player_factory.h"

using vesk::qt::MixerControllerKX;
using vesk::qt::MixerModel;
using vesk::qt::MixerTracksModel;
using vesk::shell_test::MixerTest;

namespace MixerViewNames = vesk::qt::MixerViewNames;

namespace {

// What one section row shows, copied into plain values so that a whole mixer compares in one
// EXPECT_EQ. The order of trackIds counts: {0, 9} and {9, 0} differ.
struct ShownSection {
    std::string name;
    std::string tooltip;
    std::vector<int> trackIds;
    bool operator==(const ShownSection&) const = default;
};

// GoogleTest uses this operator to print failed comparisons readably, for example "Instruments ():
// 0 9".
std::ostream& operator<<(std::ostream& out, const ShownSection& section)
{
    out << section.name << " (" << section.tooltip << "):";
    for (int id : section.trackIds)
        out << ' ' << id;
    return out;
}

// Reads the sections through the model's roles, so the roles are tested along with the grouping. A
// model without rows gives an empty vector, as song 3 expects.
std::vector<ShownSection> Sections(const MixerModel& model)
{
    std::vector<ShownSection> shown;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row);
        auto* tracks = model.data(index, MixerModel::TracksModelRole).value<MixerTracksModel*>();
        ShownSection section{model.data(index, MixerModel::NameRole).toString().toStdString(),
                             model.data(index, MixerModel::TooltipRole).toString().toStdString(),
                             {}};
        for (int track = 0; track < tracks->rowCount(); ++track)
            section.trackIds.push_back(tracks->TrackAt(track)->trackId);
        shown.push_back(section);
    }
    return shown;
}

const ShownSection instruments{"Instruments", "", {0, 9}};
const ShownSection vocalParts{"Vocal Parts", "Virtual instrument representation of vocal parts", {1}};

TEST_F(MixerTest, SectionsFollowTheSongsTracks)
{
    struct Case {
        std::string song;
        std::vector<ShownSection> sections;
    };
    // A kind of track that the song lacks must leave no empty section behind: song 2 has no
    // "Instruments" row, and song 3 has no rows.
    const std::vector<Case> cases = {
        {"1", {instruments, vocalParts}},
        {"2", {{"Vocal Parts", "Virtual instrument representation of vocal parts", {2, 3}}}},
        {"3", {}},
    };
    for (const Case& c : cases) {
        OpenMixer(c.song);
        // A song without tracks still gives the view a model, one with zero rows; null here would
        // mean that no mixer was set up.
        ASSERT_NE(Model(), nullptr) << "song " << c.song;
        EXPECT_EQ(Sections(*Model()), c.sections) << "song " << c.song;
        CloseMixer();
    }
}

TEST_F(MixerTest, TracksShowThePlayersValuesAndTheirChoices)
{
    OpenMixer();
    // The piano sits at the ends of the player's ranges: pan 0 of 127 becomes -1, and volume 127
    // becomes slider position 1.
    const auto& piano = Track(0);
    EXPECT_EQ(piano.name, "Piano");
    EXPECT_FLOAT_EQ(piano.pan, -1.0f);
    EXPECT_FLOAT_EQ(piano.volumeScaledDb, 1.0f);
    EXPECT_EQ(piano.instrument, 5);
    EXPECT_EQ(piano.instrumentModel->rowCount(), 128);
    EXPECT_TRUE(piano.enableMute && piano.enableSolo);

    const auto& vocal = Track(1);
    EXPECT_FLOAT_EQ(vocal.pan, 1.0f);
    EXPECT_NEAR(vocal.volumeScaledDb, 0.6208f, 1e-4);
    EXPECT_EQ(vocal.instrument, 52);
    // The pointers are compared, not the contents: both melodic tracks must share one instrument
    // list, while the drums have their own.
    EXPECT_EQ(vocal.instrumentModel, piano.instrumentModel);

    const auto& drums = Track(9);
    EXPECT_FLOAT_EQ(drums.volumeScaledDb, 0.0f);
    // The instrument is a program number and not a row: 25 is valid although the drum list has 11
    // rows.
    EXPECT_EQ(drums.instrument, 25);
    ASSERT_EQ(drums.instrumentModel->rowCount(), 11);
    EXPECT_EQ(
        drums.instrumentModel->data(drums.instrumentModel->index(0), StringValueListModel::DisplayNameRole),
        "808/909 Drums");
}

TEST_F(MixerTest, TrackEditsReachThePlayer)
{
    OpenMixer();
    // View pan 0 falls on 63.5 of the player's 0-127 scale and is truncated to 63.
    SetTrack(0, MixerTracksModel::PanRole, 0.0);
    // The slider position of a level is exp(dB / 25), so this writes about 0.7866 for -6 dB. The
    // expected 89 fits 127 times the square root of the gain, truncated: the gain is 0.501, its
    // root 0.708 and the product 89.9.
    SetTrack(1, MixerTracksModel::VolumeScaledDbRole, std::exp(-6.0 / 25));
    SetTrack(9, MixerTracksModel::InstrumentRole, 40);
    SetTrack(0, MixerTracksModel::IsMutedRole, true);
    EXPECT_EQ(Player().GetTrackPan(0), 63);
    EXPECT_EQ(Player().GetTrackVolume(1), 89);
    EXPECT_EQ(Player().GetTrackProgramId(9), 40);
    EXPECT_TRUE(Player().GetTrackIsMuted(0));
    // A mute by hand and a mute caused by another track's solo are separate flags; setting the
    // first must leave the second clear.
    EXPECT_FALSE(Player().GetTrackIsMutedByOtherSolo(0));
}

TEST_F(MixerTest, SoloingATrackMutesTheOthersBySoloUntilItIsReleased)
{
    OpenMixer();
    SetTrack(0, MixerTracksModel::IsSoloRole, true);
    EXPECT_TRUE(Player().GetTrackIsSoloed(0));
    EXPECT_FALSE(Player().GetTrackIsMutedByOtherSolo(0));
    EXPECT_TRUE(Player().GetTrackIsMutedByOtherSolo(1));
    EXPECT_TRUE(Player().GetTrackIsMutedByOtherSolo(9));
    // A section counts as soloed only when all its tracks are; section 0 holds both Piano and
    // Drums.
    EXPECT_FALSE(Model()->SectionAt(0)->isSolo) << "the drums are not soloed";

    SetTrack(9, MixerTracksModel::IsSoloRole, true);
    EXPECT_FALSE(Player().GetTrackIsMutedByOtherSolo(9));
    EXPECT_TRUE(Model()->SectionAt(0)->isSolo) << "every instrument is soloed";

    // The mutes by solo must be gone once the last solo is released, also for Lead Vocal, which
    // was never soloed itself.
    SetTrack(0, MixerTracksModel::IsSoloRole, false);
    SetTrack(9, MixerTracksModel::IsSoloRole, false);
    for (uint16_t track : {0, 1, 9})
        EXPECT_FALSE(Player().GetTrackIsMutedByOtherSolo(track)) << "track " << track;
    EXPECT_FALSE(Model()->SectionAt(0)->isSolo);
}

TEST_F(MixerTest, SectionSoloChangesOnlyTracksNotYetInThatState)
{
    OpenMixer();
    SetSection(1, MixerModel::IsSoloRole, true);
    EXPECT_TRUE(Player().GetTrackIsSoloed(1));
    EXPECT_TRUE(Track(1).isSolo);
    EXPECT_TRUE(Player().GetTrackIsMutedByOtherSolo(0));

    // Were the soloed track touched again, its solo would mute the piano by solo once more.
    Player().SetTrackIsMutedByOtherSolo(0, false);
    // The model accepts the repeated write, since SetSection expects setData to return true, but
    // the request must not reach the track that is already soloed.
    SetSection(1, MixerModel::IsSoloRole, true);
    EXPECT_FALSE(Player().GetTrackIsMutedByOtherSolo(0));

    SetSection(1, MixerModel::IsSoloRole, false);
    EXPECT_FALSE(Player().GetTrackIsSoloed(1));
    EXPECT_FALSE(Player().GetTrackIsMutedByOtherSolo(9));
}

TEST_F(MixerTest, SectionMuteSetsEveryTrackAndATrackMuteUpdatesItsSection)
{
    OpenMixer();
    // Muting one of the section's two tracks is not enough; the section reads as muted once Drums
    // follows.
    SetTrack(0, MixerTracksModel::IsMutedRole, true);
    EXPECT_FALSE(Model()->SectionAt(0)->isMuted);
    SetTrack(9, MixerTracksModel::IsMutedRole, true);
    EXPECT_TRUE(Model()->SectionAt(0)->isMuted);

    SetSection(0, MixerModel::IsMutedRole, false);
    EXPECT_FALSE(Player().GetTrackIsMuted(0));
    EXPECT_FALSE(Player().GetTrackIsMuted(9));
    EXPECT_FALSE(Track(0).isMuted || Track(9).isMuted);

    // Attached after the unmute above, the spy counts only the next request: one dataChanged for
    // Piano and one for Drums.
    QSignalSpy trackChanges(Model()->SectionAt(0)->tracksModel(), &MixerTracksModel::dataChanged);
    SetSection(0, MixerModel::IsMutedRole, true);
    EXPECT_EQ(trackChanges.count(), 2) << "every track is set, whatever its state";
    EXPECT_TRUE(Player().GetTrackIsMuted(0));
    EXPECT_TRUE(Player().GetTrackIsMuted(9));
    EXPECT_FALSE(Player().GetTrackIsMuted(1));
}

TEST_F(MixerTest, ARequestForAMissingSectionIsReportedAndChangesNothing)
{
    MixerControllerKX& mixer = OpenMixer();
    QSignalSpy errors(&mixer, &MixerControllerKX::error);
    MixerModel& model = *Model();
    // Sections 0 and 1 exist, so these indexes lie just outside either end. Emitting the model's
    // signals directly hands them to the controller without going through a row.
    for (int index : {-1, 2}) {
        emit model.muteSectionRequested(index, true);
        emit model.soloSectionRequested(index, true);
    }
    // Two indexes times two signals make four reports, and the loop below expects the same text
    // and title from each, solo requests included.
    ASSERT_EQ(errors.count(), 4);
    for (const QList<QVariant>& report : errors) {
        EXPECT_EQ(report.at(0).value<std::string>(),
                  "A section mute request was issued for a section that does not exist.");
        EXPECT_EQ(report.at(1).value<std::string>(), "Error Muting Section");
    }
    for (uint16_t track : {0, 1, 9})
        EXPECT_FALSE(Player().GetTrackIsMuted(track) || Player().GetTrackIsSoloed(track))
            << "track " << track;
}

TEST_F(MixerTest, TheStoredClickVolumeIsAppliedHeldToTheMidiRange)
{
    struct Case {
        QVariant stored;
        int sent;
        double sliderPosition;
    };
    // A stored gain becomes 20 * log10(gain) decibels and then the slider position exp(dB / 25).
    // So 0.1778279 is -15 dB at exp(-0.6) = 0.5488, and 10.0 is +20 dB, held at 127 and position
    // 1.
    const std::vector<Case> cases = {
        {1.0, 127, 1.0},         {10.0, 127, 1.0},                   // above 0 dB: held, never wrapped
        {0.1778279, 53, 0.5488},                                     // -15 dB
        {0.0, 53, 0.5488},                                           // not a level: the lowest one
        {-1.0, 53, 0.5488},      {QStringLiteral("loud"), 127, 1.0}, // not a number: the default
    };
    for (const Case& c : cases) {
        // The temporary QSettings writes its value out when it is destroyed at the end of this
        // statement, before Load() reads the settings and the new mixer applies them.
        QSettings(QString::fromStdString(SettingsFile()), QSettings::IniFormat)
            .setValue("clickVolumeLinear", c.stored);
        Settings().Load();
        OpenMixer();
        EXPECT_EQ(Player().GetClickVolume(), c.sent) << c.stored.toString().toStdString();
        EXPECT_NEAR(View()->property(MixerViewNames::kClickVolumeControlValueScaledDb).toDouble(),
                    c.sliderPosition, 1e-4)
            << c.stored.toString().toStdString();
        CloseMixer();
    }
}

TEST_F(MixerTest, AMovedClickSliderIsSentAndStored)
{
    OpenMixer();
    // The argument is in decibels, while the settings keep the linear gain 10^(-15 / 20) = 0.1778.
    // The method is looked up by name at run time, so a rename in the view shows up as a false
    // result here.
    ASSERT_TRUE(QMetaObject::invokeMethod(View(), "clickVolumeSet", Q_ARG(double, -15.0)));
    EXPECT_EQ(Player().GetClickVolume(), 53);
    EXPECT_NEAR(Settings().GetClickVolumeLinear(), 0.1778, 1e-4);
    EXPECT_NEAR(QSettings(QString::fromStdString(SettingsFile()), QSettings::IniFormat)
                    .value("clickVolumeLinear")
                    .toDouble(),
                0.1778, 1e-4);
}

TEST_F(MixerTest, TheProductFactoryMakesTheProductsMixerOverItsPlayer)
{
    vesk::qt::QuentaPlayerFactory product;
    // The test loads no song itself: the sections expected below are those of song 1, which the
    // player already has after opening.
    auto mixer = product.CreateMixerController(View(), &Engine(), SharedPlayer(), SharedSettings());
    ASSERT_NE(dynamic_cast<MixerControllerKX*>(mixer.get()), nullptr);
    ASSERT_NE(Model(), nullptr) << "the player was taken for the product player";
    EXPECT_EQ(Sections(*Model()), (std::vector<ShownSection>{instruments, vocalParts}));

    vesk::shell_test::TestPlayerFactory generic(vesk::ProductConstants{});
    // Null is a regular result of CreateMixerController, given by a factory that has no mixer to
    // offer.
    EXPECT_EQ(generic.CreateMixerController(View(), &Engine(), SharedPlayer(), SharedSettings()), nullptr);
}

} // namespace
