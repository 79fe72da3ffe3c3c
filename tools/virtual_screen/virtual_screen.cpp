#include "virtual_screen.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

namespace vesk::fixtures {

namespace {

// A loaded machine may take seconds to start the server.
constexpr auto kAnswerPatience = std::chrono::seconds(30);

// The display number Xvfb writes to the pipe once it accepts connections; empty when it does not
// in time, or ends first (the pipe then closes).
std::string ReadDisplayNumber(int fd)
{
    const auto deadline = std::chrono::steady_clock::now() + kAnswerPatience;
    std::string number;
    char c = 0;
    while (c != '\n') {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd wait{fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&wait, 1, static_cast<int>(left.count())) != 1 || read(fd, &c, 1) != 1)
            return {};
        if (c != '\n')
            number += c;
    }
    return number;
}

} // namespace

VirtualScreen::VirtualScreen()
{
    // Only Xvfb keeps the pipe's writing end.
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0 || fcntl(pipeFds[1], F_SETFD, 0) != 0)
        throw std::system_error(errno, std::generic_category(), "pipe2");
    try {
        // SIGTERM: Xvfb then removes its display's lock file and socket.
        process_.emplace(std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen",
                                                  "0", "1600x900x24", "-nolisten", "tcp"},
                         SIGTERM);
    } catch (const std::system_error& e) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        if (e.code() != std::errc::no_such_file_or_directory)
            throw;
        installed_ = false;
        return;
    }
    close(pipeFds[1]);
    const std::string number = ReadDisplayNumber(pipeFds[0]);
    close(pipeFds[0]);
    if (number.empty())
        return;
    display_ = ":" + number;
    setenv("DISPLAY", display_.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
}

} // namespace vesk::fixtures
