// Incoming OSC commands sent over UDP on 127.0.0.1 to the running window, as a show-control desk
// sends them, and what the network may not ask of the player.

#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QUdpSocket>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "controller/edit_controller.h"
#include "interface.h"
#include "model/edit_model.h"
#include "osc_window_fixture.h"
#include "platform_testing/capturing_observer.h"
#include "player_chain/midi_player.h"
#include "vesk_core/editor.h"
#include "vesk_osc/OscCommandProcessor.h"
#include "vesk_osc_player/VeskOscCallbacks.h"

namespace vesk::osc_test {
namespace {

constexpr int kPatienceMs = 5000;
// The linear level for -6 dB: 10^(-6/20) = 0.501187.
constexpr double kMinus6Db = 0.501187;
// Wide enough for the rounding of kMinus6Db to six digits and for levels that pass through float.
constexpr double kVolumeTolerance = 1e-5;

// The demo show's name in the form OSC addresses carry it.
const QString kOscShowName = QStringLiteral("the_lantern_fair");

using Check = std::function<bool(Interface&, MidiPlayer&)>;
using Arrange = std::function<void(Interface&)>;

// Loads song 1 again after stopping, so each case starts from the same song whatever the one
// before it selected.
void Stopped(Interface& player)
{
    player.Stop();
    player.LoadSong("1");
}

void Playing(Interface& player)
{
    Stopped(player);
    player.Play();
}

// Goes through Playing first, because a pause needs a running song to act on.
void Paused(Interface& player)
{
    Playing(player);
    player.Pause(false);
}

class OscCommandsTest : public OscWindowTest {
protected:
    // Every datagram sent before has been handled once the volume this sends has been set.
    void Settle()
    {
        // Each call uses a new level, one dB lower than the last: -1 dB is 0.891251, -2 dB is
        // 0.794328. With a repeated level the wait below would succeed at once, before the
        // datagram was read.
        sentinelDb_ -= 1;
        Send(QStringLiteral("/vesk/volume %1").arg(sentinelDb_));
        const double level = std::pow(10.0, sentinelDb_ / 20.0);
        // The server handles datagrams in arrival order, so once this level is seen the command
        // sent before it has been dealt with too.
        ASSERT_TRUE(QTest::qWaitFor([&] { return std::abs(Player().GetVolume() - level) < kVolumeTolerance; },
                                    kPatienceMs));
    }

    // The id of the demo show's marker "Tempo Up" (song 1, bar 9) and its tick. Event ids are
    // looked up in the song the editor has selected, as the edit panel selects the current one.
    std::pair<std::string, unsigned> TempoUpMarker()
    {
        Player().GetChangeLogEditor()->SelectSongLogForEditing("1");
        // The id is searched for by the marker's text, so the test doesn't depend on how ids are
        // assigned.
        for (const auto& [id, event] : Player().GetChangeLogEditor()->GetEventsByEventId())
            if (event->value() == "Tempo Up")
                return {id, event->start()};
        ADD_FAILURE() << "the demo show has no marker \"Tempo Up\"";
        return {};
    }

    // The song the window's edit panel shows, whose events the editor looks ids up in.
    const std::string& WindowSong()
    {
        return Controller().GetEditController()->GetEditModel()->GetCurrentSong();
    }

private:
    int sentinelDb_ = 0;
};

// Runs each command through the whole path: a datagram to the window's port, the server, the
// processor and the callbacks, down to the player's state. Cases share one window, so each first
// arranges its own starting state.
TEST_F(OscCommandsTest, EveryCommandOfTheSetReachesThePlayer)
{
    Open();
    const auto [markerId, tick] = TempoUpMarker();
    // A plain copy, because a lambda cannot capture a structured binding in C++17.
    const unsigned markerTick = tick;
    struct Case {
        const char* name;
        Arrange arrange;
        QString command;
        Check expected;
        // The command is to change nothing: the check holds only after it was surely handled.
        bool ignored = false;
    };
    fixtures::CapturingObserver reports;
    // A fade is recognised by the report it causes, not by the volume, which would have to be
    // sampled while it changes.
    const auto fading = [&reports](Interface&, MidiPlayer&) {
        return !reports.ReportsWithCode(fixtures::PlaybackFading).empty();
    };
    const auto playing = [](Interface& p, MidiPlayer&) { return p.GetIsPlaying(); };
    const auto stopped = [](Interface& p, MidiPlayer&) { return p.GetIsStopped(); };
    // A command that names a show or song acts only if the name fits: "/vesk/song/1/stop" stops
    // song 1, while "/vesk/song/2/stop" leaves it playing. Volume is the exception, and obeys even
    // when addressed to another show.
    const Case cases[] = {
        {"play", Stopped, "/vesk/play", playing},
        {"pause while playing", Playing, "/vesk/pause",
         [](Interface& p, MidiPlayer&) { return p.GetIsPaused(); }},
        {"pause while paused resumes", Paused, "/vesk/pause", playing},
        {"advance", Paused, "/vesk/advance", playing},
        {"go", Paused, "/vesk/go", playing},
        {"stop", Playing, "/vesk/stop", stopped},
        {"stop of this show", Playing, "/vesk/show/" + kOscShowName + "/stop", stopped},
        {"stop of the current song", Playing, "/vesk/song/1/stop", stopped},
        {"play of another song", Stopped, "/vesk/show/" + kOscShowName + "/song/2/play",
         [](Interface& p, MidiPlayer&) { return p.GetCurrentSongNumber() == "2" && p.GetIsPlaying(); }},
        {"fade out", Playing, "/vesk/fadeout 2", fading},
        {"fade to a level", Stopped, "/vesk/fadeto -6 1", fading},
        {"volume of any show", Stopped, "/vesk/show/another/volume -6",
         [](Interface& p, MidiPlayer&) { return std::abs(p.GetVolume() - kMinus6Db) < kVolumeTolerance; }},
        {"event advance seeks to the marker and plays on", Playing,
         QString::fromStdString("/vesk/event/" + markerId + "/go"),
         [markerTick](Interface& p, MidiPlayer&) {
             return p.GetIsPlaying() && p.GetTickIndex() == markerTick;
         }},
        {"another show is ignored", Stopped, "/vesk/show/another/play", stopped, true},
        {"the normalised name only", Stopped, "/vesk/show/The Lantern Fair/play", stopped, true},
        {"another song's stop is ignored", Playing, "/vesk/song/2/stop", playing, true},
        {"a song the show lacks", Stopped, "/vesk/song/99/play",
         [](Interface& p, MidiPlayer&) { return p.GetIsStopped() && p.GetCurrentSongNumber() == "1"; }, true},
        {"actions are case-sensitive", Stopped, "/vesk/Play", stopped, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange(Player());
        // Event ids are looked up in the song the window shows: it must have caught up.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return WindowSong() == Player().GetCurrentSongNumber(); }, kPatienceMs));
        // Cleared after arranging and just before sending, so that a fade report from an earlier
        // case cannot satisfy this one.
        reports.Clear();
        Send(c.command);
        // For "/vesk/Play" the player is stopped before the datagram is even read, so without this
        // the wait below would pass at once and prove nothing.
        if (c.ignored)
            Settle();
        EXPECT_TRUE(QTest::qWaitFor([&] { return c.expected(Player(), Midi()); }, kPatienceMs));
    }
}

// Hands messages straight to a processor instead of sending command text, so that NaN, infinity
// and the choice between number and text arguments are exact. The window is opened only for its
// player.
TEST_F(OscCommandsTest, NetworkLevelsAndFadeTimesAreHeldToWhatThePlayerTakes)
{
    Open();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float infinity = std::numeric_limits<float>::infinity();
    // Set before each case and different from the levels the volume cases expect (1.0 and 0.1), so
    // both a wrong change and a missing one are noticed.
    constexpr double untouched = 0.25;
    struct Case {
        const char* name;
        std::string address;
        // The type matters as much as the value: the float -6 is a level, while the text "-6" is
        // refused for volume and fadeto.
        std::vector<std::variant<float, std::string>> arguments;
        // FadeRequested's milliseconds, or FadeToRequested's milliseconds and level; empty: none.
        std::vector<float> fade;
        // The player's volume afterwards; the fade cases keep `untouched`, since they are judged
        // by the emitted signal alone.
        double volume;
        // The exact text expected on stderr; empty means that nothing may be printed.
        std::string report;
    };
    const std::string notFinite = "Unable to process OSC command: The ";
    const std::string notANumber =
        "Unable to process OSC command: Parameter does not convert to float32.\n\n";
    // OSC gives a fade the level in dB and then seconds, while the signal carries milliseconds and
    // then a linear level: {-6, 1} becomes {1000, 0.501187}. Times are held to 0 to 10000 ms, so
    // 30 s gives 10000 and -1 s gives 0, and a missing time gives 250. Levels stop at 1, so 60 dB,
    // a factor of 1000, still means full. 1000 dB would be 10^50, more than a float can hold, and
    // is refused as not finite instead of being limited.
    const Case cases[] = {
        {"long fade out", "/vesk/fadeout", {30.0f}, {10000}, untouched, ""},
        {"fade out of no time given", "/vesk/fadeout", {}, {250}, untouched, ""},
        {"fade out of a time as text takes the quick fade", "/vesk/fadeout", {"3"}, {250}, untouched, ""},
        {"negative fade out", "/vesk/fadeout", {-1.0f}, {0}, untouched, ""},
        {"fade out of no time",
         "/vesk/fadeout",
         {nan},
         {},
         untouched,
         notFinite + "fade time is not a finite number.\n\n"},
        {"fade to a level",
         "/vesk/fadeto",
         {-6.0f, 1.0f},
         {1000, static_cast<float>(kMinus6Db)},
         untouched,
         ""},
        {"fade above full", "/vesk/fadeto", {6.0f, 20.0f}, {10000, 1}, untouched, ""},
        {"fade to no level given", "/vesk/fadeto", {}, {250, 0.5f}, untouched, ""},
        {"fade to a level as text", "/vesk/fadeto", {"-6", 1.0f}, {}, untouched, notANumber},
        {"fade to no level",
         "/vesk/fadeto",
         {infinity, 1.0f},
         {},
         untouched,
         notFinite + "level is not a finite number.\n\n"},
        {"volume above full", "/vesk/volume", {60.0f}, {}, 1.0, ""},
        {"volume of -20 dB", "/vesk/volume", {-20.0f}, {}, 0.1, ""},
        {"volume of no level given is full", "/vesk/volume", {}, {}, 1.0, ""},
        {"volume as text", "/vesk/volume", {"-6"}, {}, untouched, notANumber},
        {"volume as a long text", "/vesk/volume", {std::string(65000, '1')}, {}, untouched, notANumber},
        {"volume that overflows",
         "/vesk/volume",
         {1000.0f},
         {},
         untouched,
         notFinite + "level is not a finite number.\n\n"},
        {"volume at the largest float",
         "/vesk/volume",
         {3e38f},
         {},
         untouched,
         notFinite + "level is not a finite number.\n\n"},
        {"volume of no level",
         "/vesk/volume",
         {nan},
         {},
         untouched,
         notFinite + "level is not a finite number.\n\n"},
    };
    auto owned = std::make_unique<VeskOscCallbacks>(Controller().GetPlayer(), "The Lantern Fair");
    // The spies are attached before the processor takes ownership. Moving the unique_ptr leaves
    // the object where it is, so they go on watching it.
    QSignalSpy fadeOut(owned.get(), &VeskOscCallbacks::FadeRequested);
    QSignalSpy fadeTo(owned.get(), &VeskOscCallbacks::FadeToRequested);
    osc::OscCommandProcessor processor(std::move(owned));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Player and spies are shared by all cases, so both are reset to keep one case's result
        // out of the next.
        Player().SetVolume(untouched);
        fadeOut.clear();
        fadeTo.clear();
        osc::OscMessage message{c.address, {}};
        for (const auto& argument : c.arguments) {
            if (const float* number = std::get_if<float>(&argument))
                message.arguments.push_back(std::make_unique<osc::OscFloat32>(*number));
            else
                message.arguments.push_back(
                    std::make_unique<osc::OscString>(std::get<std::string>(argument)));
        }
        // The capture encloses just this one call, so stderr output from setting up the case is
        // not compared.
        testing::internal::CaptureStderr();
        processor.Process(message);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.report);
        std::vector<float> fade;
        // The first at() picks the emission and the second its argument. An ignored or refused
        // command emits nothing, and `fade` stays empty.
        if (!fadeOut.isEmpty())
            fade = {fadeOut.at(0).at(0).toFloat()};
        if (!fadeTo.isEmpty())
            fade = {fadeTo.at(0).at(0).toFloat(), fadeTo.at(0).at(1).toFloat()};
        // Must stop the test on a mismatch, because the loop below indexes both lists by the
        // length of the first.
        ASSERT_EQ(fade.size(), c.fade.size());
        for (size_t i = 0; i < fade.size(); ++i)
            EXPECT_NEAR(fade[i], c.fade[i], 1e-4);
        EXPECT_NEAR(Player().GetVolume(), c.volume, kVolumeTolerance);
    }
}

// A fixture of its own, because gtest does not allow TEST_F and TEST_P in one suite.
class OscListeningPortTest : public OscWindowTest, public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(OscListeningPortTest, PortOutside16BitsIsRefused)
{
    Open(GetParam());
    EXPECT_EQ(ShownDialogTitles(), std::vector<std::string>{"OSC Server Error"});
}

// 0 and 65536 are the neighbours of the valid range 1 to 65535; -1 covers negative values.
INSTANTIATE_TEST_SUITE_P(Ports, OscListeningPortTest, ::testing::Values(0, 65536, -1));

TEST_F(OscCommandsTest, PortInUseIsShownAsAServerError)
{
    QUdpSocket occupant;
    // Port 0 lets the system choose a free port, and the exclusive bind keeps it taken while the
    // window tries to listen there.
    ASSERT_TRUE(occupant.bind(QHostAddress::Any, 0, QAbstractSocket::DontShareAddress));
    Open(occupant.localPort());
    EXPECT_EQ(ShownDialogTitles(), std::vector<std::string>{"OSC Server Error"});
}

// Checks against an independent OSC implementation, so a mistake shared by this project's encoder
// and decoder would not go unnoticed.
TEST_F(OscCommandsTest, OscsendOfLibloDrivesTheWindow)
{
    if (QStandardPaths::findExecutable("oscsend").isEmpty())
        GTEST_SKIP() << "liblo-tools (oscsend) not installed";
    Open();
    const QStringList to{"127.0.0.1", QString::number(ListenPort())};
    // execute() blocks until the tool has exited, so the volume command is sent before the play
    // command; an exit code of 0 means the tool ran without error.
    ASSERT_EQ(QProcess::execute("oscsend", to + QStringList{"/vesk/volume", "f", "-6"}), 0);
    ASSERT_EQ(QProcess::execute("oscsend", to + QStringList{"/vesk/song/2/play"}), 0);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return std::abs(Player().GetVolume() - kMinus6Db) < kVolumeTolerance &&
                   Player().GetCurrentSongNumber() == "2" && Player().GetIsPlaying();
        },
        kPatienceMs));
}

} // namespace
} // namespace vesk::osc_test
