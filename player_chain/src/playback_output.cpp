#include "playback_output.h"

#include <iostream>

#include "jack_midi_output.h"
#include "sequencer/null_sink.h"
#include "sequencer/port_sink.h"
#include "vesk_midi/midi_end_point.h"
#include "vesk_midi/midi_time_code_controller.h"

PlaybackOutput::PlaybackOutput(const MidiPlayerOptions& options, const MidiTimeCodeController& timeCode)
    : timeCode_(timeCode), fixed_(options.sink != nullptr), sink_(options.sink)
{
    if (fixed_)
        return;
    destination_ = ChosenDestination_();
    if (destination_) {
        sink_ = OpenDestination_(*destination_);
    } else {
        std::cerr << "No MIDI destination: playback is silent." << std::endl;
        sink_ = std::make_shared<sequencer::NullSink>();
    }
}

std::shared_ptr<sequencer::MidiSink> PlaybackOutput::Follow()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (fixed_)
        return sink_;
    const std::optional<unsigned> chosen = ChosenDestination_();
    if (chosen != destination_) {
        destination_ = chosen;
        if (chosen)
            sink_ = OpenDestination_(*chosen);
        else
            sink_ = std::make_shared<sequencer::NullSink>();
    }
    return sink_;
}

std::optional<unsigned> PlaybackOutput::ChosenDestination_() const
{
    if (timeCode_.GetHasOutputPortIndex())
        return timeCode_.GetOutputPortIndex();
    if (!GetNonVeskMidiDestinations().empty())
        return 0u;
    return std::nullopt;
}

std::shared_ptr<sequencer::MidiSink> PlaybackOutput::OpenDestination_(unsigned index)
{
    // JACK places each message at its deadline's frame; RtMidi would send it at the next period.
    if (vesk_midi::DestinationsAreJackPorts()) {
        const std::vector<MidiEndPoint> destinations = GetNonVeskMidiDestinations();
        if (index < destinations.size())
            return std::make_shared<JackMidiOutput>(destinations[index].GetSourceName());
    }
    return std::make_shared<sequencer::PortSink>(index);
}
