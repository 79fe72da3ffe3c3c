#include "vesk_osc_player/VeskPlayerOscCallback.h"

#include "vesk_osc_player/OutgoingCueNotifier.h"

#include "CueHandOver.h"

#include "kit/sleep.h"
#include "kit/thread_names.h"
#include "vesk_osc/OscUdpClient.h"

#include <QString>
#include <QThread>

#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>
#include <utility>

namespace vesk {
namespace {

constexpr int kMaxSendThreads = 8;
constexpr const char* kSendThreadName = "OscSend";

// Sleeps the cue's delay on a pool thread, then sends it from a one-shot sender.
void SendCue(const QString& text, const QHostAddress& address, std::uint16_t port, unsigned delayMs,
             OutgoingCueNotifier& notifier)
{
    kit::threadNames.SetNameOfCurrentThread(kSendThreadName);
    try {
        kit::Sleep(delayMs);
        osc::OscUdpClient client;
        if (client.send(text, address, port))
            notifier.Notify();
    } catch (const std::exception& e) {
        // One write, so that lines of tasks running at once do not mix.
        std::cerr << "Unable to send OSC command: " + std::string(e.what()) + '\n';
    }
}

// Lets the cues already in the pool go out without holding up the caller: a busy pool is
// released on a thread of Qt's global pool once its tasks are done.
void ReleaseWhenDone(std::shared_ptr<QThreadPool> pool)
{
    if (pool->activeThreadCount() == 0)
        return;
    QThreadPool::globalInstance()->start([pool = std::move(pool)] { pool->waitForDone(); });
}

} // namespace

VeskPlayerOscCallback::VeskPlayerOscCallback(std::uint16_t defaultPort, QObject* parent)
    : QObject(parent)
    , handOver_(std::make_unique<CueHandOver>(
          [this](const CL::Osc& cue, unsigned delayMs) { emit enqueueOscCommand(cue, delayMs); }))
    , pool_(std::make_shared<QThreadPool>())
    , notifier_(std::make_shared<OutgoingCueNotifier>(this))
    , defaultPort_(defaultPort)
{
    qRegisterMetaType<CL::Osc>("CL::Osc");
    pool_->setObjectName(kSendThreadName);
    pool_->setMaxThreadCount(kMaxSendThreads);
    pool_->setThreadPriority(QThread::TimeCriticalPriority);
}

VeskPlayerOscCallback::~VeskPlayerOscCallback()
{
    notifier_->Detach();
    ReleaseWhenDone(std::move(pool_));
}

void VeskPlayerOscCallback::SetInterface(std::shared_ptr<Interface> player)
{
    player_ = std::move(player);
}

void VeskPlayerOscCallback::ClearInterface()
{
    player_.reset();
}

void VeskPlayerOscCallback::SetDefaultDestinationPort(unsigned short port)
{
    defaultPort_ = port;
}

void VeskPlayerOscCallback::EnqueueEvent(const CL::Osc& cue, unsigned delayMs)
{
    handOver_->Send(cue, delayMs);
}

VeskPlayerOscCallback::Destination VeskPlayerOscCallback::ResolveDestination_(const CL::Osc& cue) const
{
    try {
        const CL::NetworkPath& network = player_->GetNetwork(cue.osc_properties().NetworkId());
        // A port that does not fit 16 bits would silently wrap to another one.
        if (network.Port < 1 || network.Port > 65535)
            throw std::out_of_range("Port " + std::to_string(network.Port) + " is outside 1 to 65535");
        return {QHostAddress(QString::fromStdString(network.IpAddress)),
                static_cast<std::uint16_t>(network.Port)};
    } catch (const std::exception& e) {
        std::cerr << "Unable to fully configure OSC Send command: " << e.what()
                  << ". Using default values of localhost:" << defaultPort_ << '\n';
        return {defaultAddress_, defaultPort_};
    }
}

void VeskPlayerOscCallback::ExecuteEvent(const CL::Osc& cue, unsigned delayMs)
{
    Destination destination{defaultAddress_, defaultPort_};
    if (player_) {
        destination = ResolveDestination_(cue);
        if (!player_->GetIsPlaying())
            return;
    }
    pool_->start(
        [text = QString::fromStdString(cue.osc_properties().Message()), destination, delayMs,
         notifier = notifier_] { SendCue(text, destination.address, destination.port, delayMs, *notifier); });
}

} // namespace vesk
