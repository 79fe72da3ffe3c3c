// What waits in the main window's status inbox between the GUI channel's thread and the GUI
// thread.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main_window/player_status_code.h"
#include "main_window/status_report_inbox.h"

namespace vesk::shell_test {
namespace {

namespace code = qt::player_status;
using qt::StatusReport;

// Turns each report into "code:value:text", so that lists can be compared with one check and a
// failure prints readable text. A playhead at 960 with no text ends in ":960:".
std::vector<std::string> Described(const std::vector<StatusReport>& reports)
{
    std::vector<std::string> described;
    for (const StatusReport& report : reports)
        described.push_back(std::to_string(report.code) + ":" + std::to_string(report.value) + ":" +
                            report.text.toStdString());
    return described;
}

// A newer report of a state kind replaces the waiting one of its kind; transport and MIDI
// learning reports all wait; what waits keeps its send order.
TEST(StatusReportInbox, TakesTheNewestOfEachStateAndEveryOtherReportInSendOrder)
{
    struct Case {
        const char* name;
        std::vector<StatusReport> put;
        std::vector<StatusReport> taken;
    };
    // A newer state does not take over the old one's place but joins the end: key C, tempo 120,
    // key D leaves the tempo first and then D. In the stop and play case six reports go in and
    // five come out, since only song 2 is replaced and the four transport reports all stay.
    const std::vector<Case> cases = {
        {"a stream of song changes",
         {{code::SongLoaded, 0, "1"}, {code::SongLoaded, 0, "2"}, {code::SongLoaded, 0, "3"}},
         {{code::SongLoaded, 0, "3"}}},
        {"states of several kinds",
         {{code::Key, 0, "C"},
          {code::Tempo, 0, "120"},
          {code::Key, 0, "D"},
          {code::Playhead, 480, ""},
          {code::Playhead, 960, ""}},
         {{code::Tempo, 0, "120"}, {code::Key, 0, "D"}, {code::Playhead, 960, ""}}},
        {"stop and play between song changes",
         {{code::PlaybackStopped, 0, ""},
          {code::SongLoaded, 0, "2"},
          {code::PlaybackStarted, 0, ""},
          {code::PlaybackStopped, 0, ""},
          {code::SongLoaded, 0, "3"},
          {code::PlaybackStarted, 0, ""}},
         {{code::PlaybackStopped, 0, ""},
          {code::PlaybackStarted, 0, ""},
          {code::PlaybackStopped, 0, ""},
          {code::SongLoaded, 0, "3"},
          {code::PlaybackStarted, 0, ""}}},
        {"the Continue glow on, off and on again",
         {{code::VampOn, 0, ""}, {code::VampOff, 0, ""}, {code::VampOn, 0, ""}},
         {{code::VampOff, 0, ""}, {code::VampOn, 0, ""}}},
        {"MIDI commands learned and cancelled",
         {{code::LearnedMidiCommand, 1, ""},
          {code::MidiCommandCanceled, 1, ""},
          {code::LearnedMidiCommand, 2, ""},
          {code::MidiNotification, 0, ""},
          {code::MidiNotification, 0, ""}},
         {{code::LearnedMidiCommand, 1, ""},
          {code::MidiCommandCanceled, 1, ""},
          {code::LearnedMidiCommand, 2, ""},
          {code::MidiNotification, 0, ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new inbox for each case, so that no report is left over from the one before.
        qt::StatusReportInbox inbox;
        for (const StatusReport& report : c.put)
            inbox.Put(report);
        EXPECT_EQ(Described(inbox.Take()), Described(c.taken));
        // The first take must have emptied the inbox, or reports would be handled twice.
        EXPECT_TRUE(inbox.Take().empty());
    }
}

// Only the first report after a take asks the GUI thread to come.
TEST(StatusReportInbox, FirstReportAfterATakeAsksForTheNext)
{
    qt::StatusReportInbox inbox;
    // Put returns true when the inbox was empty, and the caller then has to wake the GUI thread.
    // Later reports are covered by that same visit, even one that replaces a waiting report.
    EXPECT_TRUE(inbox.Put({code::SongLoaded, 0, "1"}));
    EXPECT_FALSE(inbox.Put({code::SongLoaded, 0, "2"}));
    EXPECT_FALSE(inbox.Put({code::PlaybackStarted, 0, ""}));
    // Three were put but two wait, because song 2 replaced song 1.
    EXPECT_EQ(inbox.Take().size(), 2u);
    // The take has ended the earlier request, so this report must ask again or it would wait
    // unseen.
    EXPECT_TRUE(inbox.Put({code::PlaybackStopped, 0, ""}));
}

} // namespace
} // namespace vesk::shell_test
