// The bar pickers' model: which bars and beats it offers from a start tick on, where the lead-in
// beat goes, and the tick of a picked beat.

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/bar_list_model.h"

using vesk::qt::BarListModel;

namespace {

constexpr uint32_t beatTicks = 480;
// Bars "4", "5" and "6" of four beats; the song's first beat lies at tick 480.
constexpr uint32_t firstBeat = 480;

// The model is given a pointer to the sequence, so each test keeps the result in a local that is
// declared before the model and outlives it.
TL::TimelineSequence<TL::BarsBeats> ThreeBars()
{
    TL::TimelineSequence<TL::BarsBeats> sequence;
    uint32_t tick = firstBeat;
    for (const char* label : {"4", "5", "6"}) {
        // The tick runs on across the bars and is not reset with the beat, so the twelve beats lie
        // at 480, 960 and so on up to 5760.
        for (uint32_t beat = 1; beat <= 4; ++beat, tick += beatTicks) {
            TL::BarsBeats element;
            element.tick = tick;
            element.set_bar_number(label);
            element.beat = beat;
            sequence.push_back(element);
        }
    }
    return sequence;
}

// Works out a beat's tick independently of ThreeBars: TickOf(5, 3) is 480 + 1 * 1920 + 2 * 480 =
// 3360. The bar must be 4 or higher, as a lower one would wrap in the unsigned arithmetic.
uint32_t TickOf(int bar, uint32_t beat)
{
    return firstBeat + static_cast<uint32_t>(bar - 4) * 4 * beatTicks + (beat - 1) * beatTicks;
}

struct Row {
    std::string bar;
    std::vector<uint> beats;
    bool operator==(const Row&) const = default;
};

// Lets a failed comparison of rows print as "5: 3 4" and not as raw bytes.
std::ostream& operator<<(std::ostream& out, const Row& row)
{
    out << row.bar << ":";
    for (const uint beat : row.beats)
        out << ' ' << beat;
    return out;
}

std::vector<Row> RowsOf(const BarListModel& model)
{
    std::vector<Row> rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QList<uint> beats = model.getBeats(row).value<QList<uint>>();
        rows.push_back({model.GetBarLabel(row).toStdString(), {beats.begin(), beats.end()}});
    }
    return rows;
}

struct LeadInCase {
    const char* name;
    uint32_t startTick;
    std::vector<Row> rows;
    // The three lead-in fields belong together; a tick and beat of 0 stand for a start that needs
    // no lead-in beat.
    uint32_t leadInTick;
    std::string leadInBar;
    uint32_t leadInBeat;
};

class BarListLeadIn : public testing::TestWithParam<LeadInCase> {};

TEST_P(BarListLeadIn, OffersTheBarsFromTheStartTickOnWithTheLeadInBeatFirst)
{
    const LeadInCase& c = GetParam();
    const auto sequence = ThreeBars();
    BarListModel model(nullptr, &sequence, c.startTick);
    // Checks the model against Qt's rules for item models while the test reads it; in Fatal mode a
    // broken rule aborts the test program.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);

    EXPECT_EQ(RowsOf(model), c.rows);
    EXPECT_EQ(model.GetLeadInBeatTick(), c.leadInTick);
    EXPECT_EQ(model.GetLeadInBarLabel().toStdString(), c.leadInBar);
    EXPECT_EQ(model.GetLeadInBeatNumber(), c.leadInBeat);
    // Each row's ticks run parallel to its beats, the lead-in beat's tick first.
    for (int row = 0; row < model.rowCount(); ++row) {
        const auto ticks = model.data(model.index(row), BarListModel::TimesRole).value<QList<uint>>();
        const auto beats = model.getBeats(row).value<QList<uint>>();
        ASSERT_EQ(ticks.size(), beats.size());
        // BeatsRole answers with a single number, the row's first beat, whereas getBeats returns
        // the whole list.
        EXPECT_EQ(model.data(model.index(row), BarListModel::BeatsRole).toUInt(), beats.first());
        for (qsizetype i = 0; i < ticks.size(); ++i)
            EXPECT_EQ(ticks[i], TickOf(model.GetBarLabel(row).toInt(), beats[i]));
    }
}

const std::vector<Row> allBars{{"4", {1, 2, 3, 4}}, {"5", {1, 2, 3, 4}}, {"6", {1, 2, 3, 4}}};

// A start inside a beat brings that whole beat in as the lead-in: 3460 lies 100 ticks into beat 3
// of bar 5, so the rows begin with that beat at 3360. A start on a beat, or before the first one,
// has no lead-in. A start after the last beat still offers that beat, 5760, as its lead-in.
INSTANTIATE_TEST_SUITE_P(
    StartTicks, BarListLeadIn,
    testing::Values(
        LeadInCase{"OnABeat", TickOf(5, 1), {{"5", {1, 2, 3, 4}}, {"6", {1, 2, 3, 4}}}, 0, "", 0},
        LeadInCase{
            "InsideBeat3", TickOf(5, 3) + 100, {{"5", {3, 4}}, {"6", {1, 2, 3, 4}}}, TickOf(5, 3), "5", 3},
        LeadInCase{
            "InTheLastBeatOfABar", TickOf(5, 4) + 1, {{"5", {4}}, {"6", {1, 2, 3, 4}}}, TickOf(5, 4), "5", 4},
        LeadInCase{"BeforeTheFirstBeat", 0, allBars, 0, "", 0},
        LeadInCase{"OnTheFirstBeat", firstBeat, allBars, 0, "", 0},
        LeadInCase{"AfterTheLastBeat", 100000, {{"6", {4}}}, TickOf(6, 4), "6", 4}),
    [](const testing::TestParamInfo<LeadInCase>& info) { return std::string(info.param.name); });

TEST(BarListModel, IsEmptyWithoutBeats)
{
    const TL::TimelineSequence<TL::BarsBeats> empty;
    // The models are held by pointer because a QObject cannot be copied into the list. One has no
    // sequence at all, the other an empty one with a start tick; both must answer without a row to
    // read.
    for (const BarListModel* model : {new BarListModel(), new BarListModel(nullptr, &empty, 960)}) {
        EXPECT_EQ(model->rowCount(), 0);
        EXPECT_FALSE(model->HasLeadInBeat());
        EXPECT_FALSE(model->getTime("1", 1).isValid());
        EXPECT_TRUE(model->getBeats(0).value<QList<uint>>().isEmpty());
        delete model;
    }
}

TEST(BarListModel, AnswersTheTickOfABeatAndTheBarsFirstTickForABeatItLacks)
{
    const auto sequence = ThreeBars();
    BarListModel model(nullptr, &sequence, TickOf(5, 3) + 100);

    EXPECT_EQ(model.getTime("5", 4).toUInt(), TickOf(5, 4));
    EXPECT_EQ(model.getTime("6", 2).toUInt(), TickOf(6, 2));
    // Beat 1 of bar 5 lies before the start: the bar's first tick in the model.
    EXPECT_EQ(model.getTime("5", 1).toUInt(), TickOf(5, 3));
    // Bar 6 has no beat 9, so the answer is its first tick, 480 + 2 * 1920 = 4320. A bar that is
    // not in the model, such as bar 4 below, gets an invalid value instead.
    EXPECT_EQ(model.getTime("6", 9).toUInt(), TickOf(6, 1));
    EXPECT_FALSE(model.getTime("4", 1).isValid());
}

TEST(BarListModel, NamesItsRolesForTheBarPickers)
{
    const auto sequence = ThreeBars();
    BarListModel model(nullptr, &sequence, 0);
    const auto roles = model.roleNames();
    // The numbers are written out so that a shift in the role values shows up here; 257 is
    // Qt::UserRole + 1.
    EXPECT_EQ(roles.value(257), "bar");
    EXPECT_EQ(roles.value(258), "beats");
    EXPECT_EQ(roles.value(259), "times");
    EXPECT_EQ(model.data(model.index(1), 257).toString(), "5");
    EXPECT_FALSE(model.data(model.index(1), Qt::DisplayRole).isValid());
}

} // namespace
