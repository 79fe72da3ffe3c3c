/*
 * Finds neighbouring songs and markers by binary search, so it depends on the song map's order and
 * on markers sorted by ascending tick. Song steps pass over skipped songs, and the overloads that
 * take show data repeat them until the show holds the result. Running off either end of the songs
 * throws, as does a missing next marker, while a missing previous marker gives 0.
 */
#include "show_navigation.h"

#include <algorithm>
#include <iterator>

namespace vesk_ext {

namespace {

constexpr uint8_t kAttaccaSkip = 2;

bool IsSkipped(const CL::SongLog& songLog)
{
    return songLog.GetAttacca() == kAttaccaSkip;
}

// The second test rejects a number that the show resolves to a different one.
bool HoldsSong(const vesk_midi::ShowData& show, const std::string& song)
{
    return show.SongExists(song) && show.GetActualSongNumber(song) == song;
}

// Appends to the target, so only a target that starts empty ends up equal to the source.
template <class Sequence>
void CopyElements(const Sequence& from, Sequence& to)
{
    for (const auto& element : from)
        to.push_back(element);
}

} // namespace

std::string get_song_after(const CL::ChangeLog& changeLog, const std::string& song)
{
    const CL::ChangeLog::SongMap& songs = changeLog.GetSongLogs();
    // With songs 1, 3 and 5, upper_bound gives 3 after "2" and 5 after "3", so the given number
    // need not exist.
    auto next = songs.upper_bound(song);
    while (next != songs.end() && IsSkipped(next->second))
        ++next;
    if (next == songs.end())
        throw EndOfShow("no next song");
    return next->first;
}

std::string get_song_before(const CL::ChangeLog& changeLog, const std::string& song)
{
    const CL::ChangeLog::SongMap& songs = changeLog.GetSongLogs();
    auto previous = songs.lower_bound(song);
    do {
        // Tested before every decrement, because stepping back from begin() is undefined; this
        // covers an empty log too.
        if (previous == songs.begin())
            throw StartOfShow("no previous song");
        --previous;
    } while (IsSkipped(previous->second));
    return previous->first;
}

std::string get_song_after(const CL::ChangeLog& changeLog, const vesk_midi::ShowData& show,
                           const std::string& song)
{
    std::string next = get_song_after(changeLog, song);
    // Each step moves strictly forward, so the loop ends at a song the show holds or with
    // EndOfShow from the inner call.
    while (!HoldsSong(show, next))
        next = get_song_after(changeLog, next);
    return next;
}

std::string get_song_before(const CL::ChangeLog& changeLog, const vesk_midi::ShowData& show,
                            const std::string& song)
{
    std::string previous = get_song_before(changeLog, song);
    while (!HoldsSong(show, previous))
        previous = get_song_before(changeLog, previous);
    return previous;
}

std::vector<std::string> songs_missing_from_show_data(const CL::ChangeLog& changeLog,
                                                      const vesk_midi::ShowData& show)
{
    std::vector<std::string> missing;
    for (const auto& [song, songLog] : changeLog.GetSongLogs())
        if (!HoldsSong(show, song))
            missing.push_back(song);
    return missing;
}

unsigned get_next_marker_time(unsigned tick, const CL::SongLog& songLog)
{
    const auto& markers = songLog.GetMarkers();
    if (markers.empty())
        throw NoNextMarker("no markers");
    // A marker exactly at the tick is not the next one: with markers at 960 and 1920, tick 960
    // gives 1920.
    const auto next =
        std::upper_bound(markers.begin(), markers.end(), tick,
                         [](unsigned t, const CL::Marker& marker) { return t < marker.abs_time(); });
    if (next == markers.end())
        throw NoNextMarker("no next marker found");
    return next->abs_time();
}

unsigned get_previous_marker_time(unsigned tick, const CL::SongLog& songLog)
{
    const auto& markers = songLog.GetMarkers();
    // Past this test the first marker lies before the tick, so std::prev below has an element to
    // step to. With markers at 960 and 1920, tick 960 gives 0 and tick 1920 gives 960.
    if (markers.empty() || tick <= markers[0].abs_time())
        return 0;
    const auto atOrAfter =
        std::lower_bound(markers.begin(), markers.end(), tick,
                         [](const CL::Marker& marker, unsigned t) { return marker.abs_time() < t; });
    return std::prev(atOrAfter)->abs_time();
}

TL::Timeline copy_timeline(const TL::Timeline& timeline)
{
    // Just the five sequences are copied; length and title keep a new timeline's defaults.
    TL::Timeline copy;
    CopyElements(timeline.GetTempos(), copy.GetTempos());
    CopyElements(timeline.GetBarsBeats(), copy.GetBarsBeats());
    CopyElements(timeline.GetKeys(), copy.GetKeys());
    CopyElements(timeline.GetPageNums(), copy.GetPageNums());
    CopyElements(timeline.GetMeters(), copy.GetMeters());
    return copy;
}

} // namespace vesk_ext
