/*
 * Exercises the track, section and mixer models directly, without a view. SignalLog turns signals
 * into a list of Emitted values, so a test can compare both content and order with one equality
 * check. The edit tests run a table of EditCase rows, build fresh models for each case and attach
 * the log after filling them, so that only the edit is recorded. The remaining tests cover reading
 * by role, indexes outside the model, lookups by track id, ownership and the rules of Qt's item
 * models.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractItemModelTester>
#include <QMetaType>
#include <QPointer>

#include <gtest/gtest.h>

#include "mixer/mixer_model.h"
#include "mixer/string_value_list_model.h"

using vesk::qt::MixerModel;
using vesk::qt::MixerSectionItem;
using vesk::qt::MixerTrackItem;
using vesk::qt::MixerTracksModel;

namespace {

// A signal a model emitted: a request (track id or section row, requested value) or a
// dataChanged (row, roles).
struct Emitted {
    std::string signal;
    int id = 0;
    // Bool and int arguments are stored as double too, so a mute request for true is recorded as
    // 1.0.
    double value = 0.0;
    QList<int> roles;
};

bool operator==(const Emitted& a, const Emitted& b)
{
    // The tolerance grows with the expected value. It is needed because volumes start as floats
    // and the table gives rounded numbers: for 0.501187 a difference of about 1.5e-6 is accepted.
    return a.signal == b.signal && a.id == b.id &&
           std::abs(a.value - b.value) <= 1e-6 * (1.0 + std::abs(b.value)) && a.roles == b.roles;
}

// GoogleTest finds this function by argument lookup and uses it to print both lists when a
// comparison fails.
void PrintTo(const Emitted& e, std::ostream* os)
{
    *os << e.signal << "(" << e.id << ", " << e.value << ", [";
    for (int role : e.roles)
        *os << " " << role;
    *os << " ])";
}

// Records, in order, every request and dataChanged signal of a model.
class SignalLog {
public:
    // The connections capture this and have no context object, so the log must stay at its address
    // and the model must not emit once the log is gone. Tests declare the log after the model.
    explicit SignalLog(QAbstractItemModel* model)
    {
        QObject::connect(
            model, &QAbstractItemModel::dataChanged,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
                // The log keeps just one row number, so a change that spans several rows or
                // columns fails here instead of being recorded in part.
                EXPECT_EQ(topLeft, bottomRight);
                emitted.push_back({"dataChanged", topLeft.row(), 0.0, roles});
            });
    }

    // Requests are recorded only after this call; the constructor alone covers dataChanged. Both
    // kinds go into the same list, which is what makes their relative order testable.
    void Watch(MixerTracksModel* tracks)
    {
        QObject::connect(tracks, &MixerTracksModel::instrumentTrackRequested,
                         [this](int id, int value) { Add("instrument", id, value); });
        QObject::connect(tracks, &MixerTracksModel::muteTrackRequested,
                         [this](int id, bool value) { Add("mute", id, value); });
        QObject::connect(tracks, &MixerTracksModel::panTrackRequested,
                         [this](int id, double value) { Add("pan", id, value); });
        QObject::connect(tracks, &MixerTracksModel::soloTrackRequested,
                         [this](int id, bool value) { Add("solo", id, value); });
        QObject::connect(tracks, &MixerTracksModel::volumeTrackRequested,
                         [this](int id, double value) { Add("volume", id, value); });
    }

    void Watch(MixerModel* sections)
    {
        QObject::connect(sections, &MixerModel::muteSectionRequested,
                         [this](int row, bool value) { Add("muteSection", row, value); });
        QObject::connect(sections, &MixerModel::soloSectionRequested,
                         [this](int row, bool value) { Add("soloSection", row, value); });
    }

    std::vector<Emitted> emitted;

private:
    void Add(const char* signal, int id, double value) { emitted.push_back({signal, id, value, {}}); }
};

std::unique_ptr<MixerTrackItem> Track(int trackId, QString name, bool muted = false, bool solo = false)
{
    auto track = std::make_unique<MixerTrackItem>();
    track->trackId = trackId;
    track->name = std::move(name);
    track->isMuted = muted;
    track->isSolo = solo;
    return track;
}

// An empty role list is Qt's way of saying that any role of the row may have changed.
Emitted Changed(int row, QList<int> roles = {})
{
    return {"dataChanged", row, 0.0, std::move(roles)};
}

// One setData call on a model row: whether the model takes it and what it emits.
struct EditCase {
    const char* name;
    int role;
    // The value is both what is written and, when the edit is accepted, what data must return
    // afterwards.
    QVariant value;
    bool accepted;
    std::vector<Emitted> emitted;
};

// Edits row 1, whose track id is 9, so a request that carried the row in place of the id would be
// noticed.
TEST(MixerTracksModel, SetDataStoresTheValueAndRequestsItBeforeReportingTheChange)
{
    // A stored volume s stands for 25 * ln(s) dB, while the request carries the linear gain
    // 10^(dB/20). For -6 dB, exp(-6/25) is about 0.787 and is stored, and 0.501187 is requested;
    // 1.0 is 0 dB and maps to 1.0. Mute differs from the other edits in reporting the whole row
    // before its own role. The enabled flags and the name change without a request.
    const std::vector<EditCase> cases = {
        {"mute", 257, true, true, {{"mute", 9, 1.0, {}}, Changed(1), Changed(1, {257})}},
        {"solo", 258, true, true, {{"solo", 9, 1.0, {}}, Changed(1, {258})}},
        {"volume 0 dB", 259, 1.0f, true, {{"volume", 9, 1.0, {}}, Changed(1, {259})}},
        {"volume -6 dB",
         259,
         float(std::exp(-6.0 / 25.0)),
         true,
         {{"volume", 9, 0.501187, {}}, Changed(1, {259})}},
        {"volume -80 dB",
         259,
         float(std::exp(-80.0 / 25.0)),
         true,
         {{"volume", 9, 0.0001, {}}, Changed(1, {259})}},
        {"pan", 260, -0.5f, true, {{"pan", 9, -0.5, {}}, Changed(1, {260})}},
        {"mute button enabled", 261, false, true, {Changed(1, {261})}},
        {"solo button enabled", 262, false, true, {Changed(1, {262})}},
        {"instrument", 263, 24, true, {{"instrument", 9, 24.0, {}}, Changed(1, {263})}},
        {"name", 264, QString("Drum Kit"), true, {Changed(1, {264})}},
        {"instrument list", 265, QVariant(), false, {}},
        {"unknown role", 266, 1, false, {}},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        MixerTracksModel tracks;
        tracks.AddTrack(Track(3, "Piano"));
        tracks.AddTrack(Track(9, "Drums"));
        // Kept for refused edits, which must leave the old value in place.
        const QVariant before = tracks.data(tracks.index(1), c.role);
        SignalLog log(&tracks);
        log.Watch(&tracks);

        EXPECT_EQ(tracks.setData(tracks.index(1), c.value, c.role), c.accepted);
        EXPECT_EQ(log.emitted, c.emitted);
        EXPECT_EQ(tracks.data(tracks.index(1), c.role), c.accepted ? c.value : before);
    }
}

TEST(MixerTracksModel, RowsOutsideTheModelAreNeitherReadNorWritten)
{
    MixerTracksModel tracks;
    SignalLog log(&tracks);
    log.Watch(&tracks);
    // An empty model has no row 0, so this index is already invalid.
    EXPECT_FALSE(tracks.data(tracks.index(0), 257).isValid());
    EXPECT_FALSE(tracks.setData(tracks.index(0), true, 257));

    tracks.AddTrack(Track(3, "Piano"));
    const QModelIndex beyond = tracks.index(0).siblingAtRow(1);
    // The loop tries the root index and the row just past the single track, the two edges a caller
    // is most likely to hit.
    for (const QModelIndex& index : {QModelIndex(), beyond}) {
        EXPECT_FALSE(tracks.data(index, 264).isValid());
        EXPECT_FALSE(tracks.setData(index, true, 257));
    }
    EXPECT_TRUE(log.emitted.empty());
}

// Uses values that differ from one another where the types allow it, so that two roles swapped in
// the model show up.
TEST(MixerTracksModel, RolesGiveTheFieldsWithTheirTypes)
{
    StringValueListModel instruments;
    auto track = Track(4, "Bass", true, false);
    track->volumeScaledDb = 0.5f;
    track->pan = -0.25f;
    track->enableSolo = false;
    track->instrument = 33;
    track->instrumentModel = &instruments;
    MixerTracksModel tracks;
    tracks.AddTrack(std::move(track));

    const std::vector<std::pair<int, QVariant>> expected = {
        {257, true},
        {258, false},
        {259, 0.5f},
        {260, -0.25f},
        {261, true},
        {262, false},
        {263, 33},
        {264, QString("Bass")},
        {265, QVariant::fromValue(&instruments)},
    };
    for (const auto& [role, value] : expected) {
        SCOPED_TRACE(role);
        const QVariant got = tracks.data(tracks.index(0), role);
        // QVariant equality converts between number types, so 0.5 as a double would equal 0.5f;
        // the type is therefore compared separately.
        EXPECT_EQ(got.metaType(), value.metaType());
        EXPECT_EQ(got, value);
        EXPECT_FALSE(tracks.roleNames().value(role).isEmpty());
    }
    EXPECT_EQ(tracks.roleNames().size(), 9);
    // The nine roles run from 257 to 265, so 266 is the first one past the end.
    EXPECT_FALSE(tracks.data(tracks.index(0), 266).isValid());
}

// A section edit is a request for whoever listens to the model. It stores the section's own flag
// and leaves the tracks' flags to be set by others.
TEST(MixerModel, SetDataRequestsSectionMuteAndSoloWithoutTouchingTheTracks)
{
    const std::vector<EditCase> cases = {
        {"name", 257, QString("Band"), true, {Changed(1, {257})}},
        {"mute", 258, true, true, {{"muteSection", 1, 1.0, {}}, Changed(1, {258})}},
        {"solo", 259, true, true, {{"soloSection", 1, 1.0, {}}, Changed(1, {259})}},
        {"tracks model", 260, QVariant(), false, {}},
        {"tooltip", 261, QString("x"), false, {}},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        MixerModel sections;
        for (const char* name : {"Instruments", "Vocal Parts"}) {
            auto* section = new MixerSectionItem(&sections, name, "");
            // The row count before adding gives the tracks ids 0 and 1. The section request must
            // carry row 1.
            section->tracksModel()->AddTrack(Track(sections.rowCount(), "Track"));
            sections.AddSection(section);
        }
        const QVariant before = sections.data(sections.index(1), c.role);
        SignalLog log(&sections);
        log.Watch(&sections);
        // Watch is not called on this log, so it records only dataChanged, enough to show that no
        // track row was reported as changed.
        SignalLog trackLog(sections.SectionAt(1)->tracksModel());

        EXPECT_EQ(sections.setData(sections.index(1), c.value, c.role), c.accepted);
        EXPECT_EQ(log.emitted, c.emitted);
        EXPECT_EQ(sections.data(sections.index(1), c.role), c.accepted ? c.value : before);
        EXPECT_TRUE(trackLog.emitted.empty());
        EXPECT_FALSE(sections.SectionAt(1)->tracksModel()->TrackAt(0)->isMuted);
        EXPECT_FALSE(sections.SectionAt(1)->tracksModel()->TrackAt(0)->isSolo);
    }
}

TEST(MixerModel, RolesGiveTheSectionFields)
{
    MixerModel sections;
    auto* section =
        new MixerSectionItem(&sections, "Vocal Parts", "Virtual instrument representation of vocal parts");
    // Solo is set while mute keeps its default, so the two flags read differently and cannot be
    // mixed up unnoticed.
    section->isSolo = true;
    sections.AddSection(section);

    const QModelIndex row = sections.index(0);
    EXPECT_EQ(sections.data(row, 257), QVariant(QString("Vocal Parts")));
    EXPECT_EQ(sections.data(row, 258), QVariant(false));
    EXPECT_EQ(sections.data(row, 259), QVariant(true));
    // The role hands out the section's own tracks model, not a copy, so edits made through it
    // reach the same tracks.
    EXPECT_EQ(sections.data(row, 260).value<MixerTracksModel*>(), section->tracksModel());
    EXPECT_EQ(sections.data(row, 261), QVariant(QString("Virtual instrument representation of vocal parts")));
    EXPECT_FALSE(sections.data(row, 262).isValid());
    EXPECT_FALSE(sections.data(row.siblingAtRow(1), 257).isValid());
    EXPECT_FALSE(sections.setData(row.siblingAtRow(1), true, 258));
    const QHash<int, QByteArray> names = {
        {257, "name"}, {258, "isMuted"}, {259, "isSolo"}, {260, "tracksModel"}, {261, "tooltip"}};
    // QML delegates bind to these names; comparing the whole hash also catches a role that was
    // added or dropped.
    EXPECT_EQ(sections.roleNames(), names);
}

TEST(MixerSectionItem, SummarisesItsTracks)
{
    // With no tracks, both "all" questions are true because no track contradicts them. A caller
    // that needs at least one track must ask TrackCount as well.
    MixerSectionItem empty(nullptr, "Instruments", "");
    EXPECT_EQ(empty.TrackCount(), 0);
    EXPECT_TRUE(empty.AllTracksMuted());
    EXPECT_TRUE(empty.AllTracksSoloed());
    EXPECT_FALSE(empty.HasTrack(-1));

    MixerSectionItem section(nullptr, "Instruments", "");
    // Both tracks are muted but only track 0 is soloed, so the two summaries must come out
    // differently.
    section.tracksModel()->AddTrack(Track(0, "Piano", true, true));
    section.tracksModel()->AddTrack(Track(5, "Bass", true, false));
    EXPECT_EQ(section.TrackCount(), 2);
    EXPECT_TRUE(section.AllTracksMuted());
    EXPECT_FALSE(section.AllTracksSoloed());
    EXPECT_TRUE(section.HasTrack(5));
    EXPECT_FALSE(section.HasTrack(1));
}

TEST(MixerModel, FindsTheFirstSectionHoldingATrack)
{
    MixerModel sections;
    // Track 2 is in sections 1 and 2, and the lookup must stop at the first of them. An id that no
    // section holds gives -1.
    for (int trackId : {1, 2, 2}) {
        auto* section = new MixerSectionItem(&sections, "Section", "");
        section->tracksModel()->AddTrack(Track(trackId, "Track"));
        sections.AddSection(section);
    }
    EXPECT_EQ(sections.SectionIndexOfTrack(1), 0);
    EXPECT_EQ(sections.SectionIndexOfTrack(2), 1);
    EXPECT_EQ(sections.SectionIndexOfTrack(3), -1);
}

TEST(MixerModel, EndingTheModelEndsSectionsTracksModelsAndTracks)
{
    auto sections = std::make_unique<MixerModel>();
    auto* section = new MixerSectionItem(sections.get(), "Instruments", "");
    auto track = Track(0, "Piano");
    // The watchers are taken before the track is moved into the model, because the unique_ptr is
    // empty afterwards.
    const QPointer<MixerTrackItem> trackAlive = track.get();
    const QPointer<MixerTracksModel> tracksAlive = section->tracksModel();
    const QPointer<MixerSectionItem> sectionAlive = section;
    section->tracksModel()->AddTrack(std::move(track));
    sections->AddSection(section);

    // Destroying the top model must take down the whole chain, from the section through its tracks
    // model to the track.
    sections.reset();
    EXPECT_TRUE(sectionAlive.isNull());
    EXPECT_TRUE(tracksAlive.isNull());
    EXPECT_TRUE(trackAlive.isNull());
}

// The testers are attached while the models are still empty, so they also check the row insertion
// signals. In Fatal mode a broken rule ends the test program at once.
TEST(MixerModels, PassTheItemModelTesterWhileFilledAndEdited)
{
    // Declared before the sections because the tracks point to it without owning it.
    StringValueListModel instruments;
    MixerModel sections;
    QAbstractItemModelTester sectionsTester(&sections, QAbstractItemModelTester::FailureReportingMode::Fatal);
    auto* section = new MixerSectionItem(&sections, "Instruments", "");
    QAbstractItemModelTester tracksTester(section->tracksModel(),
                                          QAbstractItemModelTester::FailureReportingMode::Fatal);
    for (int trackId : {0, 1, 9}) {
        auto track = Track(trackId, "Track");
        track->instrumentModel = &instruments;
        section->tracksModel()->AddTrack(std::move(track));
    }
    sections.AddSection(section);

    MixerTracksModel* tracks = section->tracksModel();
    // Each writable role is given back its own value, which still runs the full setData path. Role
    // 265, the instrument list, is left out because setData refuses it.
    for (int role = 257; role <= 264; ++role)
        tracks->setData(tracks->index(2), tracks->data(tracks->index(2), role), role);
    // For sections only 257 to 259 can be written; the tracks model and the tooltip are read-only.
    for (int role = 257; role <= 259; ++role)
        sections.setData(sections.index(0), sections.data(sections.index(0), role), role);
    EXPECT_EQ(tracks->rowCount(), 3);
}

// fromName finds only registered types. StringValueListModel has no prefix here because it lives
// in the global namespace.
TEST(MixerModels, PointerTypesAreKnownByName)
{
    for (const char* name : {"vesk::qt::MixerModel*", "vesk::qt::MixerTracksModel*", "StringValueListModel*"})
        EXPECT_TRUE(QMetaType::fromName(name).isValid()) << name;
}

} // namespace
