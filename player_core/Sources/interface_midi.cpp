/*
 * Carries the MIDI part of the player's interface, handing each request to the object in charge:
 * one for commands and their learning, one for the state of the connected source, and one for MIDI
 * time code. What is done here is limited to checking the source index, converting frame rates
 * between number, enum and text, and copying tables for the caller.
 */
#include "interface.h"
#include "kit/format.h"

std::map<uint8_t, std::string> Interface::GetCommandNames()
{
    return midi_commands::commandNames;
}

// Both bounds are tested before the index is narrowed to eight bits, where 256 would turn into 0
// and -1 into 255 and so select another source. An index out of range throws with the current
// connection untouched.
void Interface::SetMidiSource(int index)
{
    if (index > 255)
        throw std::out_of_range(kit::format("%d is higher than max allowable source index (255)", index));
    if (index < 0)
        throw std::out_of_range(kit::format("%d is not a valid source index", index));
    midiCommands_.ConnectSourceByIndex(static_cast<uint8_t>(index));
}

bool Interface::GetHasConductBeat()
{
    // Without a connected source the answer is false and the commands are not consulted.
    return HasMidiSource() && midiCommands_.GetHasConductBeat();
}

std::vector<MidiEndPoint> Interface::GetMidiSources()
{
    return GetNonVeskMidiSources();
}

std::vector<MidiEndPoint> Interface::GetMidiDestinations()
{
    return GetNonVeskMidiDestinations();
}

// A source is connected through midiCommands_, but its port and connection state are read back
// from midiMessageDispatcher_.
unsigned char Interface::GetConnectedSourceIndex()
{
    return midiMessageDispatcher_.GetPortIndex();
}

bool Interface::HasMidiSource()
{
    return midiMessageDispatcher_.GetIsConnected();
}

std::map<uint8_t, midi_commands::LearnedCommand> Interface::GetLearnedCommands()
{
    return midiCommands_.GetLearnedCommands();
}

std::vector<int> Interface::GetAllowedCommandStatuses()
{
    // Makes a new vector with the statuses converted to int, so a caller may change the result
    // without touching the shared table.
    return {midi_commands::allowedStatuses.begin(), midi_commands::allowedStatuses.end()};
}

void Interface::LearnMidiCommand(uint8_t id)
{
    midiCommands_.LearnMidiCommandNoAssign(id);
}

bool Interface::IsMidiCommandLearning(uint8_t id)
{
    return midiCommands_.IsMidiCommandLearning(id);
}

void Interface::SetMidiCommand(uint8_t id, uint8_t status, uint8_t channel, uint8_t note)
{
    midiCommands_.SetMidiCommand(id, status, channel, note);
}

void Interface::UnsetMidiCommand(uint8_t id)
{
    midiCommands_.UnsetMidiCommand(id);
}

void Interface::ActivateMidiTimeCode()
{
    midiTimeCodeController_.ActivateMidiTimeCode();
}

void Interface::CancelMidiTimeCode()
{
    midiTimeCodeController_.CancelMidiTimeCode();
}

bool Interface::GetMidiTimeCodeIsActive()
{
    return midiTimeCodeController_.GetIsActive();
}

unsigned char Interface::GetFrameRate()
{
    return midiTimeCodeController_.GetFrameRate();
}

// The number is the enum's own value, the same form that GetFrameRate returns, and has to be that
// of an existing frame rate. Callers that hold the text form use SetFrameRateFromString.
void Interface::SetFrameRate(unsigned char rate)
{
    midiTimeCodeController_.SetFrameRate(static_cast<FrameRate>(rate));
}

std::string Interface::GetFrameRateAsString()
{
    return ConvertFrameRateToString(midiTimeCodeController_.GetFrameRate());
}

void Interface::SetFrameRateFromString(const std::string& text)
{
    // The conversion finishes before the controller is called, so the controller deals with enum
    // values only.
    midiTimeCodeController_.SetFrameRate(ConvertStringToFrameRate(text));
}

std::vector<std::string> Interface::GetFrameRateStrings()
{
    return midi_commands::frameRateStrings;
}

unsigned Interface::GetMidiTimeCodeOutputPortIndex()
{
    return midiTimeCodeController_.GetOutputPortIndex();
}

bool Interface::GetHasMidiTimeCodeOutputPortIndex()
{
    return midiTimeCodeController_.GetHasOutputPortIndex();
}

void Interface::SetMidiTimeCodeOutputPortIndex(unsigned index)
{
    midiTimeCodeController_.SetOutputPortIndex(index);
}
