#pragma once

#include <string>
#include <vector>

#include "show_navigation_errors.h"
#include "vesk_core/change_log.h"
#include "vesk_core/show_data.h"
#include "vesk_core/song_log.h"
#include "vesk_core/timeline.h"

// Navigation over the core library's data. Callers hold the change log's shared lock.
namespace vesk_ext {

// The next song in show order after the given number, passing over skipped songs (attacca 2);
// the number need not be in the log. EndOfShow when none follows.
std::string get_song_after(const CL::ChangeLog& changeLog, const std::string& song);

// The song before the given number, passing over skipped songs. StartOfShow when none precedes.
std::string get_song_before(const CL::ChangeLog& changeLog, const std::string& song);

// The same in the show's song order: the change log's, leaving out the songs the show data lacks.
std::string get_song_after(const CL::ChangeLog& changeLog, const vesk_midi::ShowData& show,
                           const std::string& song);
std::string get_song_before(const CL::ChangeLog& changeLog, const vesk_midi::ShowData& show,
                            const std::string& song);

// The songs the change log names that the show data does not hold under exactly that number, in
// the change log's order.
std::vector<std::string> songs_missing_from_show_data(const CL::ChangeLog& changeLog,
                                                      const vesk_midi::ShowData& show);

// Tick of the first marker after the tick. NoNextMarker when the song has none or none follows.
unsigned get_next_marker_time(unsigned tick, const CL::SongLog& songLog);

// Tick of the last marker before the tick, or 0 (the song's beginning) when there is none.
unsigned get_previous_marker_time(unsigned tick, const CL::SongLog& songLog);

// A timeline owning copies of the source's tempos, bars and beats, keys, page numbers and meters.
TL::Timeline copy_timeline(const TL::Timeline& timeline);

} // namespace vesk_ext
