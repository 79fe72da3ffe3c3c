#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "kit/bounded_queue.h"
#include "vesk_core/event_observer.h"

namespace notify::detail {

enum class GuiReportKind {
    PlaybackStarted,
    PlaybackStopped,
    PlaybackPaused,
    PlaybackFading,
    StatusFlowControl,
    Key,
    Tempo,
    Meter,
    Transposition,
    TempoScale,
    BarBeat,
    Marker,
    PageNum,
    Playhead,
    SongTitle,
    SongLoaded,
    LearnedMIDICommand,
    MIDICommandCanceled,
    MidiNotification,
    VampOn,
    VampOff,
    StatusVolume,
    Caesura,
    NoNextSong,
    StatusClickResolution,
    StatusTargetTempo,
    Count,
};

// The GUI channel: observers with their registered kinds, a fixed ring of plain reports, and the
// one thread that hands the reports out. Lives for the whole process.
//
// Sending takes no lock and allocates nothing: a report is copied into the ring (its text cut to
// kTextCapacity bytes). When the ring is nearly full, a report of a kind that shows a state merges
// with the waiting one of its kind (the newest wins; it arrives after what the ring holds); the
// other kinds (playback started, stopped, paused or fading, a song loaded, a caesura, ...) are
// never dropped: they use the room kept for them, and wait for room only when that is full too.
// The registration side and the channel thread share a mutex that no sender takes.
class GuiChannel {
public:
    static constexpr std::size_t kTextCapacity = 240;

    static GuiChannel& Instance();

    void Send(GuiReportKind kind, int value, std::string_view text = {});
    // Stops taking reports, delivers the queued ones and joins the thread.
    void Close();
    void Reopen();
    void Flush();

    uint64_t AddObserver();
    void RemoveObserver(uint64_t id);
    void SetCallback(uint64_t id, EventObserver::CallbackFunc fn, void* context);
    void Register(uint64_t id, GuiReportKind kind, int code);

private:
    static constexpr std::size_t kKinds = static_cast<std::size_t>(GuiReportKind::Count);
    static constexpr std::size_t kRingCapacity = 512;
    // Room that only reports which are never dropped may take.
    static constexpr std::size_t kKeptRoom = 64;

    struct PlainReport {
        uint64_t stamp;      // send order
        uint64_t generation; // the registrations it was sent under
        GuiReportKind kind;
        int value;
        uint16_t length;
        char text[kTextCapacity + 1]; // null-terminated
    };
    // The newest report of a state kind that found the ring full, and how many it stands for.
    struct MergeSlot {
        enum : int { Empty, Busy, Full };
        std::atomic<int> state{Empty};
        PlainReport report;
        uint64_t merged = 0;
    };
    struct Observer {
        std::array<std::optional<int>, kKinds> codes;
        std::shared_ptr<const EventObserver::CallbackFunc> fn;
        void* context = nullptr;
    };
    // An observer registered for a kind, with its code.
    struct Recipient {
        uint64_t id;
        int code;
    };
    using Registrations = std::array<std::vector<Recipient>, kKinds>;

    GuiChannel() = default;
    void Run(uint64_t epoch);
    // Hands out what waits, ring first, then the merged reports; false when nothing waited.
    bool DeliverWaiting(std::unique_lock<std::mutex>& lock);
    void DeliverOne(std::unique_lock<std::mutex>& lock, const PlainReport& report, uint64_t counts);
    void Merge(const PlainReport& report);
    bool TakeMerged(std::size_t kind, PlainReport& report, uint64_t& counts);
    void Wake();
    // The registrations changed: records them under a new generation. Needs the lock.
    void RegistrationsChangedLocked();
    const Registrations& RegistrationsAtLocked(uint64_t generation) const;
    void ForgetOldRegistrationsLocked();
    void StartWorkerLocked();
    bool IsChannelThread() const;

    kit::BoundedQueue<PlainReport, kRingCapacity> ring_;
    std::array<MergeSlot, kKinds> merged_;
    std::atomic<uint32_t> wakeups_{0};
    std::atomic<uint64_t> sent_{0};
    std::atomic<int> sendsInProgress_{0};
    std::atomic<uint32_t> registeredKinds_{0};
    std::atomic<uint64_t> generation_{0};
    std::atomic<bool> closed_{false};
    std::atomic<bool> stopping_{false};

    std::mutex mutex_;
    std::condition_variable progress_;
    std::map<uint64_t, Observer> observers_;
    std::deque<std::pair<uint64_t, Registrations>> registrations_{{0, Registrations{}}};
    std::array<uint64_t, kKinds> lastStamp_{};
    uint64_t nextObserverId_ = 1;
    uint64_t inFlight_ = 0;
    uint64_t delivered_ = 0;
    uint64_t workerEpoch_ = 0;
    std::thread worker_;
    std::thread::id workerId_;
};

} // namespace notify::detail
