#pragma once

#include <cstdint>
#include <string>

#include "vesk_core/song_log.h"
#include "vesk_core/timeline.h"

// Four bars at 480 ticks a quarter. Bar 1: 4/4, C, 120 bpm, page 1. Bar 2: C minor, 100 bpm,
// page 2, marker "Verse". Bars 3 and 4: 6/8, D, 90 bpm, page 3, marker "Chorus" (bar 3 labelled
// "12A"). Every item differs between any two of the first three bars.
struct TestSong {
    static constexpr uint32_t kBar = 1920;
    static constexpr unsigned kTicksPerQuarter = 480;

    TestSong()
    {
        timeline.length = 4 * kBar;
        timeline.title = "Overture";
        for (uint32_t bar = 0; bar < 4; ++bar) {
            for (uint32_t beat = 0; beat < 4; ++beat) {
                TL::BarsBeats entry;
                entry.tick = bar * kBar + beat * 480;
                entry.set_bar_number(bar == 2 ? "12A" : std::to_string(bar + 1));
                entry.beat = beat + 1;
                timeline.GetBarsBeats().push_back(entry);
            }
        }
        timeline.GetMeters().push_back({0, 4, 4, 24, 8});
        timeline.GetMeters().push_back({2 * kBar, 6, 8, 36, 8});
        timeline.GetKeys().push_back({0, 0, 0});
        timeline.GetKeys().push_back({kBar, 1, static_cast<uint16_t>(-3)});
        timeline.GetKeys().push_back({2 * kBar, 0, 2});
        timeline.GetTempos().push_back({0, 500000});
        timeline.GetTempos().push_back({kBar, 600000});
        timeline.GetTempos().push_back({2 * kBar, 666667});
        timeline.GetPageNums().push_back({0, 1});
        timeline.GetPageNums().push_back({kBar, 2});
        timeline.GetPageNums().push_back({2 * kBar, 3});
        log.AddEvent(CL::Marker(kBar, "Verse", "m1"));
        log.AddEvent(CL::Marker(2 * kBar, "Chorus", "m2"));
    }

    TL::Timeline timeline;
    CL::SongLog log{"1"};
};
