#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "vesk_core/event_observer.h"

namespace vesk::fixtures {

// Codes the window registers the player's reports under, plus codes for the kinds it leaves out.
enum ReportCode : int {
    PlaybackStarted = 0,
    PlaybackStopped = 1,
    PlaybackPaused = 2,
    PlaybackFading = 3,
    StatusFlowControl = 4,
    Key = 5,
    Tempo = 6,
    Meter = 7,
    Transposition = 8,
    TempoScale = 9,
    BarBeat = 10,
    Marker = 11,
    PageNum = 12,
    Playhead = 13,
    SongTitle = 14,
    SongLoaded = 15,
    LearnedMIDICommand = 16,
    MIDICommandCanceled = 17,
    MidiNotification = 18,
    VampOn = 19,
    VampOff = 20,
    StatusVolume = 21,
    Caesura = 22,
    NoNextSong = 23,
    StatusClickResolution = 24,
    StatusTargetTempo = 25,
};

struct Report {
    int code = 0;
    int value = 0;
    std::string text;

    bool operator==(const Report&) const = default;
};

// Receives every kind of GUI-channel report and records it; safe to read from any thread.
class CapturingObserver {
public:
    using Match = std::function<bool(const Report&)>;

    CapturingObserver();

    std::vector<Report> Reports() const;
    std::vector<Report> ReportsWithCode(int code) const;
    void Clear();

    // The first recorded report that matches, waiting up to the timeout for it to arrive.
    std::optional<Report> WaitFor(const Match& match, std::chrono::milliseconds timeout);
    std::optional<Report> WaitForCode(int code, std::chrono::milliseconds timeout);
    // True once count reports of the code are recorded, false at the timeout.
    bool WaitForCount(int code, size_t count, std::chrono::milliseconds timeout);

private:
    void Record_(int code, int value, const char* text);

    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<Report> reports_;
    notify::EventObserver observer_; // last: unregisters before the records go
};

} // namespace vesk::fixtures
