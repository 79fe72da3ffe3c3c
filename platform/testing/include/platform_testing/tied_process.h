#pragma once

#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace vesk::fixtures {

// Where a child program's standard streams go.
struct StandardStreams {
    int input = -1; // a descriptor it reads as standard input; -1 keeps this process's
    std::string output = "/dev/null";
    std::string errors = "/dev/null"; // files, created or emptied
};

// A program in a child process that cannot outlive this process: the kernel sends the child its
// death signal when the thread that started it ends, and so whenever this process ends, by a
// crash, an abort, exit or a kill. Only the main thread, which lives as long as the process, may
// start one. The child has no signal blocked and inherits this process's environment and the
// descriptors not closed on exec.
class TiedProcess {
public:
    // Starts the program, looked up on the PATH, with the arguments after it. SIGTERM as the death
    // signal lets a server clean up after itself; SIGKILL ends a program that would not end on it.
    // Throws std::system_error with the error of fork or exec (std::errc::no_such_file_or_directory
    // when the program is not installed), std::logic_error off the main thread.
    TiedProcess(const std::vector<std::string>& programAndArguments, int deathSignal,
                const StandardStreams& streams = {});
    // Asks the program to end (SIGTERM) and waits until it has.
    ~TiedProcess();
    TiedProcess(const TiedProcess&) = delete;
    TiedProcess& operator=(const TiedProcess&) = delete;

    pid_t Pid() const { return pid_; }
    // False once the program has ended.
    bool Running();
    // The program's end as waitpid gives it, once it has ended.
    std::optional<int> WaitStatus() const { return waitStatus_; }

private:
    pid_t pid_ = -1;
    std::optional<int> waitStatus_;
};

} // namespace vesk::fixtures
