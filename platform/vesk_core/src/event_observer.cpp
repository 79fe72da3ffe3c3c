/*
 * Ties each observer's lifetime to an id in the process-wide GuiChannel: the constructor obtains
 * the id, the setter and the registrations pass it along, and the destructor gives it up. Callback
 * and codes go straight to the channel, which keeps them under its own lock. A report reaches the
 * callback only if its kind was registered when it was sent and a callback is set when it is
 * delivered.
 */
#include "vesk_core/event_observer.h"

#include "gui_channel.h"

namespace notify {

using detail::GuiChannel;
using detail::GuiReportKind;

EventObserver::EventObserver()
    : id_(GuiChannel::Instance().AddObserver())
{
}

EventObserver::~EventObserver()
{
    // Off the channel thread this waits for a running callback of this observer to return, so the
    // context is no longer used afterwards.
    GuiChannel::Instance().RemoveObserver(id_);
}

void EventObserver::SetCallbackFunc(CallbackFunc fn, void* context)
{
    GuiChannel::Instance().SetCallback(id_, std::move(fn), context);
}

#define VESK_REGISTER_KIND(Kind)                                                                             \
    void EventObserver::Register##Kind(int code)                                                             \
    {                                                                                                        \
        GuiChannel::Instance().Register(id_, GuiReportKind::Kind, code);                                     \
    }

VESK_REGISTER_KIND(PlaybackStarted)
VESK_REGISTER_KIND(PlaybackStopped)
VESK_REGISTER_KIND(PlaybackPaused)
VESK_REGISTER_KIND(PlaybackFading)
VESK_REGISTER_KIND(StatusFlowControl)
VESK_REGISTER_KIND(Key)
VESK_REGISTER_KIND(Tempo)
VESK_REGISTER_KIND(Meter)
VESK_REGISTER_KIND(Transposition)
VESK_REGISTER_KIND(TempoScale)
VESK_REGISTER_KIND(BarBeat)
VESK_REGISTER_KIND(Marker)
VESK_REGISTER_KIND(PageNum)
VESK_REGISTER_KIND(Playhead)
VESK_REGISTER_KIND(SongTitle)
VESK_REGISTER_KIND(SongLoaded)
VESK_REGISTER_KIND(LearnedMIDICommand)
VESK_REGISTER_KIND(MIDICommandCanceled)
VESK_REGISTER_KIND(MidiNotification)
VESK_REGISTER_KIND(VampOn)
VESK_REGISTER_KIND(VampOff)
VESK_REGISTER_KIND(StatusVolume)
VESK_REGISTER_KIND(Caesura)
VESK_REGISTER_KIND(NoNextSong)
VESK_REGISTER_KIND(StatusClickResolution)
VESK_REGISTER_KIND(StatusTargetTempo)

#undef VESK_REGISTER_KIND

} // namespace notify
