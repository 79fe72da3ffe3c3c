/*
 * Incoming MIDI messages either trigger the commands assigned to them or, while a command is being
 * learned, become its new assignment. Messages arrive in OnMessage_ on the dispatcher's input
 * thread, while the other methods may be called from elsewhere, so mutex_ guards learned_ and
 * learningId_. Changes to the assignments are saved under that lock, and notifications go out
 * after it is released, so that a receiver can call back in without a deadlock.
 */
#include "vesk_midi/midi_commands.h"

#include <stdexcept>
#include <utility>

#include "learned_command_file.h"
#include "vesk_core/callback_dispatcher.h"
#include "vesk_core/file_functions.h"
#include "vesk_core/gui_dispatcher.h"
#include "vesk_core/notify_names.h"
#include "vesk_midi/midi_message_dispatcher.h"

namespace midi_commands {

namespace {

// The notification a command posts; none for commands without a transport action.
const std::string* NotificationOf(uint8_t id)
{
    static const std::map<uint8_t, const std::string*> notifications = {
        {0, &notify::names::midiCommandPlay},           {1, &notify::names::midiCommandPause},
        {2, &notify::names::midiCommandStop},           {3, &notify::names::midiCommandNextSong},
        {4, &notify::names::midiCommandPreviousSong},   {5, &notify::names::midiCommandNextMarker},
        {6, &notify::names::midiCommandPreviousMarker}, {7, &notify::names::midiCommandContinue},
    };
    const auto found = notifications.find(id);
    return found == notifications.end() ? nullptr : found->second;
}

void CheckCommandId(uint8_t id)
{
    if (!commandNames.contains(id))
        throw std::out_of_range("MIDI command id " + std::to_string(id) + " does not exist");
}

// The message as a command trigger: kind, channel and number; a note-on with velocity 0 is a
// note-off.
LearnedCommand TriggerOf(const vesk_midi::MidiMessage& message)
{
    uint8_t kind = message.Kind();
    // Devices may send a key release as a note-on with velocity 0; left as it is, the release
    // would match the same trigger as the press and fire the command again.
    if (kind == 0x90 && message.data2 == 0)
        kind = 0x80;
    return LearnedCommand{kind, message.Channel(), message.data1};
}

// Posts the command's notification; a subscriber's exception is logged.
void Post(uint8_t id)
{
    const std::string* name = NotificationOf(id);
    if (name == nullptr)
        return;
    // Catching here lets the remaining matching commands be posted after one subscriber fails.
    try {
        notify::callbackDispatcher.Notify(*name, nullptr);
    } catch (const std::exception& e) {
        vesk::VeskLogException(e.what(), __FILE__, __LINE__);
    } catch (...) {
        vesk::VeskLogException("unknown exception from " + *name, __FILE__, __LINE__);
    }
}

int Packed(uint8_t id, const LearnedCommand& command)
{
    // The id takes the bits from 16 up, the status byte with its channel bits 8 to 15, and the
    // note the low byte: id 3, status 0x90, channel 2 and note 60 give 0x03923C.
    return (id << 16) | ((command.status | command.channel) << 8) | command.note;
}

} // namespace

// Members are initialised in the order of their declaration, so settingsFile_ has to be declared
// before learned_, which is read through it. The handler is installed last, when the assignments
// are loaded.
MidiCommands::MidiCommands(MidiMessageDispatcher& dispatcher, const std::string& settingsPath)
    : dispatcher_(dispatcher)
    , settingsFile_(std::make_unique<vesk_midi::SettingsFile>(settingsPath))
    , learned_(vesk_midi::ReadLearnedCommands(*settingsFile_))
{
    dispatcher_.SetMessageHandler([this](const vesk_midi::MidiMessage& message) { OnMessage_(message); });
}

MidiCommands::~MidiCommands()
{
    // This waits for a handler still running on the input thread, unless called on that thread, so
    // it must not be done while holding mutex_, which the handler takes.
    dispatcher_.SetMessageHandler(nullptr);
}

void MidiCommands::ConnectSourceByIndex(uint8_t index)
{
    dispatcher_.ConnectSource(index);
}

std::map<uint8_t, LearnedCommand> MidiCommands::GetLearnedCommands() const
{
    std::lock_guard lock(mutex_);
    return learned_;
}

bool MidiCommands::IsMidiCommandLearning(uint8_t id) const
{
    std::lock_guard lock(mutex_);
    return learningId_ == id;
}

// Only one command learns at a time. If 2 is learning and 5 is requested, 2 is cancelled and loses
// its assignment, even one it had before. Command 5 keeps its present assignment until a message
// replaces it, and asking again for the command already learning changes nothing.
void MidiCommands::LearnMidiCommandNoAssign(uint8_t id)
{
    CheckCommandId(id);
    std::optional<uint8_t> cancelled;
    {
        std::lock_guard lock(mutex_);
        if (learningId_ && *learningId_ != id) {
            cancelled = learningId_;
            learned_.erase(*cancelled);
        }
        learningId_ = id;
        if (cancelled)
            Save_();
    }
    if (cancelled)
        notify::guiDispatcher.SendMIDICommandCanceled(*cancelled);
}

void MidiCommands::CancelLearning(uint8_t id)
{
    {
        std::lock_guard lock(mutex_);
        // An id that is not being learned is ignored, so a late cancel cannot erase a finished
        // assignment.
        if (learningId_ != id)
            return;
        learningId_.reset();
        learned_.erase(id);
        Save_();
    }
    notify::guiDispatcher.SendMIDICommandCanceled(id);
}

void MidiCommands::SetMidiCommand(uint8_t id, uint8_t status, uint8_t channel, uint8_t note)
{
    CheckCommandId(id);
    const LearnedCommand command{status, channel, note};
    if (!vesk_midi::IsAssignable(command))
        throw std::invalid_argument(
            "MIDI command needs an allowed status, a channel of 0-15 and a note of 0-127");
    std::lock_guard lock(mutex_);
    // Other commands with the same trigger keep it, and one message then posts them all. A
    // learning in progress is not ended.
    learned_[id] = command;
    Save_();
}

void MidiCommands::UnsetMidiCommand(uint8_t id)
{
    CheckCommandId(id);
    std::lock_guard lock(mutex_);
    if (learned_.erase(id) > 0)
        Save_();
}

bool MidiCommands::GetHasConductBeat() const
{
    std::lock_guard lock(mutex_);
    return learned_.contains(kConductBeatCommand);
}

// While a command is learning, no message triggers commands. One with a status that is not allowed
// leaves the learning pending, and the first allowed one ends it.
void MidiCommands::OnMessage_(const vesk_midi::MidiMessage& message)
{
    notify::guiDispatcher.SendMidiNotification();
    const LearnedCommand trigger = TriggerOf(message);
    std::optional<uint8_t> learnedId;
    std::vector<uint8_t> matching;
    {
        std::lock_guard lock(mutex_);
        if (!learningId_) {
            matching = CommandsMatching_(trigger);
        } else if (allowedStatuses.contains(trigger.status)) {
            learnedId = std::exchange(learningId_, std::nullopt);
            learned_[*learnedId] = trigger;
            // A failed save is logged without undoing the assignment, so the learned command works
            // for this session and is still announced below.
            try {
                Save_();
            } catch (const std::exception& e) {
                vesk::VeskLogException(e.what(), __FILE__, __LINE__);
            }
        }
    }
    if (learnedId)
        notify::guiDispatcher.SendLearnedMIDICommand(Packed(*learnedId, trigger));
    // A subscriber may destroy this object: nothing of it is used from here on.
    for (uint8_t id : matching)
        Post(id);
}

// The caller holds mutex_. The ids are returned as a copy, in ascending order, so they can be
// posted after unlocking.
std::vector<uint8_t> MidiCommands::CommandsMatching_(const LearnedCommand& trigger) const
{
    std::vector<uint8_t> ids;
    for (const auto& [id, command] : learned_) {
        if (command == trigger)
            ids.push_back(id);
    }
    return ids;
}

// The caller holds mutex_, so the map cannot change while it is written.
void MidiCommands::Save_() const
{
    vesk_midi::WriteLearnedCommands(*settingsFile_, learned_);
}

} // namespace midi_commands
