#pragma once

#include "port_backend.h"

namespace vesk_midi {

// Ports of the machine through RtMidi: JACK when a JACK server runs, the ALSA sequencer when its
// device is there, otherwise none. This library's own ports are left out.
class SystemPortBackend : public PortBackend {
public:
    ~SystemPortBackend() override;
    std::vector<std::string> SourceNames() override;
    std::vector<std::string> DestinationNames() override;
    std::unique_ptr<InputConnection> OpenSource(size_t index, MessageSink sink) override;
    std::unique_ptr<OutputConnection> OpenDestination(size_t index) override;
    bool ListsJackPorts() override;
};

} // namespace vesk_midi
