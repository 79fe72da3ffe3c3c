/*
 * Tries each source of a sink in order of priority and returns at the first match, ending with a
 * NullSink.
 */
#include "playback_output.h"

#include <iostream>

#include "sequencer/null_sink.h"
#include "sequencer/port_sink.h"
#include "vesk_midi/midi_end_point.h"
#include "vesk_midi/midi_time_code_controller.h"

std::shared_ptr<sequencer::MidiSink> OpenPlaybackSink(const MidiPlayerOptions& options,
                                                      const MidiTimeCodeController& timeCode)
{
    // Hands back the same shared object, so the caller and the options own it together.
    if (options.sink)
        return options.sink;
    // The port index is read only once it is known to be set.
    if (timeCode.GetHasOutputPortIndex())
        return std::make_shared<sequencer::PortSink>(timeCode.GetOutputPortIndex());
    if (!GetNonVeskMidiDestinations().empty())
        return std::make_shared<sequencer::PortSink>(0);
    std::cerr << "No MIDI destination: playback is silent." << std::endl;
    return std::make_shared<sequencer::NullSink>();
}
