#pragma once

#include <mutex>

namespace vesk {

class VeskPlayerOscCallback;

// Shared by a cue sender and its send tasks, so a task that outlives the sender never touches
// it: a task reports a datagram handed to the socket through Notify on its pool thread, and the
// sender's destructor cuts the link with Detach first.
class OutgoingCueNotifier {
public:
    explicit OutgoingCueNotifier(VeskPlayerOscCallback* sender);

    // Any thread: has the sender emit OutgoingNotification on its own thread; nothing once
    // detached. Reports still queued when the sender is destroyed are dropped with it.
    void Notify();
    // The sender's thread, before the sender goes.
    void Detach();

private:
    std::mutex mutex_;
    VeskPlayerOscCallback* sender_;
};

} // namespace vesk
