#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "vesk_midi/midi_message.h"

class MidiMessageDispatcher;

namespace vesk_midi {
class SettingsFile;
}

namespace midi_commands {

// The MIDI message that triggers a remote command. The status has its channel bits clear; `note`
// is the note, controller or program number.
struct LearnedCommand {
    uint8_t status = 0;
    uint8_t channel = 0;
    uint8_t note = 0;

    bool operator==(const LearnedCommand&) const = default;
};

// Command ids and their display names.
extern const std::map<uint8_t, std::string> commandNames;
// Message kinds a command may use (status bytes with the channel bits clear).
extern const std::set<uint8_t> allowedStatuses;

constexpr uint8_t kConductBeatCommand = 8;

// Learned remote commands of one MIDI input, kept in a settings file. A learned message that
// arrives on the dispatcher's input posts the command's notify::names key on that thread;
// velocity plays no part in matching, and a note-on with velocity 0 counts as a note-off.
class MidiCommands {
public:
    // Reads the settings file (missing or damaged: no assignments). A file that is there but cannot
    // be used as a whole is left as it is: changes then last for the run only. Connects no input.
    MidiCommands(MidiMessageDispatcher& dispatcher, const std::string& settingsPath);
    ~MidiCommands();
    MidiCommands(const MidiCommands&) = delete;
    MidiCommands& operator=(const MidiCommands&) = delete;

    // Connects the dispatcher to input `index` of GetNonVeskMidiSources();
    // std::out_of_range("MIDI source index i does not exist") beyond the list.
    void ConnectSourceByIndex(uint8_t index);

    // Commands that have an assignment.
    std::map<uint8_t, LearnedCommand> GetLearnedCommands() const;
    bool IsMidiCommandLearning(uint8_t id) const;
    // The next allowed message on the input is assigned to the command, which is then reported
    // as learned on the GUI channel. A learning already running for another command is
    // cancelled first.
    void LearnMidiCommandNoAssign(uint8_t id);
    // Ends a running learning of the command: its assignment is removed and the cancel is
    // reported on the GUI channel. Nothing when the command is not learning.
    void CancelLearning(uint8_t id);
    // Unknown id: std::out_of_range; status not allowed, channel above 15 or note above 127:
    // std::invalid_argument. Both save the settings file.
    void SetMidiCommand(uint8_t id, uint8_t status, uint8_t channel, uint8_t note);
    void UnsetMidiCommand(uint8_t id);
    // True when the conduct-beat command has an assignment.
    bool GetHasConductBeat() const;

private:
    void OnMessage_(const vesk_midi::MidiMessage& message);
    std::vector<uint8_t> CommandsMatching_(const LearnedCommand& trigger) const;
    // Called with mutex_ held.
    void Save_() const;

    MidiMessageDispatcher& dispatcher_;
    const std::unique_ptr<vesk_midi::SettingsFile> settingsFile_;
    mutable std::mutex mutex_;
    std::map<uint8_t, LearnedCommand> learned_;
    std::optional<uint8_t> learningId_;
};

} // namespace midi_commands
