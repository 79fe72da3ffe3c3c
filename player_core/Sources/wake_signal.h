#pragma once

#include <condition_variable>
#include <mutex>

namespace gui {

// A wake-up request kept until its waiter takes it, and a stop that ends every wait. Requests
// are recorded under the signal's own mutex before the waiter is notified, so one given while
// the waiter is busy or about to wait is not lost; several given meanwhile count as one.
class WakeSignal {
public:
    void Raise();
    // Drops a request the waiter has not taken yet.
    void Withdraw();
    // The present wait and every later one return at once.
    void Stop();
    // Returns when a request is there (taking it) or after Stop.
    void Wait();

private:
    std::mutex mutex_;
    std::condition_variable condition_;
    bool raised_ = false;
    bool stopped_ = false;
};

} // namespace gui
