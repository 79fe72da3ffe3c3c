#include "vesk_core/change_log_repair.h"

#include <optional>

#include "vesk_core/active_change_log.h"
#include "vesk_core/codes.h"
#include "vesk_core/song_log.h"

namespace CL {

namespace {

// Index of the first paired event of the code whose end lies before its start.
std::optional<size_t> FirstInverted(const SongLog& log, uint8_t code)
{
    for (size_t i = 0; i < log.EventCount(code); ++i) {
        const cmn::VeskEvent& e = log.EventAt(code, i);
        if (e.end() < e.start())
            return i;
    }
    return std::nullopt;
}

std::string RepairLine(const std::string& song, const cmn::VeskEvent& e)
{
    return "Song " + song + ": " + codes::EditNameOrEmpty(e.code()) + " " + e.EventId() + " start " +
           std::to_string(e.start()) + " end " + std::to_string(e.end()) + " was reversed.\n";
}

// Each swap re-sorts the kind and leaves one inverted event fewer, so the scan starts afresh.
uint32_t RepairSongLog(const std::string& song, SongLog& log, std::string& description)
{
    uint32_t repaired = 0;
    for (uint8_t code : SongLog::EventCodes()) {
        if (!cmn::VeskEvent::IsPairedCode(code))
            continue;
        while (const auto index = FirstInverted(log, code)) {
            const auto swapped = CopyVeskEvent(log.EventAt(code, *index));
            description += RepairLine(song, *swapped);
            const uint32_t start = swapped->start();
            swapped->set_start(swapped->end());
            swapped->set_end(start);
            log.ReplaceEvent(code, *index, *swapped);
            ++repaired;
        }
    }
    return repaired;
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
