/*
 * Prepares one song for playback and answers tick queries about it. The loop ends are collected
 * once at construction into a sorted list, so later lookups are binary searches.
 */
#include "playback_song.h"

#include <algorithm>
#include <limits>

#include "vesk_core/song_log.h"

namespace {

const cmn::SequenceTemplate<CL::Click>& ClickEditsOf(const CL::SongLog* songLog)
{
    // Static because the function returns a reference, which must stay valid after the call when
    // there is no change log.
    static const CL::EventSequence<CL::Click> none;
    return songLog != nullptr ? songLog->GetClicks() : none;
}

std::vector<uint32_t> LoopEndsOf(const CL::SongLog* songLog)
{
    std::vector<uint32_t> ends;
    if (songLog == nullptr)
        return ends;
    const auto add = [&ends](const auto& sequence) {
        for (const auto& event : sequence)
            ends.push_back(event.end());
    };
    add(songLog->GetVamps());
    add(songLog->GetRepeats());
    add(songLog->GetFermatas());
    // Both lookups need ascending order, and std::unique removes only neighbouring duplicates, so
    // sorting comes first.
    std::sort(ends.begin(), ends.end());
    ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
    return ends;
}

}  // namespace

// Members initialize in declaration order, so events_ and click_ must stay declared before
// renderer_, which is built from them.
PlaybackSong::PlaybackSong(const vesk_midi::SongData& song, const CL::SongLog* songLog,
                           const sequencer::MixerState& mixer)
    : number_(song.GetSongNumber()),
      startTick_(song.GetSongStartTickIndex()),
      tempo_(song),
      events_(song),
      click_(song, ClickEditsOf(songLog)),
      renderer_(events_, click_, mixer),
      loopEnds_(LoopEndsOf(songLog))
{
}

uint32_t PlaybackSong::NextLoopEndAfter(uint32_t tick) const
{
    // Strictly after the tick: with ends 480 and 960, tick 480 gives 960, and tick 960 gives the
    // maximum.
    const auto next = std::upper_bound(loopEnds_.begin(), loopEnds_.end(), tick);
    return next != loopEnds_.end() ? *next : std::numeric_limits<uint32_t>::max();
}

bool PlaybackSong::IsLoopEnd(uint32_t tick) const
{
    return std::binary_search(loopEnds_.begin(), loopEnds_.end(), tick);
}

double PlaybackSong::SecondsFromStart(uint32_t tick) const
{
    return tempo_.SecondsAt(tick) - tempo_.SecondsAt(startTick_);
}
