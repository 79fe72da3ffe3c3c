/*
 * Serves facts about songs, edits, networks and pages to the user interface, and stores a few
 * settings. Fixed song data comes from showData_, edits come from the active change log under a
 * shared or exclusive lock, and output paths go through editor_. Results built from the log are
 * put together while its lock is held; slower work such as sorting, or a call into the player,
 * follows after the release. Page lookups depend on LoadPageNumbers having filled the page map
 * beforehand.
 */
#include <algorithm>
#include <mutex>
#include <sstream>

#include "interface.h"
#include "kit/format.h"
#include "player.h"
#include "vesk_core/active_change_log.h"
#include "vesk_core/caesura_targets.h"

namespace {

// A template because each kind of edit has its own sequence type. The clones belong to out, so
// they stay valid after the log is unlocked or changed.
template <class Sequence>
void CloneInto(const Sequence& events, Interface::PanelEvents& out)
{
    for (const auto& event : events)
        out.push_back(event.Clone());
}

} // namespace

unsigned Interface::GetSongStartTickIndex(std::string song)
{
    return showData_->GetSongData(song).GetSongStartTickIndex();
}

unsigned Interface::GetSongLength(std::string song)
{
    return showData_->GetSongData(song).GetTimeline().length;
}

unsigned Interface::GetSongAudioStartTick(const std::string& song)
{
    return showData_->GetSongData(song).GetTimeline().audio_start;
}

unsigned Interface::GetSongAudioEndTick(const std::string& song)
{
    return showData_->GetSongData(song).GetTimeline().audio_end;
}

bool Interface::SongExists(const std::string& song)
{
    return showData_->SongExists(song);
}

std::string Interface::GetActualSongNumber(const std::string& song)
{
    return showData_->GetActualSongNumber(song);
}

const CL::SongLog* Interface::GetSongLog()
{
    // Neither lock may be held yet when std::lock is called, hence the deferred construction.
    // Taking both in one call avoids a deadlock with a thread that acquires the same two in the
    // opposite order.
    ActiveChangeLogShared log(std::defer_lock);
    ActiveSongNumber::Reader song(GetPlayer().GetActiveSongNumberRef());
    std::lock(log, song);
    return &log.Get().GetSongLog(song.Get());
}

unsigned char Interface::GetAttacca(std::string song)
{
    ActiveChangeLogShared log;
    return log.Get().GetSongLog(song).GetAttacca();
}

void Interface::SetAttacca(std::string song, unsigned char value)
{
    {
        // The inner block ends the exclusive lock before the player is told, so nothing
        // SetAttaccaState does can wait for a lock this thread still holds. The value goes to both
        // places: the log keeps it with the song, and the player gets it for its current state.
        ActiveChangeLogExclusive log;
        log.Get().GetSongLog(song).SetAttacca(value);
    }
    GetPlayer().SetAttaccaState(song, value);
}

// The pointers lead to the log's own markers, not to clones as in GetChangeLogPanelEvents, so the
// caller must not delete them. Access is exclusive because the markers are handed out as
// modifiable.
std::vector<cmn::VeskEvent*> Interface::GetMarkers()
{
    const std::string song = CurrentSong_();
    std::vector<cmn::VeskEvent*> markers;
    ActiveChangeLogExclusive log;
    for (CL::Marker& marker : log.Get().GetSongLog(song).GetMarkers())
        markers.push_back(&marker);
    return markers;
}

// Gathers clones of the song's edits under the lock, then sorts them after releasing it, which is
// possible because the clones no longer depend on the log. A new kind of edit has to be added to
// this list to appear in the panel.
Interface::PanelEvents Interface::GetChangeLogPanelEvents()
{
    const std::string song = CurrentSong_();
    PanelEvents events;
    {
        ActiveChangeLogShared log;
        const CL::SongLog& songLog = log.Get().GetSongLog(song);
        CloneInto(songLog.GetVamps(), events);
        CloneInto(songLog.GetRepeats(), events);
        CloneInto(songLog.GetCuts(), events);
        CloneInto(songLog.GetTranspositions(), events);
        CloneInto(songLog.GetTempoScales(), events);
        CloneInto(songLog.GetClicks(), events);
        // Caesuras are the one kind that is filtered: those carrying the ignored version target
        // are left out.
        const uint32_t ignored = CL::GetCaesuraIgnoredVersionTarget();
        for (const CL::Caesura& caesura : songLog.GetCaesuras())
            if (caesura.VersionTarget() != ignored)
                events.push_back(caesura.Clone());
        CloneInto(songLog.GetFermatas(), events);
        CloneInto(songLog.GetOscs(), events);
    }
    // Orders by tick, then by code: (960, code 3), (480, code 7), (960, code 1) become (480, 7),
    // (960, 1), (960, 3). Being stable, the sort leaves events equal in both in the order they
    // were gathered, so the panel does not shuffle them between calls.
    std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) {
        if (a->abs_time() != b->abs_time())
            return a->abs_time() < b->abs_time();
        return a->code() < b->code();
    });
    return events;
}

const CL::NetworkPathVectorT& Interface::GetNetworks()
{
    ActiveChangeLogShared log;
    return log.Get().GetNetworks();
}

// Compares the ids one by one, so the first match wins if an id occurs twice. An unknown id
// throws, since a reference cannot express "none".
const CL::NetworkPath& Interface::GetNetwork(const std::string& networkId)
{
    for (const CL::NetworkPath& network : GetNetworks())
        if (network.NetworkId == networkId)
            return network;
    throw std::invalid_argument("No such network ID");
}

const std::map<std::string, CL::OutputPath>& Interface::GetOutputPathMap()
{
    return editor_->GetOutputPathMap();
}

void Interface::onAddOutputhPath(const CL::OutputPath& path)
{
    editor_->SetOutputPath(path);
}

void Interface::onRemoveOutputhPath(const CL::OutputPath& path)
{
    editor_->DeleteOutputPath(path);
}

std::string Interface::GetShowName()
{
    ActiveChangeLogShared log;
    // The returned string is built before the lock is released, so it does not depend on the log
    // afterwards.
    return log.Get().GetShowName();
}

std::string Interface::GetCustomerName()
{
    ActiveChangeLogShared log;
    return log.Get().GetCustomerName();
}

unsigned Interface::GetInvertedLoopEventCount() const
{
    return invertedLoopEventCount_;
}

std::string Interface::GetInvertedLoopEventDescription() const
{
    return invertedLoopEventDescription_;
}

// Lists the click edits that the editor altered or removed, grouped by song, with start and end
// ticks turned into bar labels. An empty result means there is nothing to report, so a caller can
// test for that before showing a message.
std::string Interface::GetModifiedClickEditLog()
{
    const CL::Editor::ModifiedClickEdits modified = editor_->GetModifiedClickEdits();
    if (modified.empty())
        return "";
    std::ostringstream text;
    text << "The following Click edits were modified or deleted to conform "
         << "to current requirements:" << std::endl;
    for (const auto& [song, clicks] : modified) {
        text << "SongNumber: " << song << ":" << std::endl;
        for (const auto& [click, reason] : clicks) {
            text << "  Click(start=" << editor_->GetBarString(song, click.start())
                 << ", end=" << editor_->GetBarString(song, click.end()) << ", value=" << click.int_value()
                 << "),"
                 << " Reason: " << reason << std::endl;
        }
        text << std::endl;
    }
    return text.str();
}

std::string Interface::GetTempoScaleWarnings()
{
    std::ostringstream text;
    // Held for the whole walk, because the loops run over the log's own containers.
    ActiveChangeLogShared log;
    for (const auto& [song, songLog] : log.Get().GetSongLogs()) {
        for (const CL::TempoScale& scale : songLog.GetTempoScales()) {
            if (scale.ValueWithinRange())
                continue;
            // Shows the stored value as it is and the playable one as a percentage: a playable
            // factor of 1.25 prints as 125.00%. Edits within range were skipped above, so the text
            // stays empty when none is out of range.
            text << "Song " << song << " contains an out-of-range tempo edit of " << scale.value()
                 << std::endl
                 << "This software will play the closest possible value of "
                 << kit::format("%.2f%%", scale.PlayableFactor() * 100.0) << std::endl
                 << std::endl;
        }
    }
    return text.str();
}

// A page number that occurs more than once keeps the place met last: page 12 in one song at tick 0
// and in a later song at tick 960 leads to the later song. Entries already in the map stay unless
// they are overwritten.
void Interface::LoadPageNumbers()
{
    for (const vesk_midi::SongData& song : showData_->GetSongs())
        for (const TL::PageNum& page : song.GetTimeline().GetPageNums())
            pageMap_[page.page] = {song.GetSongNumber(), page.tick};
}

std::pair<std::string, unsigned> Interface::LookupPage(unsigned page)
{
    // Uses find because operator[] would insert an unknown page and return an empty song at tick
    // 0. An unknown page throws instead, and the map is left unchanged.
    const auto found = pageMap_.find(page);
    if (found == pageMap_.end())
        throw std::out_of_range("invalid map<K, T> key");
    return found->second;
}
