/*
 * Runs a helper program with pipes on its standard input and output and takes the first line it
 * prints as the path of the file it holds. The input pipe stays open until Finish closes it, waits
 * for the program and returns its exit code. The destructor calls Finish too, which by then may
 * have nothing left to do.
 */
#include "platform_testing/held_temporary_file.h"

#include <cerrno>
#include <stdexcept>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vesk::fixtures {

namespace {

// The first line the process writes, without its line end; throws when it ends first.
std::string ReadLine(int descriptor)
{
    std::string line;
    char c = 0;
    while (true) {
        const ssize_t count = ::read(descriptor, &c, 1);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            throw std::runtime_error("The temporary file holder ended before it held a file.");
        if (c == '\n')
            return line;
        line += c;
    }
}

} // namespace

HeldTemporaryFile::HeldTemporaryFile(const std::string& holderProgram, const std::string& target)
{
    int input[2];
    int output[2];
    // Close-on-exec keeps this process's pipe ends out of the child. With its own copy of
    // input[1], the child would never see its input end.
    if (::pipe2(input, O_CLOEXEC) != 0)
        throw std::runtime_error("No pipe for the temporary file holder.");
    if (::pipe2(output, O_CLOEXEC) != 0) {
        ::close(input[0]);
        ::close(input[1]);
        throw std::runtime_error("No pipe for the temporary file holder.");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    char* const arguments[] = {const_cast<char*>(holderProgram.c_str()), const_cast<char*>(target.c_str()),
                               nullptr};
    const int spawned =
        ::posix_spawn(&process_, holderProgram.c_str(), &actions, nullptr, arguments, environ);
    // The child's ends are closed here next: while this process held output[1], ReadLine would
    // wait forever for a program that died silently.
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    ::close(output[1]);
    input_ = input[1];
    if (spawned != 0) {
        process_ = -1;
        ::close(output[0]);
        throw std::runtime_error("The temporary file holder " + holderProgram + " did not start.");
    }
    try {
        path_ = ReadLine(output[0]);
    } catch (...) {
        ::close(output[0]);
        // A constructor that throws gets no destructor call, so the child has to be waited for
        // here.
        Finish();
        throw;
    }
    ::close(output[0]);
}

HeldTemporaryFile::~HeldTemporaryFile()
{
    Finish();
}

int HeldTemporaryFile::Finish()
{
    // The input must close before the wait; a program reading until end of input would otherwise
    // keep waitpid waiting.
    if (input_ != -1) {
        ::close(input_);
        input_ = -1;
    }
    if (process_ == -1)
        return -1;
    int status = 0;
    while (::waitpid(process_, &status, 0) == -1 && errno == EINTR) {
    }
    process_ = -1;
    // An end by a signal gives -1, as does a call when no process is left.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace vesk::fixtures
