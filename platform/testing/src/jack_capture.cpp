#include "platform_testing/jack_capture.h"

#include <jack/midiport.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "vesk_midi/jack_period.h"

namespace vesk::fixtures {

JackCapture::JackCapture(const std::string& clientName, size_t capacity) : slots_(capacity)
{
    jack_status_t status;
    client_ = jack_client_open(clientName.c_str(), JackNoStartServer, &status);
    if (client_ == nullptr)
        return;
    port_ = jack_port_register(client_, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    jack_set_process_callback(
        client_, [](jack_nframes_t frames, void* self) { return static_cast<JackCapture*>(self)->Process(frames); },
        this);
    jack_set_xrun_callback(
        client_,
        [](void* self) {
            auto& capture = *static_cast<JackCapture*>(self);
            const int index = capture.xruns_.load();
            if (static_cast<size_t>(index) < capture.xrunTimes_.size())
                capture.xrunTimes_[static_cast<size_t>(index)] = std::chrono::steady_clock::now();
            capture.xruns_.store(index + 1);
            return 0;
        },
        this);
    if (port_ == nullptr || jack_activate(client_) != 0) {
        jack_client_close(client_);
        client_ = nullptr;
    }
}

JackCapture::~JackCapture()
{
    if (client_ != nullptr)
        jack_client_close(client_);
}

std::string JackCapture::PortName() const
{
    return port_ != nullptr ? jack_port_name(port_) : "";
}

std::vector<JackCapture::Message> JackCapture::Messages() const
{
    std::vector<Message> messages;
    const size_t count = Count();
    messages.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const Slot& slot = slots_[i];
        messages.push_back({ { slot.bytes.begin(), slot.bytes.begin() + slot.size }, slot.frame, slot.offsetInPeriod, slot.arrivedAt });
    }
    return messages;
}

std::vector<std::chrono::steady_clock::time_point> JackCapture::XrunTimes() const
{
    const size_t count = std::min(static_cast<size_t>(Xruns()), xrunTimes_.size());
    return { xrunTimes_.begin(), xrunTimes_.begin() + static_cast<std::ptrdiff_t>(count) };
}

int JackCapture::Process(jack_nframes_t frames)
{
    void* buffer = jack_port_get_buffer(port_, frames);
    const std::optional<vesk_midi::JackPeriod> period = vesk_midi::JackPeriod::Current(client_, frames);
    const jack_nframes_t events = jack_midi_get_event_count(buffer);
    size_t count = count_.load(std::memory_order_relaxed);
    for (jack_nframes_t i = 0; i < events && count < slots_.size() && period; ++i) {
        jack_midi_event_t event;
        if (jack_midi_event_get(&event, buffer, i) != 0)
            continue;
        Slot& slot = slots_[count++];
        slot.size = static_cast<uint8_t>(std::min(event.size, slot.bytes.size()));
        std::memcpy(slot.bytes.data(), event.buffer, slot.size);
        slot.frame = period->FirstFrame() + event.time;
        slot.offsetInPeriod = event.time;
        slot.arrivedAt = period->TimeOfFrame(event.time);
    }
    count_.store(count, std::memory_order_release);
    return 0;
}

}  // namespace vesk::fixtures
