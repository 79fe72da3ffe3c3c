/*
 * Turns blocked quit signals into descriptor reads on a watcher thread, so no signal handler has
 * to run. BlockQuitSignals must come first; the constructor then checks the mask, opens a signalfd
 * and an eventfd and starts Watch. The first signal goes to the object's thread through a queued
 * EmitReceived; a second goes to EndOnSecondSignal, which waits under mutex_ for the status
 * Silenced stores. The destructor wakes the watcher through the eventfd and joins it before
 * closing the descriptors.
 */
#include "app/quit_signals.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <iostream>
#include <stdexcept>
#include <system_error>

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include "kit/thread_names.h"

namespace vesk::qt {

namespace {

// How long a second signal waits for the output to be silenced.
constexpr auto kSilencePatience = std::chrono::seconds(1);

// True while an object lives: two watchers would compete for the same pending signals, and neither
// would see them all.
std::atomic<bool> watching{false};

sigset_t EmptySet()
{
    sigset_t set;
    sigemptyset(&set);
    return set;
}

// The quit signals BlockQuitSignals blocked; a forked child starts with them unblocked.
sigset_t blockedHere = EmptySet();

void UnblockInChild()
{
    ::pthread_sigmask(SIG_UNBLOCK, &blockedHere, nullptr);
}

bool IsIgnored(int signalNumber)
{
    struct sigaction action {};
    ::sigaction(signalNumber, nullptr, &action);
    // The plain handler field is meaningful only without SA_SIGINFO, so the flag is tested first.
    return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == SIG_IGN;
}

sigset_t BlockedInThisThread()
{
    sigset_t blocked = EmptySet();
    ::pthread_sigmask(SIG_BLOCK, nullptr, &blocked);
    return blocked;
}

int Checked(int fileDescriptor)
{
    if (fileDescriptor < 0)
        throw std::system_error(errno, std::generic_category(), "The quit signals cannot be watched");
    return fileDescriptor;
}

void CloseIfOpen(int& fileDescriptor)
{
    if (fileDescriptor >= 0)
        ::close(fileDescriptor);
    fileDescriptor = -1;
}

} // namespace

void BlockQuitSignals()
{
    const sigset_t blocked = BlockedInThisThread();
    sigset_t added = EmptySet();
    for (int signalNumber : QuitSignals::kSignals) {
        // A signal the caller had already blocked is not added, so a forked child keeps that
        // block.
        if (!IsIgnored(signalNumber) && !sigismember(&blocked, signalNumber))
            sigaddset(&added, signalNumber);
    }
    // Merged, not assigned: a second call finds the signals blocked, adds none, and must not
    // forget the first call's.
    sigorset(&blockedHere, &blockedHere, &added);
    [[maybe_unused]] static const int forkHandler = ::pthread_atfork(nullptr, nullptr, &UnblockInChild);
    ::pthread_sigmask(SIG_BLOCK, &added, nullptr);
}

QuitSignals::QuitSignals(QObject* parent)
    : QObject(parent)
{
    const sigset_t blocked = BlockedInThisThread();
    sigset_t watched = EmptySet();
    for (int signalNumber : kSignals) {
        if (IsIgnored(signalNumber))
            continue;
        // A signal that is not blocked would take its default action or run a handler instead of
        // waiting for the signalfd.
        if (!sigismember(&blocked, signalNumber))
            throw std::logic_error(
                "The quit signals are not blocked: BlockQuitSignals runs before any thread starts");
        sigaddset(&watched, signalNumber);
    }
    if (watching.exchange(true))
        throw std::logic_error("Quit signals are already watched");
    try {
        signalFd_ = Checked(::signalfd(-1, &watched, SFD_CLOEXEC));
        stopFd_ = Checked(::eventfd(0, EFD_CLOEXEC));
        watcher_ = std::thread([this] { Watch(); });
    } catch (...) {
        // A constructor that throws gets no destructor call, so the descriptors and the flag are
        // put back here.
        CloseIfOpen(signalFd_);
        CloseIfOpen(stopFd_);
        watching = false;
        throw;
    }
}

QuitSignals::~QuitSignals()
{
    const uint64_t stop = 1;
    [[maybe_unused]] const ssize_t written = ::write(stopFd_, &stop, sizeof stop);
    watcher_.join();
    CloseIfOpen(signalFd_);
    CloseIfOpen(stopFd_);
    watching = false;
}

void QuitSignals::Silenced(int exitStatus)
{
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so the watcher cannot miss the wake-up between testing the status
        // and going to sleep.
        exitStatus_ = exitStatus;
    }
    silenced_.notify_all();
}

void QuitSignals::Watch()
{
    kit::threadNames.SetNameOfCurrentThread("QuitSignals");
    pollfd files[] = {{signalFd_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
    bool received = false;
    for (;;) {
        if (::poll(files, 2, -1) < 0) {
            const int error = errno;
            if (error == EINTR)
                continue;
            std::cerr << "Quit signals are no longer watched: " << std::generic_category().message(error)
                      << std::endl;
            return;
        }
        // The stop event is tested before the signal, so a signal pending during destruction is no
        // longer acted on.
        if (files[1].revents != 0)
            return;
        signalfd_siginfo info{};
        if (::read(signalFd_, &info, sizeof info) != static_cast<ssize_t>(sizeof info))
            continue;
        const int signalNumber = static_cast<int>(info.ssi_signo);
        if (received)
            EndOnSecondSignal(signalNumber);
        received = true;
        firstSignal_ = signalNumber;
        // Posted to the object's thread after firstSignal_ is stored; if that thread is busy, the
        // watcher still goes on to take a second signal.
        QMetaObject::invokeMethod(this, "EmitReceived", Qt::QueuedConnection);
    }
}

void QuitSignals::EmitReceived()
{
    emit Received(firstSignal_);
}

void QuitSignals::EndOnSecondSignal(int signalNumber)
{
    std::unique_lock lock(mutex_);
    // Returns at once when the status is already there. _exit then skips destructors and exit
    // handlers, which must not run here beside a main thread still at work.
    if (silenced_.wait_for(lock, kSilencePatience, [this] { return exitStatus_.has_value(); }))
        ::_exit(*exitStatus_);
    // The output could not be silenced in time: the signal's default action ends the process.
    ::signal(signalNumber, SIG_DFL);
    // Unblocking in this thread alone is enough, as raise sends the signal to the calling thread.
    // Should raise return, the status is 128 plus the number: 143 for SIGTERM, which is 15.
    sigset_t only = EmptySet();
    sigaddset(&only, signalNumber);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signalNumber);
    ::_exit(128 + signalNumber);
}

} // namespace vesk::qt
