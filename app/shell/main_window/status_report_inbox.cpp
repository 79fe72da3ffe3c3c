/*
 * Collects reports under a mutex until Take removes them in one batch. State reports replace an
 * older one of their code, while others, such as playback changes, all stay queued.
 */
#include "main_window/status_report_inbox.h"

#include <algorithm>
#include <utility>

#include "main_window/player_status_code.h"

namespace vesk::qt {

namespace {

// Whether a newer report of this code makes a waiting one stale.
bool IsStateCode(int code)
{
    switch (code) {
    case player_status::StatusFlowControl:
    case player_status::Key:
    case player_status::Tempo:
    case player_status::Meter:
    case player_status::Transposition:
    case player_status::TempoScale:
    case player_status::BarBeat:
    case player_status::Marker:
    case player_status::PageNum:
    case player_status::Playhead:
    case player_status::SongTitle:
    case player_status::SongLoaded:
    case player_status::MidiNotification:
    case player_status::VampOn:
    case player_status::VampOff:
    case player_status::StatusVolume:
        return true;
    default:
        return false;
    }
}

} // namespace

// The result tells whether the inbox was empty before the call. It is read before the stale report
// is erased, so replacing the only waiting report still returns false.
bool StatusReportInbox::Put(StatusReport report)
{
    std::lock_guard lock(mutex_);
    const bool wasEmpty = waiting_.empty();
    if (IsStateCode(report.code)) {
        const auto stale =
            std::find_if(waiting_.begin(), waiting_.end(),
                         [code = report.code](const StatusReport& r) { return r.code == code; });
        if (stale != waiting_.end())
            waiting_.erase(stale);
    }
    // A replacement joins at the back: Key, Tempo, Key leaves Tempo, Key.
    waiting_.push_back(std::move(report));
    return wasEmpty;
}

std::vector<StatusReport> StatusReportInbox::Take()
{
    std::lock_guard lock(mutex_);
    // Emptied under the same lock, so the next Put returns true.
    return std::exchange(waiting_, {});
}

} // namespace vesk::qt
