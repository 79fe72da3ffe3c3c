#pragma once

#include <cstdint>
#include <string>

namespace notify {

// Sender side of the GUI channel. Every Send… copies its report into the channel's queue and
// returns at once; one channel thread hands the reports, in send order, to the EventObservers
// that registered their kind. Callable from any thread.
class GuiDispatcher {
public:
    void SendPlaybackStarted();
    void SendPlaybackStopped();
    void SendPlaybackPaused();
    void SendPlaybackFading();
    void SendStatusFlowControl(const std::string& type, int count);
    void SendKey(const std::string& key);
    void SendTempo(const std::string& tempo);
    void SendMeter(const std::string& meter);
    void SendTransposition(int semitones);
    void SendTempoScale(const std::string& tempoScale);
    void SendBarBeat(const std::string& barBeat);
    void SendMarker(uint32_t tick, const std::string& text);
    void SendPageNum(int page);
    void SendPlayhead(int tick);
    void SendSongTitle(const std::string& title);
    void SendSongLoaded(const std::string& songNumber);
    // (id << 16) | ((status | channel) << 8) | note
    void SendLearnedMIDICommand(int packed);
    void SendMIDICommandCanceled(int commandId);
    void SendMidiNotification();
    void SendVampOn();
    void SendVampOff();
    void SendStatusVolume(int thousandths);
    void SendCaesura(uint32_t tick);
    void SendNoNextSong();
    void SendStatusClickResolution(int thirtySecondsPerClick);
    void SendStatusTargetTempo(int tempo);
};

extern GuiDispatcher guiDispatcher;

// Delivers what is already queued, stops the channel thread and drops every later send.
// Idempotent.
void GuiDispatcherPrepareForExit();

// Test seams: wait until every report sent so far has been handed out (returns at once on the
// channel thread), and open the channel again after GuiDispatcherPrepareForExit.
void GuiDispatcherFlushForTesting();
void GuiDispatcherReopenForTesting();

} // namespace notify
