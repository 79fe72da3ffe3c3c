#include "platform_testing/tied_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace vesk::fixtures {
namespace {

// Between fork and exec the child calls only async-signal-safe functions: the parent may have
// other threads, whose locks the child inherits held. A failure before the program runs is written
// to `report` as an errno value.
[[noreturn]] void RunProgram(char* const* argv, int deathSignal, const StandardStreams& streams, pid_t parent,
                             int report)
{
    int error = 0;
    if (prctl(PR_SET_PDEATHSIG, deathSignal) != 0) {
        error = errno;
    } else if (getppid() != parent) {
        // The parent ended before the death signal was set: nobody waits for this program.
        _exit(127);
    } else {
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        const int output = open(streams.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const int errors = open(streams.errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (output < 0 || errors < 0 || (streams.input >= 0 && dup2(streams.input, STDIN_FILENO) < 0) ||
            dup2(output, STDOUT_FILENO) < 0 || dup2(errors, STDERR_FILENO) < 0) {
            error = errno;
        } else {
            execvp(argv[0], argv);
            error = errno;
        }
    }
    while (write(report, &error, sizeof error) < 0 && errno == EINTR) {
    }
    _exit(127);
}

} // namespace

TiedProcess::TiedProcess(const std::vector<std::string>& programAndArguments, int deathSignal,
                         const StandardStreams& streams)
{
    if (gettid() != getpid())
        throw std::logic_error("a tied process is started on the main thread only");
    std::vector<char*> argv;
    for (const std::string& argument : programAndArguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        throw std::system_error(errno, std::generic_category(), "pipe2");
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0)
        RunProgram(argv.data(), deathSignal, streams, parent, report[1]);
    const int forkError = errno;
    close(report[1]);
    if (pid_ < 0) {
        close(report[0]);
        throw std::system_error(forkError, std::generic_category(), "fork");
    }
    // Nothing to read once exec has closed the child's end: the program runs.
    int childError = 0;
    ssize_t got;
    do {
        got = read(report[0], &childError, sizeof childError);
    } while (got < 0 && errno == EINTR);
    close(report[0]);
    if (got > 0) {
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
        throw std::system_error(childError, std::generic_category(), programAndArguments.front());
    }
}

TiedProcess::~TiedProcess()
{
    if (!Running())
        return;
    kill(pid_, SIGTERM);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
}

bool TiedProcess::Running()
{
    if (pid_ <= 0 || waitStatus_)
        return false;
    int status = 0;
    const pid_t ended = waitpid(pid_, &status, WNOHANG);
    if (ended == 0)
        return true;
    // A failed wait reads as neither an exit nor a signal.
    waitStatus_ = ended == pid_ ? status : -1;
    return false;
}

} // namespace vesk::fixtures
