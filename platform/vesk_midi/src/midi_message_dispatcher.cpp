/*
 * Messages from a backend's thread are queued and handed to one handler on a separate input
 * thread, so a slow handler does not hold up the backend. Connect and Disconnect replace the
 * input, SetHandler the handler, and both can happen while messages flow. One mutex guards the
 * shared state, but it is released while the handler runs and while ports, handlers and receipts
 * are destroyed, because those may wait for other threads or call back in.
 */
#include "vesk_midi/midi_message_dispatcher.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "kit/thread_names.h"
#include "port_backend.h"
#include "vesk_core/file_functions.h"

// Shared with the input thread, so that a dispatcher destroyed by its own handler leaves the
// state to the thread until the handler has returned.
class MidiMessageDispatcher::Impl : public std::enable_shared_from_this<Impl> {
public:
    // Separate from construction because shared_from_this works only once a shared_ptr owns the
    // object.
    void Start()
    {
        thread_ = std::thread([self = shared_from_this()] { self->Run_(); });
    }

    // Joins the input thread, or lets it end by itself when called on it.
    void Stop()
    {
        // The input is closed first because its sink holds a plain this pointer and must make no
        // more calls once the object may go.
        Disconnect();
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        queued_.notify_all();
        // A thread cannot join itself. Once detached, it keeps the state alive through its own
        // shared_ptr and leaves Run_ when it sees stop_.
        if (thread_.get_id() == std::this_thread::get_id())
            thread_.detach();
        else
            thread_.join();
    }

    void Connect(uint8_t index)
    {
        std::unique_ptr<vesk_midi::InputConnection> opened = vesk_midi::CurrentPortBackend().OpenSource(
            index, [this](vesk_midi::ReceivedMessage message) { Queue_(std::move(message)); });
        // A port that fails to open leaves the present connection and its queue in place.
        if (!opened)
            return;
        // Both are declared before the lock, so they are destroyed after it is released. Closing
        // the old port under the lock could deadlock with a backend thread waiting in Queue_.
        std::unique_ptr<vesk_midi::InputConnection> previous;
        std::deque<vesk_midi::ReceivedMessage> dropped;
        std::lock_guard lock(mutex_);
        previous = std::exchange(connection_, std::move(opened));
        portIndex_ = index;
        dropped.swap(queue_);
    }

    void Disconnect()
    {
        std::unique_ptr<vesk_midi::InputConnection> previous;
        {
            std::lock_guard lock(mutex_);
            previous = std::move(connection_);
            portIndex_ = 0;
        }
        // Closing the port waits for the backend's own thread, which may still be queueing.
        previous.reset();
        std::deque<vesk_midi::ReceivedMessage> dropped;
        std::lock_guard lock(mutex_);
        // A connection present here was made by another thread in the meantime, and its messages
        // must stay.
        if (!connection_)
            dropped.swap(queue_);
    }

    uint8_t PortIndex() const
    {
        std::lock_guard lock(mutex_);
        return portIndex_;
    }

    bool IsConnected() const
    {
        std::lock_guard lock(mutex_);
        return connection_ != nullptr;
    }

    // Once this returns on another thread, the previous handler is no longer running, so what it
    // refers to may be destroyed. On the input thread it returns at once, since waiting there
    // would be waiting for itself.
    void SetHandler(MessageHandler handler)
    {
        MessageHandler previous;
        std::unique_lock lock(mutex_);
        previous = std::exchange(handler_, std::move(handler));
        const uint64_t generation = ++handlerGeneration_;
        if (std::this_thread::get_id() != thread_.get_id()) {
            // Comparing generations avoids waiting for the new handler as well: if 4 is running
            // and this call makes 5, the wait ends when 4 returns, even if 5 has already started.
            handlerReturned_.wait(lock, [&] { return !handlerRunning_ || runningGeneration_ >= generation; });
        }
        lock.unlock();
    }

private:
    void Queue_(vesk_midi::ReceivedMessage message)
    {
        {
            std::lock_guard lock(mutex_);
            if (stop_)
                return;
            queue_.push_back(std::move(message));
        }
        queued_.notify_one();
    }

    void Run_()
    {
        kit::threadNames.SetNameOfCurrentThread("MidiInput");
        std::unique_lock lock(mutex_);
        while (true) {
            queued_.wait(lock, [this] { return stop_ || !queue_.empty(); });
            // Stopping takes precedence over the queue, so messages still waiting are not handled.
            if (stop_)
                return;
            vesk_midi::ReceivedMessage received = std::move(queue_.front());
            queue_.pop_front();
            // A copy is called, so SetHandler can replace handler_ during the call. It is taken
            // under the same lock as its generation, so the two belong together.
            MessageHandler handler = handler_;
            handlerRunning_ = true;
            runningGeneration_ = handlerGeneration_;
            lock.unlock();
            Handle_(handler, received.message);
            // The copy and the receipt go before handlerRunning_ is cleared, so a waiting
            // SetHandler finds the handler's copy gone too.
            handler = nullptr;
            received.receipt.reset();
            lock.lock();
            handlerRunning_ = false;
            handlerReturned_.notify_all();
        }
    }

    static void Handle_(const MessageHandler& handler, const vesk_midi::MidiMessage& message)
    {
        if (!handler)
            return;
        // An exception leaving the thread's function would end the process.
        try {
            handler(message);
        } catch (const std::exception& e) {
            vesk::VeskLogException(e.what(), __FILE__, __LINE__);
        } catch (...) {
            vesk::VeskLogException("unknown exception", __FILE__, __LINE__);
        }
    }

    mutable std::mutex mutex_;
    std::condition_variable queued_;
    std::condition_variable handlerReturned_;
    std::deque<vesk_midi::ReceivedMessage> queue_;
    std::unique_ptr<vesk_midi::InputConnection> connection_;
    // Also 0 without a connection; IsConnected tells the two cases apart.
    uint8_t portIndex_ = 0;
    MessageHandler handler_;
    uint64_t handlerGeneration_ = 0;
    bool handlerRunning_ = false;
    // Has meaning only while handlerRunning_ is true.
    uint64_t runningGeneration_ = 0;
    bool stop_ = false;
    std::thread thread_;
};

MidiMessageDispatcher::MidiMessageDispatcher()
    : impl_(std::make_shared<Impl>())
{
    impl_->Start();
}

MidiMessageDispatcher::~MidiMessageDispatcher()
{
    impl_->Stop();
}

void MidiMessageDispatcher::ConnectSource(uint8_t index)
{
    impl_->Connect(index);
}

void MidiMessageDispatcher::Disconnect()
{
    impl_->Disconnect();
}

uint8_t MidiMessageDispatcher::GetPortIndex() const
{
    return impl_->PortIndex();
}

bool MidiMessageDispatcher::GetIsConnected() const
{
    return impl_->IsConnected();
}

void MidiMessageDispatcher::SetMessageHandler(MessageHandler handler)
{
    impl_->SetHandler(std::move(handler));
}
