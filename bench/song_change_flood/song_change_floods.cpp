/*
 * Paces song-change commands from a background thread and builds the commands it sends, as MIDI
 * notes or OSC messages. The send callback and then the finish callback run on that thread, so
 * whatever they refer to has to outlive the join.
 */
#include "song_change_floods.h"

#include <QHostAddress>
#include <QString>

#include <memory>
#include <thread>

#include "vesk_midi/virtual_ports.h"
#include "vesk_osc/OscUdpClient.h"

namespace vesk::bench {

struct Flood::Sender {
    std::thread thread;
};

Flood::Flood(int count, int perSecond, SendCommand send, std::function<void(FloodClock::time_point)> finished)
    : sender_(std::make_unique<Sender>())
{
    sender_->thread = std::thread([count, perSecond, send = std::move(send), finished = std::move(finished)] {
        const auto step = std::chrono::nanoseconds(1'000'000'000 / perSecond);
        const FloodClock::time_point start = FloodClock::now();
        for (int index = 0; index < count; ++index) {
            // Deadlines count from the start, so one slow send does not shift the later ones: at
            // 200 per second, index 10 is due at 50 ms.
            std::this_thread::sleep_until(start + index * step);
            send(index);
        }
        finished(FloodClock::now());
    });
}

Flood::~Flood()
{
    Join();
}

void Flood::Join()
{
    // Checked first because the destructor joins again after an explicit Join.
    if (sender_->thread.joinable())
        sender_->thread.join();
}

std::uint8_t MidiSongCommands::NoteOf(int index)
{
    return index % 2 == 0 ? nextSongNote : previousSongNote;
}

SendCommand MidiSongCommands::Sender()
{
    return [](int index) { vesk_midi::testing::InjectMessage(0, 0x90 | channel, NoteOf(index), 100); };
}

SendCommand OscSongCommands::Sender(std::vector<std::string> songs, std::uint16_t port)
{
    // The client lives on the sending thread: made at its first command.
    auto client = std::make_shared<std::unique_ptr<osc::OscUdpClient>>();
    // std::function needs a copyable callable, which a captured unique_ptr would prevent; copies
    // of this command share one client.
    return [songs = std::move(songs), port, client](int index) {
        if (!*client)
            *client = std::make_unique<osc::OscUdpClient>();
        // With three songs, indexes 0, 1, 2 pick songs 1, 2, 0; the list must not be empty.
        const QString command =
            QStringLiteral("/vesk/song/%1/play")
                .arg(QString::fromStdString(songs[static_cast<size_t>(index + 1) % songs.size()]));
        (*client)->send(command, QHostAddress::LocalHost, port);
    };
}

} // namespace vesk::bench
