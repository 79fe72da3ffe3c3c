#pragma once

#include <cstdint>
#include <functional>

namespace notify {

// Receiver side of the GUI channel: reports of the registered kinds arrive, with the code they
// were registered under, on the channel thread. The text is valid only during the call.
class EventObserver {
public:
    using CallbackFunc = std::function<void(int code, int value, const char* text, void* context)>;

    EventObserver();
    // Unregisters, then waits for a call in flight on the channel thread (unless it is that thread).
    ~EventObserver();
    EventObserver(const EventObserver&) = delete;
    EventObserver& operator=(const EventObserver&) = delete;

    void SetCallbackFunc(CallbackFunc fn, void* context);

    // Registering a kind again replaces its code.
    void RegisterPlaybackStarted(int code);
    void RegisterPlaybackStopped(int code);
    void RegisterPlaybackPaused(int code);
    void RegisterPlaybackFading(int code);
    void RegisterStatusFlowControl(int code);
    void RegisterKey(int code);
    void RegisterTempo(int code);
    void RegisterMeter(int code);
    void RegisterTransposition(int code);
    void RegisterTempoScale(int code);
    void RegisterBarBeat(int code);
    void RegisterMarker(int code);
    void RegisterPageNum(int code);
    void RegisterPlayhead(int code);
    void RegisterSongTitle(int code);
    void RegisterSongLoaded(int code);
    void RegisterLearnedMIDICommand(int code);
    void RegisterMIDICommandCanceled(int code);
    void RegisterMidiNotification(int code);
    void RegisterVampOn(int code);
    void RegisterVampOff(int code);
    void RegisterStatusVolume(int code);
    void RegisterCaesura(int code);
    void RegisterNoNextSong(int code);
    void RegisterStatusClickResolution(int code);
    void RegisterStatusTargetTempo(int code);

private:
    uint64_t id_;
};

} // namespace notify
