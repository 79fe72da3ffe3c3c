/*
 * Runs the scripted program as a child process whose standard input is a pipe and whose output and
 * errors go to files in a temporary folder. The object keeps the pipe's write end, and closing it
 * is how the child is asked to close its window. Everything learned about the child comes from
 * polling: its process state tells of its end, and its output file tells when Play was pressed.
 */
#include "scripted_program.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace vesk::e2e {

namespace {

constexpr auto kPoll = std::chrono::milliseconds(10);

std::string FileText(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

ScriptedProgram::ScriptedProgram(Script script)
{
    int input[2];
    // Close-on-exec keeps the write end out of the child; a copy held there would stop its
    // standard input from ever ending.
    if (::pipe2(input, O_CLOEXEC) != 0)
        throw std::system_error(errno, std::generic_category(), "pipe2");
    input_ = input[1];
    std::vector<std::string> arguments = {SCRIPTED_PROGRAM};
    if (script.makeEdit)
        arguments.emplace_back(kEditOption);
    if (script.stallAfterPlay)
        arguments.emplace_back(kStallOption);
    // The destructor does not run when a constructor throws, so both pipe ends are closed here.
    try {
        process_.emplace(arguments, SIGKILL,
                         fixtures::StandardStreams{input[0], folder_ / "stdout.txt", folder_ / "stderr.txt"});
    } catch (...) {
        ::close(input[0]);
        ::close(input_);
        throw;
    }
    ::close(input[0]);
}

ScriptedProgram::~ScriptedProgram()
{
    if (Running())
        ::kill(Pid(), SIGKILL);
    if (input_ >= 0)
        ::close(input_);
}

bool ScriptedProgram::Running()
{
    return process_->Running();
}

void ScriptedProgram::EndInput()
{
    if (input_ >= 0)
        ::close(input_);
    // Keeps a second call and the destructor from closing a descriptor number that may have been
    // reused since.
    input_ = -1;
}

void ScriptedProgram::Signal(int signalNumber)
{
    if (Running())
        ::kill(Pid(), signalNumber);
}

std::optional<int> ScriptedProgram::Wait(std::chrono::milliseconds patience)
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (Running()) {
        // The deadline counts only while the process runs, so an end noticed late is still
        // reported.
        if (std::chrono::steady_clock::now() > deadline)
            return std::nullopt;
        std::this_thread::sleep_for(kPoll);
    }
    return process_->WaitStatus();
}

std::string ScriptedProgram::Errors() const
{
    return FileText(folder_ / "stderr.txt");
}

std::optional<std::chrono::steady_clock::time_point> ScriptedProgram::PlayPressedAt()
{
    if (playPressedAt_)
        return playPressedAt_;
    const std::string text = FileText(folder_ / "stdout.txt");
    const std::size_t start = text.find(kPlayLine);
    // The file may be read while the child is writing it, so the line counts only once its newline
    // is there. Without the line, the search from npos gives npos too.
    const std::size_t end = text.find('\n', start);
    if (start == std::string::npos || end == std::string::npos)
        return std::nullopt;
    const std::size_t count = start + std::string(kPlayLine).size();
    playPressedAt_ = std::chrono::steady_clock::time_point(
        std::chrono::steady_clock::duration(std::stoll(text.substr(count, end - count))));
    return playPressedAt_;
}

} // namespace vesk::e2e
