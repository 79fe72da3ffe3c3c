/*
 * Builds what shell tests open: a small show, a folder holding it on disk, a player interface over
 * such a folder, and a picture encoded in memory.
 */
#include "show_fixture.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include "player_chain/quenta2_interface.h"
#include "sequencer/recording_sink.h"
#include "vesk_core/events.h"

namespace vesk::shell_test {

std::vector<uint8_t> SmallJpeg()
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format is named because a buffer has no file name to take it from.
    image.save(&buffer, "JPG");
    return {bytes.begin(), bytes.end()};
}

fixtures::ShowBuilder TwoSongShow()
{
    fixtures::ShowBuilder builder("Lantern Players", "Test Show");
    // A 4/4 bar is 4 x 480 = 1920 ticks, so the marker falls on the start of bar 2; a 3/4 bar of
    // the second song is 1440.
    builder.AddSong("1", "Overture")
        .Meter(0, 4, 4)
        .Tempo(0, 120)
        .Bars(4)
        .Page(0, 1)
        .Track({.channel = 0, .name = "Piano"})
        .Note(0, 0, 60, 90, 480)
        .Event(CL::Marker(1920, "Verse", "m1"));
    builder.AddSong("2", "Finale").Meter(0, 3, 4).Tempo(0, 100).Bars(4).Page(0, 2);
    return builder;
}

std::unique_ptr<Interface> OpenProductInterface(const std::string& showFolder,
                                                const std::string& settingsFolder,
                                                std::shared_ptr<PlayerOscCallback> osc)
{
    MidiPlayerOptions options;
    options.manualClock = true;
    // Each call makes its own sink, and the caller gets no handle to it.
    options.sink = std::make_shared<sequencer::RecordingSink>();
    return std::make_unique<Quenta2Interface>(showFolder, settingsFolder, std::move(osc), options);
}

ShowFolder::ShowFolder(const fixtures::ShowBuilder& builder)
{
    // The member folder is built before this body runs, so its path is ready.
    builder.WriteTo(folder_.Path());
}

} // namespace vesk::shell_test
