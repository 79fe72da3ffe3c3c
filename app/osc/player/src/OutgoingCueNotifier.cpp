#include "vesk_osc_player/OutgoingCueNotifier.h"

#include "vesk_osc_player/VeskPlayerOscCallback.h"

#include <QMetaObject>

namespace vesk {

OutgoingCueNotifier::OutgoingCueNotifier(VeskPlayerOscCallback* sender)
    : sender_(sender)
{
}

void OutgoingCueNotifier::Notify()
{
    // Posting under the lock keeps the sender alive until the report is queued on it.
    std::lock_guard lock(mutex_);
    if (sender_ == nullptr)
        return;
    QMetaObject::invokeMethod(
        sender_, [sender = sender_] { emit sender->OutgoingNotification(); }, Qt::QueuedConnection);
}

void OutgoingCueNotifier::Detach()
{
    std::lock_guard lock(mutex_);
    sender_ = nullptr;
}

} // namespace vesk
