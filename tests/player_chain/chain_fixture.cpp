/*
 * Builds the show that the player chain tests share and opens the product interface on it. The
 * constructor writes the show into a temporary folder and then calls Open, which can be called
 * again later to start afresh on the same folders. Each product gets the same recording sink, so
 * messages gather there across reopenings until they are taken out.
 */
#include "chain_fixture.h"

#include "vesk_core/events.h"

namespace vesk::fixtures {

ShowBuilder ChainShow()
{
    ShowBuilder builder("Customer", "Chain Show");
    SongBuilder& first = builder.AddSong("1", "Overture");
    first.Meter(0, 4, 4).Tempo(0, 120).Bars(4).Page(0, 1);
    first.Track({.channel = 1, .name = "Lead Vocal", .vocal = true, .volume = 100, .pan = 40, .program = 52});
    first.Track({.channel = 9, .name = "Drums", .vocal = false, .volume = 90, .pan = 64, .program = 0});
    for (uint32_t bar = 1; bar <= 4; ++bar) {
        first.Note(1, first.BarTick(bar), 64, 100, 240);
        first.Note(9, first.BarTick(bar), 36, 100, 120);
    }
    // Bar 2 starts at tick 1920, four quarters of 480 ticks.
    first.Event(CL::Osc(first.BarTick(2), "O1", CL::OscProperties("/go 1", "N1")));
    SongBuilder& second = builder.AddSong("2", "Finale");
    second.Meter(0, 3, 4).Tempo(0, 100).Bars(2).Start(480).Page(0, 2);
    second.Track({.channel = 0, .name = "Piano", .vocal = false, .volume = 110, .pan = 64, .program = 1});
    second.Note(0, 0, 60, 80, 480);
    return builder;
}

ChainFixture::ChainFixture(const ShowBuilder& builder, std::shared_ptr<vesk::PlayerOscCallback> osc)
{
    builder.WriteTo(show_.Path());
    Open(std::move(osc));
}

MidiPlayerOptions ChainFixture::Options() const
{
    MidiPlayerOptions options;
    options.manualClock = true;
    options.sink = sink_;
    return options;
}

vesk::Quenta2Interface& ChainFixture::Open(std::shared_ptr<vesk::PlayerOscCallback> osc)
{
    // Without this the new product would be built before the assignment released the old one, and
    // both would be alive together.
    product_.reset();
    product_ =
        std::make_shared<vesk::Quenta2Interface>(show_.Path(), settings_.Path(), std::move(osc), Options());
    return *product_;
}

} // namespace vesk::fixtures
