#include "jack_midi_output.h"

#include <jack/midiport.h>
#include <jack/thread.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <iostream>
#include <optional>
#include <thread>

#include "real_time_priority.h"
#include "vesk_midi/jack_period.h"
#include "vesk_midi/midi_end_point.h"

namespace {

// Room for the silence of every note on every channel several times over.
constexpr size_t kQueueBytes = 1 << 18;
// How long closing waits at least for the queue to be written, and how often it looks.
constexpr auto kLeastCloseWait = std::chrono::milliseconds(100);
constexpr auto kCloseWaitStep = std::chrono::milliseconds(1);

// Copies into the two parts of a ring buffer's write vector, from `at` on.
void CopyInto(jack_ringbuffer_data_t* parts, size_t at, const void* from, size_t size)
{
    const auto* source = static_cast<const char*>(from);
    const size_t first = at < parts[0].len ? std::min(size, parts[0].len - at) : 0;
    if (first > 0)
        std::memcpy(parts[0].buf + at, source, first);
    if (first < size)
        std::memcpy(parts[1].buf + (at + first - parts[0].len), source + first, size - first);
}

} // namespace

JackMidiOutput::JackMidiOutput(const std::string& destinationPort)
    : destination_(destinationPort)
{
    if (!Connect(destinationPort))
        Close();
}

JackMidiOutput::~JackMidiOutput()
{
    Close();
}

bool JackMidiOutput::Connect(const std::string& destinationPort)
{
    jack_status_t status;
    client_ = jack_client_open(vesk_midi::kOwnClientName, JackNoStartServer, &status);
    if (client_ == nullptr) {
        Report("no JACK server; playing silently");
        return false;
    }
    port_ = jack_port_register(client_, "output", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    queue_ = jack_ringbuffer_create(kQueueBytes);
    if (port_ == nullptr || queue_ == nullptr) {
        Report("cannot make a JACK MIDI port; playing silently");
        return false;
    }
    jack_ringbuffer_mlock(queue_);
    FollowBufferSize(jack_get_buffer_size(client_));
    jack_set_process_callback(
        client_,
        [](jack_nframes_t frames, void* self) { return static_cast<JackMidiOutput*>(self)->Process(frames); },
        this);
    jack_set_buffer_size_callback(
        client_,
        [](jack_nframes_t frames, void* self) {
            static_cast<JackMidiOutput*>(self)->FollowBufferSize(frames);
            return 0;
        },
        this);
    jack_set_thread_init_callback(
        client_, [](void* self) { static_cast<JackMidiOutput*>(self)->TuneProcessThread(); }, this);
    jack_on_shutdown(
        client_, [](void* self) { static_cast<JackMidiOutput*>(self)->running_ = false; }, this);
    if (jack_activate(client_) != 0) {
        Report("cannot start the JACK client; playing silently");
        return false;
    }
    running_ = true;
    if (jack_connect(client_, jack_port_name(port_), destinationPort.c_str()) != 0) {
        Report("cannot be connected; playing silently");
        return false;
    }
    return true;
}

void JackMidiOutput::Close()
{
    if (running_.exchange(false))
        AwaitQueueWritten();
    if (client_ != nullptr)
        jack_client_close(client_);
    client_ = nullptr;
    port_ = nullptr;
    if (queue_ != nullptr)
        jack_ringbuffer_free(queue_);
    queue_ = nullptr;
}

void JackMidiOutput::AwaitQueueWritten() const
{
    // What is queued is due within a lead or two; a server that stopped calling back is not waited
    // for beyond that.
    const auto patience = std::max<std::chrono::nanoseconds>(4 * Lead(), kLeastCloseWait);
    const auto giveUp = std::chrono::steady_clock::now() + patience;
    while (jack_ringbuffer_read_space(queue_) > 0 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(kCloseWaitStep);
}

void JackMidiOutput::Report(const std::string& what)
{
    if (!reported_.exchange(true))
        std::cerr << "MIDI: output \"" << destination_ << "\": " << what << std::endl;
}

bool JackMidiOutput::IsOpen() const
{
    return running_;
}

void JackMidiOutput::Send(const uint8_t* bytes, size_t size, sequencer::PlaybackClock::time_point deadline)
{
    if (!running_ || size == 0)
        return;
    const Header header{
        std::chrono::duration_cast<std::chrono::nanoseconds>(deadline.time_since_epoch()).count(),
        generation_.load(std::memory_order_relaxed), static_cast<uint32_t>(size)};
    if (!Enqueue(header, bytes))
        Report("the queue to JACK is full; messages are dropped");
}

bool JackMidiOutput::Enqueue(const Header& header, const uint8_t* bytes)
{
    // One advance for header and bytes: the callback never sees half a message.
    const size_t total = sizeof header + header.size;
    jack_ringbuffer_data_t parts[2];
    jack_ringbuffer_get_write_vector(queue_, parts);
    if (parts[0].len + parts[1].len < total)
        return false;
    CopyInto(parts, 0, &header, sizeof header);
    CopyInto(parts, sizeof header, bytes, header.size);
    jack_ringbuffer_write_advance(queue_, total);
    return true;
}

sequencer::PlaybackClock::duration JackMidiOutput::Lead() const
{
    return std::chrono::nanoseconds(leadNs_.load(std::memory_order_relaxed));
}

std::optional<sequencer::PlaybackClock::time_point> JackMidiOutput::DropPending()
{
    if (!running_)
        return std::nullopt;
    // The callback publishes its period's end before it reads the generation: a period that
    // still takes messages of the old generation is counted as sent.
    generation_.fetch_add(1);
    return sequencer::PlaybackClock::time_point(std::chrono::nanoseconds(sentUntilNs_.load()));
}

void JackMidiOutput::FollowBufferSize(jack_nframes_t frames)
{
    const double periodNs = 1e9 * frames / jack_get_sample_rate(client_);
    leadNs_ = static_cast<int64_t>(2 * periodNs);
}

void JackMidiOutput::TuneProcessThread()
{
    // libjack tries SCHED_FIFO itself right after this and keeps quiet when it may not.
    const int priority = jack_client_real_time_priority(client_);
    if (jack_is_realtime(client_) && priority > 0)
        ProcessRealTimePriority().RequestForThisThread(priority);
}

int JackMidiOutput::Process(jack_nframes_t frames)
{
    void* buffer = jack_port_get_buffer(port_, frames);
    jack_midi_clear_buffer(buffer);
    const std::optional<vesk_midi::JackPeriod> period = vesk_midi::JackPeriod::Current(client_, frames);
    if (!period)
        return 0;
    sentUntilNs_.store(
        std::chrono::duration_cast<std::chrono::nanoseconds>(period->TimeOfFrame(frames).time_since_epoch())
            .count());
    const uint32_t generation = generation_.load();
    jack_nframes_t earliest = 0; // events of a period go in time order
    Header header;
    while (jack_ringbuffer_peek(queue_, reinterpret_cast<char*>(&header), sizeof header) == sizeof header) {
        const size_t total = sizeof header + header.size;
        if (static_cast<int32_t>(header.generation - generation) < 0) {
            jack_ringbuffer_read_advance(queue_, total);
            continue;
        }
        const sequencer::PlaybackClock::time_point deadline{std::chrono::nanoseconds(header.deadlineNs)};
        const double frame = std::round(period->FramesUntil(deadline));
        if (frame >= frames)
            break;
        const jack_nframes_t offset = std::max(earliest, static_cast<jack_nframes_t>(std::max(frame, 0.0)));
        jack_midi_data_t* data = jack_midi_event_reserve(buffer, offset, header.size);
        if (data == nullptr)
            break; // the period is full: the rest goes in the next one
        jack_ringbuffer_read_advance(queue_, sizeof header);
        jack_ringbuffer_read(queue_, reinterpret_cast<char*>(data), header.size);
        earliest = offset;
    }
    return 0;
}
