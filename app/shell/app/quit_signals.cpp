#include "app/quit_signals.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace vesk::qt {

namespace {

// What the handler touches: lock-free atomics only.
std::atomic<int> writeEnd{-1};
std::atomic<bool> quitting{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

void OnQuitSignal(int signalNumber)
{
    const int savedErrno = errno;
    if (quitting.exchange(true)) {
        // Already quitting: the default action ends the process once this handler returns.
        ::signal(signalNumber, SIG_DFL);
        ::raise(signalNumber);
    } else {
        const auto byte = static_cast<unsigned char>(signalNumber);
        // The pipe is never full: a second byte is never written.
        [[maybe_unused]] const ssize_t written = ::write(writeEnd.load(), &byte, 1);
    }
    errno = savedErrno;
}

} // namespace

QuitSignals::QuitSignals(QObject* parent)
    : QObject(parent)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::system_error(errno, std::generic_category(), "The pipe for quit signals cannot be made");
    int unused = -1;
    if (!writeEnd.compare_exchange_strong(unused, ends[1])) {
        ::close(ends[0]);
        ::close(ends[1]);
        throw std::logic_error("Quit signals are already watched");
    }
    readEnd_ = ends[0];
    quitting = false;
    notifier_ = std::make_unique<QSocketNotifier>(readEnd_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &QuitSignals::ReadPipe);

    struct sigaction action {};
    action.sa_handler = &OnQuitSignal;
    action.sa_flags = SA_RESTART;
    // One handler at a time on a thread; the second signal's waits until the first one's returns.
    sigemptyset(&action.sa_mask);
    for (int signalNumber : kSignals)
        sigaddset(&action.sa_mask, signalNumber);
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        ::sigaction(kSignals[i], nullptr, &previous_[i]);
        if (previous_[i].sa_handler == SIG_IGN)
            continue;
        installed_[i] = ::sigaction(kSignals[i], &action, nullptr) == 0;
    }
}

QuitSignals::~QuitSignals()
{
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        if (installed_[i])
            ::sigaction(kSignals[i], &previous_[i], nullptr);
    }
    notifier_.reset();
    ::close(writeEnd.exchange(-1));
    ::close(readEnd_);
}

void QuitSignals::ReadPipe()
{
    unsigned char byte = 0;
    while (::read(readEnd_, &byte, 1) == 1)
        emit Received(byte);
}

} // namespace vesk::qt
