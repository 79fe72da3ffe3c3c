/*
 * Port names from the current backend are wrapped as MidiEndPoint values in the backend's order.
 * The backend is looked up again on each call, so two lists can differ when virtual ports appear
 * or vanish in between.
 */
#include "vesk_midi/midi_end_point.h"

#include "port_backend.h"

namespace {

std::vector<MidiEndPoint> EndPoints(std::vector<std::string> names)
{
    std::vector<MidiEndPoint> endPoints;
    endPoints.reserve(names.size());
    for (std::string& name : names)
        endPoints.emplace_back(std::move(name));
    return endPoints;
}

} // namespace

MidiEndPoint::MidiEndPoint(std::string name)
    : name_(std::move(name))
{
}

std::string MidiEndPoint::GetSourceName() const
{
    return name_;
}

std::vector<MidiEndPoint> GetNonVeskMidiSources()
{
    return EndPoints(vesk_midi::CurrentPortBackend().SourceNames());
}

std::vector<MidiEndPoint> GetNonVeskMidiDestinations()
{
    return EndPoints(vesk_midi::CurrentPortBackend().DestinationNames());
}

bool vesk_midi::DestinationsAreJackPorts()
{
    return CurrentPortBackend().ListsJackPorts();
}
