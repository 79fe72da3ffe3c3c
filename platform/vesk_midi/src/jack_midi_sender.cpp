/*
 * Raw MIDI messages are passed from ordinary threads to JACK's real-time callback through a
 * lock-free ring buffer, each stored as a 4-byte length followed by its bytes. Send writes to the
 * queue and Process, which JACK calls once per period, empties it into the port buffer. The ring
 * buffer holds for one writer and one reader, so callers must not run Send concurrently.
 */
#include "vesk_midi/jack_midi_sender.h"

#include <jack/midiport.h>

#include <chrono>
#include <thread>

namespace vesk_midi {

namespace {

constexpr size_t kQueueBytes = 1 << 16;
// As long as RtMidi's JACK output waited for its queue when closing.
constexpr auto kCloseWait = std::chrono::seconds(1);
constexpr auto kCloseWaitStep = std::chrono::milliseconds(1);

} // namespace

JackMidiSender::JackMidiSender(const std::string& clientName, const std::string& portName)
{
    jack_status_t status;
    client_ = jack_client_open(clientName.c_str(), JackNoStartServer, &status);
    if (client_ == nullptr)
        return;
    port_ = jack_port_register(client_, portName.c_str(), JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    queue_ = jack_ringbuffer_create(kQueueBytes);
    if (port_ == nullptr || queue_ == nullptr)
        return;
    jack_ringbuffer_mlock(queue_);
    jack_set_process_callback(
        client_,
        [](jack_nframes_t frames, void* self) { return static_cast<JackMidiSender*>(self)->Process(frames); },
        this);
    // Activation comes last because Process may run as soon as it starts and needs both port_ and
    // queue_. After an early return active_ is not set, and ConnectTo and Send then return false.
    active_ = jack_activate(client_) == 0;
}

JackMidiSender::~JackMidiSender()
{
    if (active_)
        AwaitQueueSent();
    // Closing deactivates the client: no callback runs once it returns.
    if (client_ != nullptr)
        jack_client_close(client_);
    // The queue is freed only after the client is closed, since Process reads from it.
    if (queue_ != nullptr)
        jack_ringbuffer_free(queue_);
}

bool JackMidiSender::ConnectTo(const std::string& destinationPort)
{
    return active_ && jack_connect(client_, jack_port_name(port_), destinationPort.c_str()) == 0;
}

bool JackMidiSender::Send(const uint8_t* bytes, size_t size)
{
    const auto length = static_cast<uint32_t>(size);
    // Space is checked for length and bytes together, so a message is queued whole or not at all:
    // 3 bytes of MIDI need 7 free.
    if (!active_ || size == 0 || jack_ringbuffer_write_space(queue_) < sizeof length + size)
        return false;
    // The length goes first: the callback takes a message once its bytes are all there.
    jack_ringbuffer_write(queue_, reinterpret_cast<const char*>(&length), sizeof length);
    jack_ringbuffer_write(queue_, reinterpret_cast<const char*>(bytes), size);
    return true;
}

void JackMidiSender::AwaitQueueSent() const
{
    const auto giveUp = std::chrono::steady_clock::now() + kCloseWait;
    // The time limit keeps closing from hanging when the server no longer calls Process.
    while (jack_ringbuffer_read_space(queue_) > 0 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(kCloseWaitStep);
}

int JackMidiSender::Process(jack_nframes_t frames)
{
    void* buffer = jack_port_get_buffer(port_, frames);
    // JACK requires the buffer to be cleared in each period before events are reserved.
    jack_midi_clear_buffer(buffer);
    uint32_t length = 0;
    // Peeking leaves the length in the queue, so a message that is incomplete or finds no room
    // stays whole for a later period.
    while (jack_ringbuffer_peek(queue_, reinterpret_cast<char*>(&length), sizeof length) == sizeof length &&
           jack_ringbuffer_read_space(queue_) >= sizeof length + length) {
        jack_midi_data_t* data = jack_midi_event_reserve(buffer, 0, length);
        if (data == nullptr)
            break; // the period is full: the rest goes in the next one
        jack_ringbuffer_read_advance(queue_, sizeof length);
        jack_ringbuffer_read(queue_, reinterpret_cast<char*>(data), length);
    }
    return 0;
}

} // namespace vesk_midi
