/*
 * Checks how incoming MIDI messages are learned as commands and later trigger them. Messages
 * injected into virtual sources are handled on an input thread, where MidiCommands compares them
 * with its assignments and posts the key of each match through the callback dispatcher. The
 * fixture records these posts under a mutex, because they arrive on another thread than the one
 * that checks them. Learned and cancelled commands are also reported to an observer and saved to a
 * settings file, which some tests read again with a second object.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "kit/thread_names.h"
#include "platform_testing/capturing_observer.h"
#include "platform_testing/temp_folder.h"
#include "vesk_core/callback_dispatcher.h"
#include "vesk_core/gui_dispatcher.h"
#include "vesk_core/notify_names.h"
#include "vesk_midi/midi_commands.h"
#include "vesk_midi/midi_message_dispatcher.h"
#include "vesk_midi/virtual_ports.h"

namespace {

using midi_commands::LearnedCommand;
using midi_commands::MidiCommands;
using vesk::fixtures::Report;
using namespace std::chrono_literals;

// The position is the command number: 0 is play, 2 is stop, 7 is continue. Conduct beat, number 8,
// has no key here.
const std::vector<std::string> kCommandKeys = {
    notify::names::midiCommandPlay,           notify::names::midiCommandPause,
    notify::names::midiCommandStop,           notify::names::midiCommandNextSong,
    notify::names::midiCommandPreviousSong,   notify::names::midiCommandNextMarker,
    notify::names::midiCommandPreviousMarker, notify::names::midiCommandContinue,
};

// One posted key with the thread it was posted on, so a test can tell that it came from the input
// thread.
struct Post {
    std::string key;
    std::thread::id thread;
    std::string threadName;
};

class LearnedCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sources must exist before one is connected, since an index without a source is
        // refused.
        vesk_midi::testing::SetVirtualSources({"Pad A", "Pad B"});
        commands_.emplace(dispatcher_, SettingsPath());
        commands_->ConnectSourceByIndex(0);
        for (const std::string& key : kCommandKeys) {
            notify::callbackDispatcher.AddCallback(this, key, [this, key](void*) {
                // Runs on the input thread while the test thread may be reading the list.
                std::lock_guard lock(mutex_);
                posts_.push_back(
                    {key, std::this_thread::get_id(), kit::threadNames.GetNameOfCurrentThread()});
            });
        }
    }

    void TearDown() override
    {
        // The callbacks refer to this fixture and are removed before anything they use goes away.
        // The commands follow before their sources vanish.
        notify::callbackDispatcher.RemoveCallbacksForTarget(this);
        commands_.reset();
        vesk_midi::testing::SetVirtualSources({});
    }

    std::string SettingsPath() const { return folder_ / "midiCommandSettings"; }

    // Sends a message on the first virtual source and waits until it has been handled.
    void Play(uint8_t status, uint8_t data1, uint8_t data2, uint8_t source = 0)
    {
        vesk_midi::testing::InjectMessage(source, status, data1, data2);
        ASSERT_TRUE(vesk_midi::testing::WaitForIdle(5s));
    }

    // Returns the keys in the order they were posted and empties the list, so that each check sees
    // only what came since the last one.
    std::vector<std::string> TakePostedKeys()
    {
        std::lock_guard lock(mutex_);
        std::vector<std::string> keys;
        for (const Post& post : posts_)
            keys.push_back(post.key);
        posts_.clear();
        return keys;
    }

    std::vector<Report> ReportsWithCode(int code)
    {
        // Reports may still be queued for the GUI thread; flushing delivers them before the
        // observer is read.
        notify::GuiDispatcherFlushForTesting();
        return observer_.ReportsWithCode(code);
    }

    vesk::fixtures::TempFolder folder_;
    vesk::fixtures::CapturingObserver observer_;
    MidiMessageDispatcher dispatcher_;
    // Optional, so a test can destroy it and build another on the same settings file. It is
    // declared after the dispatcher it uses and so is destroyed first.
    std::optional<MidiCommands> commands_;
    std::mutex mutex_;
    std::vector<Post> posts_;
};

TEST_F(LearnedCommandsTest, MatchingMessagePostsOnTheInputThreadWhateverItsVelocity)
{
    // Type, channel and number are given apart: 0x90 on channel 2 matches the status byte 0x92.
    commands_->SetMidiCommand(0, 0x90, 2, 60);

    struct Case {
        uint8_t status, data1, data2;
        bool posts;
    };
    const Case cases[] = {
        {0x92, 60, 100, true},  // the learned note
        {0x92, 60, 1, true},    // softer
        {0x92, 60, 127, true},  // harder
        {0x92, 60, 0, false},   // note-on with velocity 0 is a release
        {0x82, 60, 64, false},  // note-off
        {0x93, 60, 100, false}, // other channel
        {0x92, 61, 100, false}, // other note
        {0xB2, 60, 100, false}, // controller with the same number
    };
    for (const Case& c : cases) {
        Play(c.status, c.data1, c.data2);
        const std::vector<std::string> keys = TakePostedKeys();
        EXPECT_EQ(keys.size(), c.posts ? 1u : 0u)
            << std::hex << int(c.status) << " " << std::dec << int(c.data1) << " " << int(c.data2);
    }

    Play(0x92, 60, 90);
    // The loop has taken all earlier posts, so exactly one is left. The list is read directly here
    // and needs the lock.
    std::lock_guard lock(mutex_);
    ASSERT_EQ(posts_.size(), 1u);
    EXPECT_NE(posts_[0].thread, std::this_thread::get_id());
    EXPECT_EQ(posts_[0].threadName, "MidiInput");
}

TEST_F(LearnedCommandsTest, EachTransportCommandPostsItsKeyAndConductBeatPostsNothing)
{
    // Each command gets the controller whose number equals its own, so one message matches one
    // command.
    for (const auto& [id, name] : midi_commands::commandNames)
        commands_->SetMidiCommand(id, 0xB0, 0, id);

    for (const auto& [id, name] : midi_commands::commandNames) {
        Play(0xB0, id, 127);
        const std::vector<std::string> keys = TakePostedKeys();
        if (id < kCommandKeys.size())
            EXPECT_EQ(keys, std::vector<std::string>{kCommandKeys[id]}) << name;
        else
            EXPECT_TRUE(keys.empty()) << name;
    }
    EXPECT_TRUE(commands_->GetHasConductBeat());
    commands_->UnsetMidiCommand(midi_commands::kConductBeatCommand);
    EXPECT_FALSE(commands_->GetHasConductBeat());
}

TEST_F(LearnedCommandsTest, LearningTakesTheNextAllowedMessageReportsItAndSavesIt)
{
    // Play and stop will share this message, which is allowed: learning it for stop does not take
    // it away from play.
    commands_->SetMidiCommand(0, 0x90, 5, 60); // play: the message about to be learned for stop
    commands_->LearnMidiCommandNoAssign(2);
    EXPECT_TRUE(commands_->IsMidiCommandLearning(2));
    EXPECT_FALSE(commands_->IsMidiCommandLearning(0));

    // A message that cannot be a command leaves learning switched on, waiting for the next one.
    Play(0xE5, 0, 64); // pitch bend is no command message
    EXPECT_TRUE(commands_->IsMidiCommandLearning(2));

    Play(0x95, 60, 100);
    EXPECT_FALSE(commands_->IsMidiCommandLearning(2));
    EXPECT_TRUE(TakePostedKeys().empty()) << "a message being learned triggers nothing";
    EXPECT_EQ(commands_->GetLearnedCommands().at(2), (LearnedCommand{0x90, 5, 60}));
    const std::vector<Report> learned = ReportsWithCode(vesk::fixtures::LearnedMIDICommand);
    ASSERT_EQ(learned.size(), 1u);
    // Command, status byte and number packed into one value: 131072 + 38144 + 60 = 169276. The
    // status is 0x95 here, while the assignment keeps type 0x90 and channel 5 apart.
    EXPECT_EQ(learned[0].value, (2 << 16) | (0x95 << 8) | 60);

    Play(0x95, 60, 30);
    // Both commands answer, the lower number first, although the velocity differs from the learned
    // one.
    EXPECT_EQ(TakePostedKeys(),
              (std::vector<std::string>{notify::names::midiCommandPlay, notify::names::midiCommandStop}));

    MidiMessageDispatcher otherDispatcher;
    // Reads the file while the first object is still alive, so the assignment must have been saved
    // when it was learned and not at destruction.
    const MidiCommands reread(otherDispatcher, SettingsPath());
    EXPECT_EQ(reread.GetLearnedCommands(), commands_->GetLearnedCommands());
}

// A settings file over the size limit is refused at start; what is learned on the input thread
// then lives in memory only and the file stays as it is.
TEST_F(LearnedCommandsTest, LearningLeavesARefusedSettingsFileAsItIs)
{
    std::string oversized = R"({"commands": {"0": [144, 0, 60], "8": [176, 15, 64]}})";
    // Spaces before the closing brace bring the file to 1,048,577 bytes, one more than 1 MiB. The
    // content stays valid JSON, so the size alone is the reason for refusal.
    oversized.insert(oversized.size() - 1, std::string((1 << 20) + 1 - oversized.size(), ' '));
    commands_.reset();
    {
        // The inner block closes the stream, so the whole text is on disk before it is read.
        std::ofstream(SettingsPath(), std::ios::binary) << oversized;
    }
    // The refusal may be printed here. The second capture below must stay empty, as learning does
    // not repeat it.
    testing::internal::CaptureStderr();
    commands_.emplace(dispatcher_, SettingsPath());
    testing::internal::GetCapturedStderr();
    commands_->ConnectSourceByIndex(0);

    testing::internal::CaptureStderr();
    commands_->LearnMidiCommandNoAssign(2);
    Play(0x95, 60, 100);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "said once, at start";
    EXPECT_EQ(commands_->GetLearnedCommands().at(2), (LearnedCommand{0x90, 5, 60}));
    EXPECT_EQ(ReportsWithCode(vesk::fixtures::LearnedMIDICommand).size(), 1u);
    Play(0x95, 60, 30);
    EXPECT_EQ(TakePostedKeys(), std::vector<std::string>{notify::names::midiCommandStop});

    std::ifstream file(SettingsPath(), std::ios::binary);
    const std::string after((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Compared as a plain condition, so a failure prints the size and not a megabyte of text.
    EXPECT_TRUE(after == oversized) << "the file was written: " << after.size() << " bytes";
}

TEST_F(LearnedCommandsTest, ReleasedNoteIsLearnedAsNoteOff)
{
    commands_->LearnMidiCommandNoAssign(1);
    Play(0x93, 40, 0);
    // Note-on with velocity 0 means release, so 0x93 is stored as type 0x80 on channel 3 and
    // reported as 0x83.
    EXPECT_EQ(commands_->GetLearnedCommands().at(1), (LearnedCommand{0x80, 3, 40}));
    EXPECT_EQ(ReportsWithCode(vesk::fixtures::LearnedMIDICommand).at(0).value, (1 << 16) | (0x83 << 8) | 40);
}

TEST_F(LearnedCommandsTest, CancelledLearningReportsTheCommandAndClearsItsAssignment)
{
    commands_->SetMidiCommand(1, 0xC0, 0, 7);
    commands_->LearnMidiCommandNoAssign(1);
    commands_->LearnMidiCommandNoAssign(1); // the same command again cancels nothing
    EXPECT_TRUE(ReportsWithCode(vesk::fixtures::MIDICommandCanceled).empty());

    // One command learns at a time: starting another cancels the first, and the first also loses
    // the assignment it had before.
    commands_->LearnMidiCommandNoAssign(3);
    EXPECT_FALSE(commands_->IsMidiCommandLearning(1));
    EXPECT_TRUE(commands_->IsMidiCommandLearning(3));
    EXPECT_FALSE(commands_->GetLearnedCommands().contains(1));

    commands_->CancelLearning(3);
    commands_->CancelLearning(3); // no longer learning: nothing
    EXPECT_FALSE(commands_->IsMidiCommandLearning(3));
    const std::vector<Report> cancelled = ReportsWithCode(vesk::fixtures::MIDICommandCanceled);
    ASSERT_EQ(cancelled.size(), 2u);
    EXPECT_EQ(cancelled[0].value, 1);
    EXPECT_EQ(cancelled[1].value, 3);

    MidiMessageDispatcher otherDispatcher;
    // The cleared assignment is gone from the settings file too.
    EXPECT_TRUE(MidiCommands(otherDispatcher, SettingsPath()).GetLearnedCommands().empty());
}

TEST_F(LearnedCommandsTest, EveryChannelVoiceMessageLightsTheMidiLamp)
{
    Play(0x90, 60, 100);
    Play(0xE0, 0, 64);
    Play(0xD4, 10, 0);
    vesk_midi::testing::InjectMessage(0, 0xF8, 0, 0); // clock: dropped
    // Injecting does not wait by itself, so without this the clock message might not have been
    // handled when the reports are counted.
    ASSERT_TRUE(vesk_midi::testing::WaitForIdle(5s));
    EXPECT_EQ(ReportsWithCode(vesk::fixtures::MidiNotification).size(), 3u);
}

TEST_F(LearnedCommandsTest, InputThreadSurvivesAThrowingSubscriber)
{
    // Joins the fixture's own subscriber for the same key, which still records the pause.
    notify::callbackDispatcher.AddCallback(this, notify::names::midiCommandPause,
                                           [](void*) { throw std::logic_error("player not ready"); });
    commands_->SetMidiCommand(1, 0x90, 0, 1);
    commands_->SetMidiCommand(0, 0x90, 0, 2);

    testing::internal::CaptureStderr();
    Play(0x90, 1, 100);
    testing::internal::GetCapturedStderr();
    // Only a thread that outlived the exception can answer this second message.
    Play(0x90, 2, 100);
    EXPECT_EQ(TakePostedKeys(),
              (std::vector<std::string>{notify::names::midiCommandPause, notify::names::midiCommandPlay}));
}

TEST_F(LearnedCommandsTest, RefusesUnknownCommandsAndMessagesNoCommandCanUse)
{
    // Command numbers end at 8, so 9 is the first one refused.
    EXPECT_THROW(commands_->SetMidiCommand(9, 0x90, 0, 60), std::out_of_range);
    EXPECT_THROW(commands_->LearnMidiCommandNoAssign(200), std::out_of_range);
    EXPECT_THROW(commands_->UnsetMidiCommand(9), std::out_of_range);
    EXPECT_THROW(commands_->SetMidiCommand(0, 0xE0, 0, 60), std::invalid_argument);
    // The type must come without a channel in its low four bits. Channels go up to 15 and numbers
    // up to 127, so 16 and 128 are the first values refused.
    EXPECT_THROW(commands_->SetMidiCommand(0, 0x95, 0, 60), std::invalid_argument);
    EXPECT_THROW(commands_->SetMidiCommand(0, 0x90, 16, 60), std::invalid_argument);
    EXPECT_THROW(commands_->SetMidiCommand(0, 0x90, 0, 128), std::invalid_argument);
    // None of the refused calls left an assignment behind.
    EXPECT_TRUE(commands_->GetLearnedCommands().empty());
}

TEST_F(LearnedCommandsTest, ConnectionFollowsTheChosenSource)
{
    commands_->SetMidiCommand(0, 0x90, 0, 60);
    EXPECT_TRUE(dispatcher_.GetIsConnected());
    EXPECT_EQ(dispatcher_.GetPortIndex(), 0);

    try {
        // Two sources exist, with indexes 0 and 1. The exception is caught by hand because its
        // text is checked as well.
        commands_->ConnectSourceByIndex(2);
        ADD_FAILURE() << "no third source";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "MIDI source index 2 does not exist");
    }
    EXPECT_EQ(dispatcher_.GetPortIndex(), 0) << "a refused index changes nothing";

    // Choosing a source replaces the one before; only one is listened to at a time.
    commands_->ConnectSourceByIndex(1);
    EXPECT_EQ(dispatcher_.GetPortIndex(), 1);
    Play(0x90, 60, 100, 0);
    EXPECT_TRUE(TakePostedKeys().empty()) << "the first source is no longer listened to";
    Play(0x90, 60, 100, 1);
    EXPECT_EQ(TakePostedKeys().size(), 1u);

    dispatcher_.Disconnect();
    // Disconnecting twice does no harm.
    dispatcher_.Disconnect();
    EXPECT_FALSE(dispatcher_.GetIsConnected());
    // The index is 0 again although nothing is connected, so it cannot tell whether a source is in
    // use; GetIsConnected does.
    EXPECT_EQ(dispatcher_.GetPortIndex(), 0);
    Play(0x90, 60, 100, 1);
    EXPECT_TRUE(TakePostedKeys().empty());
}

TEST_F(LearnedCommandsTest, DestructionWaitsForACommandStillRunning)
{
    commands_->SetMidiCommand(7, 0x90, 0, 60);
    std::promise<void> entered;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // Holds the input thread inside the command until the test releases it.
    notify::callbackDispatcher.AddCallback(this, notify::names::midiCommandContinue, [&, released](void*) {
        entered.set_value();
        released.wait();
    });
    vesk_midi::testing::InjectMessage(0, 0x90, 60, 100);
    // Destruction may start only when the command is known to be running, or there would be
    // nothing to wait for.
    entered.get_future().wait();

    std::atomic<bool> destroyed = false;
    // Done on a thread of its own, because the reset blocks until the command returns and this
    // thread has to release it.
    std::thread destroyer([&] {
        commands_.reset();
        destroyed = true;
    });
    // Gives a destructor that does not wait the time to finish and set the flag.
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(destroyed);
    release.set_value();
    destroyer.join();
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(vesk_midi::testing::WaitForIdle(5s));
}

// A learned stop that ends the show's MIDI objects from the input thread itself.
TEST(LearnedCommandsOwnThreadTest, CommandMayDestroyTheInputFromItsOwnThread)
{
    vesk_midi::testing::SetVirtualSources({"Pad"});
    vesk::fixtures::TempFolder folder;
    auto dispatcher = std::make_unique<MidiMessageDispatcher>();
    auto commands = std::make_unique<MidiCommands>(*dispatcher, folder / "midiCommandSettings");
    // Stop and play match the same note and play comes first, so the objects are destroyed while
    // the message still has a second match.
    commands->SetMidiCommand(2, 0x90, 0, 60);
    commands->SetMidiCommand(0, 0x90, 0, 60);
    commands->ConnectSourceByIndex(0);
    std::promise<void> destroyed;
    // Only its address is used, as the identity under which the callback is added and removed.
    int target = 0;
    notify::callbackDispatcher.AddCallback(&target, notify::names::midiCommandPlay, [&](void*) {
        // The commands go before the dispatcher they were built on. Waiting here for the running
        // command would be a wait of the thread for itself.
        commands.reset();
        dispatcher.reset();
        destroyed.set_value();
    });

    vesk_midi::testing::InjectMessage(0, 0x90, 60, 100);
    // The time limit makes a blocked destructor show as a failure at this line.
    EXPECT_EQ(destroyed.get_future().wait_for(5s), std::future_status::ready);
    // Lets the callback return before the local variables it refers to go out of scope.
    EXPECT_TRUE(vesk_midi::testing::WaitForIdle(5s));
    notify::callbackDispatcher.RemoveCallbacksForTarget(&target);
    vesk_midi::testing::SetVirtualSources({});
}

} // namespace
