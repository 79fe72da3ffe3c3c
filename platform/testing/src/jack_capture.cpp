/*
 * Records the MIDI events of one JACK input port into slots allocated up front, so the process
 * callback needs neither a lock nor an allocation for them. The callback fills slots and then
 * publishes their number in count_; Messages copies those below the count. Xrun times follow the
 * same order, with the time written before the counter. A client that cannot be opened or
 * activated leaves client_ null, for which Period and PeriodFrames give zero. Once the slots are
 * full, further events are dropped.
 */
#include "platform_testing/jack_capture.h"

#include <jack/midiport.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

#include "vesk_midi/jack_period.h"

namespace vesk::fixtures {

namespace {

constexpr int kClockReadings = 20;

int64_t SteadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The steady clock read between two readings of JACK's: the closest pair of a few tries.
int64_t SteadyMinusJackNs()
{
    int64_t offset = 0;
    jack_time_t closest = std::numeric_limits<jack_time_t>::max();
    for (int attempt = 0; attempt < kClockReadings; ++attempt) {
        const jack_time_t before = jack_get_time();
        const int64_t steady = SteadyNs();
        const jack_time_t after = jack_get_time();
        if (after - before < closest) {
            closest = after - before;
            // JACK counts microseconds, so half the sum times 1000 is the midpoint in nanoseconds:
            // readings 1000 and 1004 give 1002000. The closer the two readings, the less the
            // steady reading between them can differ from that midpoint.
            offset = steady - static_cast<int64_t>((before + after) * 500);
        }
    }
    return offset;
}

} // namespace

JackCapture::JackCapture(const std::string& clientName, size_t capacity)
    : slots_(capacity)
{
    jack_status_t status;
    client_ = jack_client_open(clientName.c_str(), JackNoStartServer, &status);
    if (client_ == nullptr)
        return;
    // Measured before activation, because Process uses the offset from its first event on.
    steadyMinusJackNs_ = SteadyMinusJackNs();
    port_ = jack_port_register(client_, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    jack_set_process_callback(
        client_,
        [](jack_nframes_t frames, void* self) { return static_cast<JackCapture*>(self)->Process(frames); },
        this);
    jack_set_xrun_callback(
        client_,
        [](void* self) {
            auto& capture = *static_cast<JackCapture*>(self);
            const int index = capture.xruns_.load();
            // Xruns beyond the array lose their time but are still counted.
            if (static_cast<size_t>(index) < capture.xrunTimes_.size())
                capture.xrunTimes_[static_cast<size_t>(index)] = std::chrono::steady_clock::now();
            // Stored after the time, so a reader that sees the new count also finds the entry
            // written.
            capture.xruns_.store(index + 1);
            return 0;
        },
        this);
    // Activation comes last: the callbacks may run as soon as it succeeds, and they need the port
    // and the clock offset.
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

std::chrono::duration<double, std::micro> JackCapture::Period() const
{
    if (client_ == nullptr)
        return {};
    // A period of 256 frames at 48000 Hz gives about 5333 microseconds.
    return std::chrono::duration<double, std::micro>(1e6 * PeriodFrames() / jack_get_sample_rate(client_));
}

jack_nframes_t JackCapture::PeriodFrames() const
{
    return client_ != nullptr ? jack_get_buffer_size(client_) : 0;
}

std::vector<JackCapture::Message> JackCapture::Messages(size_t from) const
{
    std::vector<Message> messages;
    const size_t count = Count();
    if (from >= count)
        return messages;
    messages.reserve(count - from);
    for (size_t i = from; i < count; ++i) {
        // Process writes at the count or beyond it, so slots below it can be copied while the
        // capture runs.
        const Slot& slot = slots_[i];
        messages.push_back({{slot.bytes.begin(), slot.bytes.begin() + slot.size},
                            slot.frame,
                            slot.offsetInPeriod,
                            slot.arrivedAt,
                            slot.capturedAt});
    }
    return messages;
}

std::vector<std::chrono::steady_clock::time_point> JackCapture::XrunTimes() const
{
    // The counter can exceed the number of stored times, hence the smaller of the two.
    const size_t count = std::min(static_cast<size_t>(Xruns()), xrunTimes_.size());
    return {xrunTimes_.begin(), xrunTimes_.begin() + static_cast<std::ptrdiff_t>(count)};
}

int JackCapture::Process(jack_nframes_t frames)
{
    void* buffer = jack_port_get_buffer(port_, frames);
    const std::optional<vesk_midi::JackPeriod> period = vesk_midi::JackPeriod::Current(client_, frames);
    const jack_nframes_t events = jack_midi_get_event_count(buffer);
    size_t count = count_.load(std::memory_order_relaxed);
    // Without a current period an event could not be placed in time, so nothing is stored in that
    // call.
    for (jack_nframes_t i = 0; i < events && count < slots_.size() && period; ++i) {
        jack_midi_event_t event;
        if (jack_midi_event_get(&event, buffer, i) != 0)
            continue;
        Slot& slot = slots_[count++];
        // A message longer than the slot is cut to the slot's size.
        slot.size = static_cast<uint8_t>(std::min(event.size, slot.bytes.size()));
        std::memcpy(slot.bytes.data(), event.buffer, slot.size);
        // The event's time is an offset within the period: first frame 48000 and offset 12 give
        // frame 48012.
        slot.frame = period->FirstFrame() + event.time;
        slot.offsetInPeriod = event.time;
        slot.arrivedAt = period->TimeOfFrame(event.time);
        const auto jackNs = static_cast<int64_t>(jack_frames_to_time(client_, slot.frame)) * 1000;
        slot.capturedAt =
            std::chrono::steady_clock::time_point(std::chrono::nanoseconds(jackNs + steadyMinusJackNs_));
    }
    // The release order makes the slot contents visible to a thread that reads this count with
    // acquire order.
    count_.store(count, std::memory_order_release);
    return 0;
}

} // namespace vesk::fixtures
