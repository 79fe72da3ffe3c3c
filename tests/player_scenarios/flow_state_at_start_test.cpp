// Playback that starts inside a vamp, a repeat or a fermata of the demo show: the reports that
// follow the start, up to the first status pass, carry the flow badge and the continue light,
// whether the flow state was last told while playing (before a stop or a pause) or by a move
// while stopped, which tells it before the start.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "demo_show_session.h"

namespace scenarios {
namespace {

using vesk::fixtures::Report;
using vesk::fixtures::ReportCode;

struct Section {
    const char* name;
    std::string song;
    int bar; // a bar inside it, not its first
    Report badge;
    int light;
};

const Section kSections[] = {
    {"vamp", "1", 14, {ReportCode::StatusFlowControl, 1, "Vamp"}, ReportCode::VampOn},
    {"repeat", "2", 6, {ReportCode::StatusFlowControl, 1, "Repeat"}, ReportCode::VampOff},
    {"fermata", "4", 15, {ReportCode::StatusFlowControl, 0, "Skip"}, ReportCode::VampOn},
};

// How playback comes to stand inside the section, and how it starts there again.
struct Way {
    const char* name;
    std::function<void(DemoShowSession&, const Section&)> arrive;
    bool flowToldBeforeStart;
    std::function<void(DemoShowSession&, const Section&)> start;
};

void PlayIntoTheBar(DemoShowSession& s, const Section& section)
{
    s.Cue(section.song, section.bar - 1);
    s.Facade().Play();
    ASSERT_TRUE(s.StepUntilPosition(s.BarTick(section.song, section.bar) + DemoShowSession::kStep));
}

const Way kWays[] = {
    {"stopped there",
     [](DemoShowSession& s, const Section& section) {
         PlayIntoTheBar(s, section);
         s.Facade().Stop();
     },
     false, [](DemoShowSession& s, const Section&) { s.Facade().Play(); }},
    {"paused there",
     [](DemoShowSession& s, const Section& section) {
         PlayIntoTheBar(s, section);
         s.Facade().Pause(false);
     },
     false, [](DemoShowSession& s, const Section&) { s.Facade().Play(); }},
    {"moved there while stopped",
     [](DemoShowSession& s, const Section& section) {
         s.Cue(section.song, 1);
         s.Facade().Seek(s.BarTick(section.song, section.bar));
     },
     true, [](DemoShowSession& s, const Section&) { s.Facade().Play(); }},
    {"jumped there while playing",
     [](DemoShowSession& s, const Section& section) {
         s.Cue(section.song, 1);
         s.Facade().Play();
         s.Steps(2);
     },
     false,
     [](DemoShowSession& s, const Section& section) {
         s.Facade().Seek(s.BarTick(section.song, section.bar));
     }},
};

bool Holds(const std::vector<Report>& reports, const Report& report)
{
    return std::find(reports.begin(), reports.end(), report) != reports.end();
}

// The last badge reported, as "type count", or "none".
std::string LastBadge(const std::vector<Report>& reports)
{
    for (auto report = reports.rbegin(); report != reports.rend(); ++report)
        if (report->code == ReportCode::StatusFlowControl)
            return report->text + " " + std::to_string(report->value);
    return "none";
}

// The code of the last vamp light reported, or 0.
int LastLight(const std::vector<Report>& reports)
{
    for (auto report = reports.rbegin(); report != reports.rend(); ++report)
        if (report->code == ReportCode::VampOn || report->code == ReportCode::VampOff)
            return report->code;
    return 0;
}

TEST(FlowStateAtStart, FirstStatusPassAfterTheStartCarriesTheBadgeAndTheLight)
{
    for (const Way& way : kWays) {
        for (const Section& section : kSections) {
            SCOPED_TRACE(std::string(section.name) + ", " + way.name);
            DemoShowSession session;
            way.arrive(session, section);
            // The display's pass at rest, as the window asks for one after every move and stop.
            session.Facade().UpdateOnce();
            if (way.flowToldBeforeStart)
                EXPECT_TRUE(Holds(session.Observer().Reports(), section.badge)) << "told before the start";
            session.ClearRecords();

            way.start(session, section);
            session.Steps(1);
            session.Facade().UpdateOnce();
            const std::vector<Report> reports = session.Observer().Reports();
            EXPECT_EQ(LastBadge(reports), LastBadge({section.badge}));
            EXPECT_EQ(LastLight(reports), section.light);
        }
    }
}

// Started again in the vamp's first pass: once the loop comes back the badge counts the second
// pass, also after playback passes the place it started from.
TEST(FlowStateAtStart, AfterTheLoopComesBackTheBadgeKeepsTheNewPass)
{
    const Section& vamp = kSections[0];
    DemoShowSession session;
    PlayIntoTheBar(session, vamp);
    session.Facade().Stop();
    session.Facade().UpdateOnce();
    const uint32_t stood = session.Player().GetPosition();

    session.Facade().Play();
    session.Steps(1);
    session.Facade().UpdateOnce();
    EXPECT_EQ(LastBadge(session.Observer().Reports()), "Vamp 1");
    ASSERT_TRUE(session.StepUntilPosition(session.BarTick(vamp.song, 13) + DemoShowSession::kStep));
    session.Facade().UpdateOnce();
    EXPECT_EQ(LastBadge(session.Observer().Reports()), "Vamp 2");
    ASSERT_TRUE(session.StepUntilPosition(stood + DemoShowSession::kStep));
    session.Facade().UpdateOnce();
    EXPECT_EQ(LastBadge(session.Observer().Reports()), "Vamp 2");
}

} // namespace
} // namespace scenarios
