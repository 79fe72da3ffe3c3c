#pragma once

#include <string>
#include <vector>

// One MIDI port of the machine, input or output.
class MidiEndPoint {
public:
    explicit MidiEndPoint(std::string name);

    // UTF-8 name as the MIDI system gives it.
    std::string GetSourceName() const;

private:
    std::string name_;
};

// The machine's MIDI inputs and outputs other than this library's own ports, in index order.
// Empty when no MIDI system is available; never throws.
std::vector<MidiEndPoint> GetNonVeskMidiSources();
std::vector<MidiEndPoint> GetNonVeskMidiDestinations();

namespace vesk_midi {

// Client name of this library's own connections: the lists above leave out the ports of clients
// of this name (JACK may add a suffix such as "-01").
inline constexpr char kOwnClientName[] = "vesk_midi";

// True when the destinations listed are JACK ports: their names are then JACK port names.
bool DestinationsAreJackPorts();

} // namespace vesk_midi
