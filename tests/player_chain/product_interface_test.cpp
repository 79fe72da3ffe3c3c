/*
 * Takes the product interface through its life: construction on a show folder, start, playback,
 * shutdown, close and destruction. Two things are shared by the whole process, the updater behind
 * GetGuiUpdate and the callback dispatcher, so many tests check what remains of them once a
 * product has closed or failed to start. Time mostly moves by AdvanceTicks on a manual clock,
 * which makes positions exact; the last test lets the player run on its own thread instead.
 */
#include <chrono>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chain_fixture.h"
#include "gui_update.h"
#include "platform_testing/capturing_observer.h"
#include "platform_testing/wait_until.h"
#include "player_core_testing/recording_osc_callback.h"
#include "player_state.h"
#include "show_control.h"
#include "vesk_core/callback_dispatcher.h"
#include "vesk_core/gui_dispatcher.h"
#include "vesk_core/notify_names.h"

using namespace std::chrono_literals;
using vesk::fixtures::CapturingObserver;
using vesk::fixtures::ChainFixture;
using vesk::fixtures::ChainShow;
using vesk::fixtures::RecordingOscCallback;
using vesk::fixtures::ShowBuilder;
using vesk::fixtures::TempFolder;
namespace report = vesk::fixtures;

namespace {

// GetGuiUpdate throws std::logic_error when no updater is installed, and that is the only way this
// asks. Another kind of exception passes through and fails the test.
bool GuiUpdateInstalled()
{
    try {
        GetGuiUpdate();
        return true;
    } catch (const std::logic_error&) {
        return false;
    }
}

// The chain's middle class, started and closed by the test.
class StartedByHand : public QuentaInterface {
public:
    StartedByHand(const std::string& showFolder, const std::string& settingsFolder, MidiPlayerOptions options)
        : QuentaInterface(showFolder, settingsFolder, std::move(options))
    {
    }
    // Closes the player even when a failed check ends the test early. After an explicit close this
    // is a repeated call, which the test below shows to be allowed.
    ~StartedByHand() override { ClosePlayer(); }

    using MidiInterface::ClosePlayer;
    using MidiInterface::StartPlayer;
};

// Both the exception type and its text are checked. An exception of another type is not caught
// here and fails the calling test.
void ExpectNotReady(const std::function<void()>& call)
{
    try {
        call();
        ADD_FAILURE() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Player not ready");
    }
}

} // namespace

TEST(ProductInterface, ConstructionLoadsTheFirstSongWithTheUpdaterInstalled)
{
    // Created before the fixture so that it is already listening when construction reports the
    // loaded song.
    CapturingObserver observer;
    {
        ChainFixture fixture;
        vesk::Quenta2Interface& product = fixture.Product();
        EXPECT_EQ(product.GetCurrentSongNumber(), "1");
        // The report may arrive after the constructor has returned, so the test waits for it, up
        // to five seconds.
        const auto loaded = observer.WaitForCode(report::SongLoaded, 5s);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->text, "1");
        EXPECT_TRUE(GuiUpdateInstalled());
        EXPECT_TRUE(product.GetIsStopped());

        EXPECT_EQ(product.GetSongNamesBySongNumber(),
                  (Interface::SongNames{{"1", "Overture"}, {"2", "Finale"}}));
        EXPECT_EQ(product.GetCurrentStartTickIndex(), 0u);
        product.LoadSong("2");
        EXPECT_EQ(product.GetCurrentSongNumber(), "2");
        // Song 2 was built with Start(480), while song 1 starts at 0.
        EXPECT_EQ(product.GetCurrentStartTickIndex(), 480u);
    }
    EXPECT_FALSE(GuiUpdateInstalled());
}

TEST(ProductInterface, ThePlayerAnswersOnlyBetweenStartAndClose)
{
    TempFolder show, settings;
    ChainShow().WriteTo(show.Path());
    MidiPlayerOptions options;
    options.manualClock = true;
    options.sink = std::make_shared<sequencer::RecordingSink>();
    StartedByHand product(show.Path(), settings.Path(), options);

    // The object exists but StartPlayer has not run yet. Calls that need the player must throw
    // instead of reaching for one.
    ExpectNotReady([&] { product.Play(); });
    ExpectNotReady([&] { product.GetMidiPlayer(); });
    ExpectNotReady([&] { product.GetTrackNamesByTrackId(); });
    // A MIDI command sent before the start has no player to act on and must pass without an
    // exception.
    notify::callbackDispatcher.Notify(notify::names::midiCommandPlay, nullptr);
    EXPECT_FALSE(GuiUpdateInstalled());

    product.StartPlayer(nullptr);
    EXPECT_EQ(product.GetCurrentSongNumber(), "1");
    EXPECT_TRUE(GuiUpdateInstalled());

    product.ClosePlayer();
    ExpectNotReady([&] { product.GetCurrentSongNumber(); });
    EXPECT_FALSE(GuiUpdateInstalled());
    // Closing a second time must do nothing.
    product.ClosePlayer();
}

TEST(ProductInterface, AFailedStartLeavesNoUpdaterBehind)
{
    TempFolder show, settings;
    // A show written without AddSong has files but no songs, so the start fails after the folder
    // was found.
    ShowBuilder("Customer", "Empty").WriteTo(show.Path());
    try {
        vesk::Quenta2Interface product(show.Path(), settings.Path(), nullptr, MidiPlayerOptions{true});
        ADD_FAILURE() << "a show without songs started";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "The show has no songs.");
    }
    EXPECT_FALSE(GuiUpdateInstalled());
    // If the failed product had stayed registered with the dispatcher, this would call into an
    // object that is gone.
    notify::callbackDispatcher.Notify(notify::names::midiCommandPlay, nullptr);

    // A normal product must still start in the same process after the failure.
    ChainFixture working;
    EXPECT_EQ(working.Product().GetCurrentSongNumber(), "1");
}

TEST(ProductInterface, CuesReachTheInstalledCallbackAndNothingWithoutOne)
{
    auto callback = std::make_shared<RecordingOscCallback>();
    ChainFixture fixture(ChainShow(), callback);
    vesk::Quenta2Interface& product = fixture.Product();
    EXPECT_EQ(product.GetMidiPlayer().GetShowControl().GetOscCallback(), callback);
    product.SetOscControlDefaultPort(55037);
    EXPECT_EQ(callback->Port(), 55037);
    product.DoOscProcessing(true);

    product.Play();
    // The cue sits at the start of bar 2, tick 1920; running to 2400 passes it by 480 ticks.
    product.GetMidiPlayer().AdvanceTicks(2400);
    ASSERT_EQ(callback->Cues().size(), 1u);
    EXPECT_EQ(callback->Cues()[0].tick, 1920u);

    // Open destroys the first product, so the reference product must not be used from here on.
    vesk::Quenta2Interface& withoutOsc = fixture.Open(nullptr);
    EXPECT_EQ(withoutOsc.GetMidiPlayer().GetShowControl().GetOscCallback(), nullptr);
    withoutOsc.SetOscControlDefaultPort(9000);
    withoutOsc.DoOscProcessing(false);
    withoutOsc.Play();
    withoutOsc.GetMidiPlayer().AdvanceTicks(2400);
    // The second run passed the same cue with no callback installed, so the count stays at the one
    // from the first run.
    EXPECT_EQ(callback->Cues().size(), 1u);
}

TEST(ProductInterface, ShutdownTwiceThenDestruction)
{
    ChainFixture fixture;
    vesk::Quenta2Interface& product = fixture.Product();
    product.Play();
    product.Shutdown();
    product.Shutdown();
    // Shutdown leaves the updater installed; it goes only when the product is closed further down.
    EXPECT_TRUE(GuiUpdateInstalled());

    // A MIDI command after the shut-down changes nothing.
    vesk::fixtures::CapturingObserver reports;
    const PlayerState before = product.GetMidiPlayer().GetPlayerState();
    notify::callbackDispatcher.Notify(notify::names::midiCommandPlay, nullptr);
    // Delivers reports still waiting in the queue. Without it the empty list below could just mean
    // that they had not arrived yet.
    notify::GuiDispatcherFlushForTesting();
    EXPECT_EQ(product.GetMidiPlayer().GetPlayerState(), before);
    EXPECT_TRUE(reports.Reports().empty());

    fixture.Close();
    EXPECT_FALSE(GuiUpdateInstalled());
}

TEST(ProductInterface, TheFactoryObjectCastsToTheMixerInterface)
{
    ChainFixture fixture;
    std::shared_ptr<Interface> facade = fixture.Shared();
    // The cast gives a pointer that shares ownership with the facade, so either one keeps the
    // product alive.
    const std::shared_ptr<QuentaInterface> mixer = std::dynamic_pointer_cast<QuentaInterface>(facade);
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(mixer->GetTrackNamesByTrackId().size(), 2u);
}

TEST(ProductInterface, ScoreArchiveIsReadFromTheShowFolder)
{
    ChainFixture withoutScore;
    // ChainShow has no score pages, so there is no archive to read and the call throws.
    EXPECT_THROW(withoutScore.Product().GetScoreTar(), std::runtime_error);
    withoutScore.Close();

    ShowBuilder builder = ChainShow();
    builder.ScorePage("page1.png", {0x89, 'P', 'N', 'G'});
    ChainFixture withScore(builder);
    std::ostringstream read;
    // The archive is streamed out whole and compared byte for byte with the one the builder makes.
    read << withScore.Product().GetScoreTar()->rdbuf();
    const std::vector<uint8_t> expected = builder.ScoreTar();
    EXPECT_EQ(read.str(), std::string(expected.begin(), expected.end()));
}

TEST(ProductInterface, LoadSongAtTimePlaysOnFromTheTickOnlyWhenItWasPlaying)
{
    ChainFixture fixture;
    vesk::Quenta2Interface& product = fixture.Product();
    CapturingObserver observer;
    product.Play();
    product.GetMidiPlayer().AdvanceTicks(480);

    product.LoadSongAtTime("2", 960);
    EXPECT_EQ(product.GetCurrentSongNumber(), "2");
    EXPECT_TRUE(product.GetIsPlaying());
    product.GetMidiPlayer().AdvanceTicks(120);
    // The song was loaded at 960 and played on for 120 ticks, giving 1080.
    EXPECT_EQ(product.GetMidiPlayer().GetPosition(), 1080u);
    EXPECT_TRUE(observer.WaitForCode(report::PlaybackStopped, 5s));

    product.Pause(false);
    product.LoadSongAtTime("1", 480);
    EXPECT_EQ(product.GetCurrentSongNumber(), "1");
    EXPECT_FALSE(product.GetIsPlaying());
    product.GetMidiPlayer().AdvanceTicks(120);
    // After the pause the load only sets the position. The 120 ticks advanced since then do not
    // move it from 480.
    EXPECT_EQ(product.GetMidiPlayer().GetPosition(), 480u);
}

TEST(ProductInterface, DestroyedWhilePlayingOnItsOwnThread)
{
    TempFolder show, settings;
    ChainShow().WriteTo(show.Path());
    // manualClock is left at its default here, so the player keeps time on its own.
    MidiPlayerOptions options;
    auto sink = std::make_shared<sequencer::RecordingSink>();
    options.sink = sink;
    {
        vesk::Quenta2Interface product(show.Path(), settings.Path(), nullptr, options);
        product.Play();
        // Waits for the first message, so that the product is destroyed in the middle of playback
        // and not before it began.
        EXPECT_TRUE(vesk::fixtures::WaitUntil([&] { return !sink->Messages().empty(); }, 5s));
    }
    EXPECT_FALSE(GuiUpdateInstalled());
}
