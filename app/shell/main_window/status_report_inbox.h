#pragma once

// The player's status reports on their way from the GUI channel's thread to the GUI thread.
// A report of a kind that shows a state (a banner value, the loaded song, the playhead, a lamp)
// makes the waiting report of its kind stale: of such a kind only the newest waits. Reports of
// the other kinds (playback started, stopped, paused or fading; a MIDI command learned or
// cancelled) all wait. What waits keeps the order in which it was sent, so the newest report of
// every kind is the one that takes effect.
//
// Threads: Put on any thread, Take on the GUI thread; one mutex guards the waiting reports and is
// held for no more than a move.

#include <QString>

#include <mutex>
#include <vector>

namespace vesk::qt {

struct StatusReport {
    int code = 0;
    int value = 0;
    QString text;
};

class StatusReportInbox {
public:
    // True when nothing was waiting: the caller then has the GUI thread take the reports.
    bool Put(StatusReport report);
    // Everything waiting, in send order; the inbox is empty afterwards.
    std::vector<StatusReport> Take();

private:
    std::mutex mutex_;
    std::vector<StatusReport> waiting_;
};

} // namespace vesk::qt
