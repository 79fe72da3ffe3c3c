/*
 * Turns each playback, song and status notification into one report for the process-wide GUI
 * channel: a kind, one int and a text. A notification that carries no number or no text leaves 0
 * or empty text in its place. The methods all go through the file-local Send, and the dispatcher
 * object itself holds no state that they use. Observers are called later, on the channel's own
 * thread, so a return from a method does not mean that the report has arrived. The free functions
 * at the end close, flush and reopen that same channel.
 */
#include "vesk_core/gui_dispatcher.h"

#include "gui_channel.h"

namespace notify {

using detail::GuiChannel;
using detail::GuiReportKind;

GuiDispatcher guiDispatcher;

namespace {

// The view needs to stay valid only during the call, because the channel copies the text; callers
// can pass a view of a temporary string.
void Send(GuiReportKind kind, int value = 0, std::string_view text = {})
{
    GuiChannel::Instance().Send(kind, value, text);
}

} // namespace

void GuiDispatcher::SendPlaybackStarted()
{
    Send(GuiReportKind::PlaybackStarted);
}
void GuiDispatcher::SendPlaybackStopped()
{
    Send(GuiReportKind::PlaybackStopped);
}
void GuiDispatcher::SendPlaybackPaused()
{
    Send(GuiReportKind::PlaybackPaused);
}
void GuiDispatcher::SendPlaybackFading()
{
    Send(GuiReportKind::PlaybackFading);
}

void GuiDispatcher::SendStatusFlowControl(const std::string& type, int count)
{
    Send(GuiReportKind::StatusFlowControl, count, type);
}

void GuiDispatcher::SendKey(const std::string& key)
{
    Send(GuiReportKind::Key, 0, key);
}
void GuiDispatcher::SendTempo(const std::string& tempo)
{
    Send(GuiReportKind::Tempo, 0, tempo);
}
void GuiDispatcher::SendMeter(const std::string& meter)
{
    Send(GuiReportKind::Meter, 0, meter);
}

void GuiDispatcher::SendTransposition(int semitones)
{
    Send(GuiReportKind::Transposition, semitones);
}

void GuiDispatcher::SendTempoScale(const std::string& tempoScale)
{
    Send(GuiReportKind::TempoScale, 0, tempoScale);
}

void GuiDispatcher::SendBarBeat(const std::string& barBeat)
{
    Send(GuiReportKind::BarBeat, 0, barBeat);
}

// The tick keeps its 32 bits inside the signed value: 4294967295 travels as -1, and a cast back to
// uint32_t restores it.
void GuiDispatcher::SendMarker(uint32_t tick, const std::string& text)
{
    Send(GuiReportKind::Marker, static_cast<int>(tick), text);
}

void GuiDispatcher::SendPageNum(int page)
{
    Send(GuiReportKind::PageNum, page);
}
void GuiDispatcher::SendPlayhead(int tick)
{
    Send(GuiReportKind::Playhead, tick);
}

void GuiDispatcher::SendSongTitle(const std::string& title)
{
    Send(GuiReportKind::SongTitle, 0, title);
}

void GuiDispatcher::SendSongLoaded(const std::string& songNumber)
{
    Send(GuiReportKind::SongLoaded, 0, songNumber);
}

void GuiDispatcher::SendLearnedMIDICommand(int packed)
{
    Send(GuiReportKind::LearnedMIDICommand, packed);
}

void GuiDispatcher::SendMIDICommandCanceled(int commandId)
{
    Send(GuiReportKind::MIDICommandCanceled, commandId);
}

void GuiDispatcher::SendMidiNotification()
{
    Send(GuiReportKind::MidiNotification);
}
void GuiDispatcher::SendVampOn()
{
    Send(GuiReportKind::VampOn);
}
void GuiDispatcher::SendVampOff()
{
    Send(GuiReportKind::VampOff);
}

void GuiDispatcher::SendStatusVolume(int thousandths)
{
    Send(GuiReportKind::StatusVolume, thousandths);
}

void GuiDispatcher::SendCaesura(uint32_t tick)
{
    Send(GuiReportKind::Caesura, static_cast<int>(tick));
}

void GuiDispatcher::SendNoNextSong()
{
    Send(GuiReportKind::NoNextSong);
}

void GuiDispatcher::SendStatusClickResolution(int thirtySecondsPerClick)
{
    Send(GuiReportKind::StatusClickResolution, thirtySecondsPerClick);
}

void GuiDispatcher::SendStatusTargetTempo(int tempo)
{
    Send(GuiReportKind::StatusTargetTempo, tempo);
}

// Observers and their contexts must still be alive here, since queued reports are delivered before
// the call returns.
void GuiDispatcherPrepareForExit()
{
    GuiChannel::Instance().Close();
}

void GuiDispatcherFlushForTesting()
{
    GuiChannel::Instance().Flush();
}

void GuiDispatcherReopenForTesting()
{
    GuiChannel::Instance().Reopen();
}

} // namespace notify
