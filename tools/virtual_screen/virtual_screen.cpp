#include "virtual_screen.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

extern char** environ;

namespace vesk::fixtures {

namespace {

constexpr int kAnswerMs = 5000;

// The display number Xvfb writes to the pipe once it accepts connections; empty when it does not.
std::string ReadDisplayNumber(int fd)
{
    std::string number;
    pollfd wait{fd, POLLIN, 0};
    char c = 0;
    while (poll(&wait, 1, kAnswerMs) == 1 && read(fd, &c, 1) == 1 && c != '\n')
        number += c;
    return c == '\n' ? number : std::string();
}

} // namespace

VirtualScreen::VirtualScreen()
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return;
    const std::string displayFd = std::to_string(pipeFds[1]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const char* argv[] = {"Xvfb", "-displayfd", displayFd.c_str(), "-screen", "0", "1600x900x24", "-nolisten",
                          "tcp",  nullptr};
    if (posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ) != 0)
        pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    const std::string number = pid_ != 0 ? ReadDisplayNumber(pipeFds[0]) : std::string();
    close(pipeFds[0]);
    if (number.empty())
        return;
    display_ = ":" + number;
    setenv("DISPLAY", display_.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
}

VirtualScreen::~VirtualScreen()
{
    if (pid_ == 0)
        return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}

} // namespace vesk::fixtures
