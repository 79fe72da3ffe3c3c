#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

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

// The GUI channel: observers with their registered kinds, a FIFO of reports, and the one thread
// that hands the reports out. Lives for the whole process.
class GuiChannel {
public:
    static GuiChannel& Instance();

    void Send(GuiReportKind kind, int value, std::string text = {});
    // Stops taking reports, delivers the queued ones and joins the thread.
    void Close();
    void Reopen();
    void Flush();

    uint64_t AddObserver();
    void RemoveObserver(uint64_t id);
    void SetCallback(uint64_t id, EventObserver::CallbackFunc fn, void* context);
    void Register(uint64_t id, GuiReportKind kind, int code);

private:
    struct Observer {
        std::array<std::optional<int>, static_cast<std::size_t>(GuiReportKind::Count)> codes;
        std::shared_ptr<const EventObserver::CallbackFunc> fn;
        void* context = nullptr;
    };
    // An observer registered for the report's kind when it was sent, with its code then.
    struct Recipient {
        uint64_t id;
        int code;
    };
    struct Report {
        std::vector<Recipient> recipients;
        int value;
        std::string text;
    };

    GuiChannel() = default;
    void Run();
    void Deliver(std::unique_lock<std::mutex>& lock, const Report& report);
    std::vector<Recipient> RecipientsOf(GuiReportKind kind) const;
    bool IsChannelThread() const;

    std::mutex mutex_;
    std::condition_variable workAvailable_;
    std::condition_variable progress_;
    std::map<uint64_t, Observer> observers_;
    uint64_t nextObserverId_ = 1;
    uint64_t inFlight_ = 0;
    std::deque<Report> queue_;
    uint64_t sent_ = 0;
    uint64_t delivered_ = 0;
    bool closed_ = false;
    bool stopping_ = false;
    std::thread worker_;
    std::thread::id workerId_;
};

}  // namespace notify::detail
