#pragma once

#include "interface.h"
#include "player_osc_callback.h"
#include "vesk_core/events.h"

#include <QHostAddress>
#include <QMetaType>
#include <QObject>
#include <QThreadPool>

#include <cstdint>
#include <memory>

namespace vesk {

class CueHandOver;
class OutgoingCueNotifier;

// Carries the OSC cues that playback passes to the GUI thread and sends them.
//
// EnqueueEvent runs on the player's playback thread: it hands the cue over without a lock (see
// CueHandOver; an allocation only for a cue that does not fit the fixed ring) and returns. The GUI
// thread takes every cue from there in order and emits enqueueOscCommand for each. Everything
// else is called on the GUI thread and takes no lock. ExecuteEvent resolves the cue's network
// destination and starts a task on the sender's own pool (at most 8 threads, "OscSend",
// time-critical priority) that sleeps the delay and sends one datagram, or writes one line to
// standard error when the cue's message is longer than one datagram carries; the call never waits
// for it.
//
// Send tasks hold copies of what they send and a shared notifier, never the sender: destroying
// the sender does not wait for them, and cues already in the pool still go out.
class VeskPlayerOscCallback : public QObject, public PlayerOscCallback {
    Q_OBJECT
public:
    // Cues whose destination cannot be resolved go to 127.0.0.1 at this port (the program's own
    // OSC listening port).
    explicit VeskPlayerOscCallback(std::uint16_t defaultPort, QObject* parent = nullptr);
    ~VeskPlayerOscCallback() override;

    // The player façade, for destinations and the playing state; cleared before the player goes.
    void SetInterface(std::shared_ptr<Interface> player);
    void ClearInterface();

    // Drops the cue unless the player plays (without a player it is sent).
    void ExecuteEvent(const CL::Osc& cue, unsigned delayMs) override;
    void EnqueueEvent(const CL::Osc& cue, unsigned delayMs) override;
    void SetDefaultDestinationPort(unsigned short port) override;

signals:
    // A cue playback passed, on the GUI thread (without its event id).
    void enqueueOscCommand(CL::Osc osc, std::uint32_t delay);
    // A datagram was handed to the socket; emitted on the sender's thread.
    void OutgoingNotification();

private:
    struct Destination {
        QHostAddress address;
        std::uint16_t port = 0;
    };
    Destination ResolveDestination_(const CL::Osc& cue) const;

    std::shared_ptr<Interface> player_;
    std::unique_ptr<CueHandOver> handOver_;
    std::shared_ptr<QThreadPool> pool_;
    std::shared_ptr<OutgoingCueNotifier> notifier_;
    QHostAddress defaultAddress_{QHostAddress::LocalHost};
    std::uint16_t defaultPort_;
};

} // namespace vesk

Q_DECLARE_METATYPE(CL::Osc)
