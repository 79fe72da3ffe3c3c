#include "vesk_core/change_log_repair.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "vesk_core/active_change_log.h"
#include "vesk_core/codes.h"
#include "vesk_core/events.h"
#include "vesk_core/song_log.h"

namespace CL {

namespace {

bool IsReversed(const cmn::VeskEvent& e)
{
    return cmn::VeskEvent::IsPairedCode(e.code()) && e.end() < e.start();
}

// Both sound-effect codes share one list.
uint8_t ListOf(uint8_t code)
{
    return code == Sfx::ambient_code ? Sfx::evt_code : code;
}

std::string RepairLine(const std::string& song, const cmn::VeskEvent& e)
{
    return "Song " + song + ": " + codes::EditNameOrEmpty(e.code()) + " " + e.EventId() + " start " +
           std::to_string(e.start()) + " end " + std::to_string(e.end()) + " was reversed.\n";
}

using Events = std::vector<std::shared_ptr<cmn::VeskEvent>>;

// Adds one list's events to the log in tick order: a swapped event goes after the kept events of
// its new start, and swapped events of one start keep their stored order, as if each had been
// taken out and inserted again in turn.
void AddInTickOrder(SongLog& log, Events& kept, Events& swapped)
{
    const auto byStart = [](const auto& a, const auto& b) { return a->start() < b->start(); };
    std::stable_sort(swapped.begin(), swapped.end(), byStart);
    Events merged;
    merged.reserve(kept.size() + swapped.size());
    std::merge(kept.begin(), kept.end(), swapped.begin(), swapped.end(), std::back_inserter(merged), byStart);
    for (const auto& e : merged)
        log.AddEvent(*e);
    kept.clear();
    swapped.clear();
}

// The song's log is built again in one pass, list by list, so the repair takes time in proportion
// to the song's events however many are reversed.
uint32_t RepairSongLog(const std::string& song, SongLog& log, std::string& description)
{
    uint32_t reversed = 0;
    log.ForEachEvent([&reversed](const cmn::VeskEvent& e) { reversed += IsReversed(e) ? 1 : 0; });
    if (reversed == 0)
        return 0;
    SongLog repaired(log.GetSongNumber());
    repaired.SetAttacca(log.GetAttacca());
    Events kept;
    Events swapped;
    std::optional<uint8_t> list;
    log.ForEachEvent([&](const cmn::VeskEvent& e) {
        if (list != ListOf(e.code()))
            AddInTickOrder(repaired, kept, swapped);
        list = ListOf(e.code());
        auto copy = CopyVeskEvent(e);
        if (!IsReversed(e)) {
            kept.push_back(std::move(copy));
            return;
        }
        description += RepairLine(song, e);
        copy->set_start(e.end());
        copy->set_end(e.start());
        swapped.push_back(std::move(copy));
    });
    AddInTickOrder(repaired, kept, swapped);
    log = std::move(repaired);
    return reversed;
}

} // namespace

uint32_t FixInvertedPairedEvents(const vesk_midi::ShowData&, std::string& description)
{
    description.clear();
    ActiveChangeLogExclusive active;
    uint32_t repaired = 0;
    for (const auto& [song, log] : active.Get().GetSongLogs())
        repaired += RepairSongLog(song, active.Get().GetSongLog(song), description);
    return repaired;
}

} // namespace CL
