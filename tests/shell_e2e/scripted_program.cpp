#include "scripted_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

extern char** environ;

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
    if (::pipe2(input, O_CLOEXEC) != 0)
        return;
    input_ = input[1];
    const std::string output = folder_ / "stdout.txt";
    const std::string errors = folder_ / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    std::vector<const char*> argv = {SCRIPTED_PROGRAM};
    if (script.makeEdit)
        argv.push_back(kEditOption);
    if (script.stallAfterPlay)
        argv.push_back(kStallOption);
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, SCRIPTED_PROGRAM, &actions, nullptr, const_cast<char**>(argv.data()), environ) !=
        0)
        pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
}

ScriptedProgram::~ScriptedProgram()
{
    if (Running()) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (input_ >= 0)
        ::close(input_);
}

bool ScriptedProgram::Running()
{
    if (pid_ <= 0 || status_)
        return false;
    int status = 0;
    const pid_t ended = ::waitpid(pid_, &status, WNOHANG);
    if (ended == 0)
        return true;
    // A failed wait reads as neither an exit nor a signal.
    status_ = ended == pid_ ? status : -1;
    return false;
}

void ScriptedProgram::EndInput()
{
    if (input_ >= 0)
        ::close(input_);
    input_ = -1;
}

void ScriptedProgram::Signal(int signalNumber)
{
    if (Running())
        ::kill(pid_, signalNumber);
}

std::optional<int> ScriptedProgram::Wait(std::chrono::milliseconds patience)
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (Running()) {
        if (std::chrono::steady_clock::now() > deadline)
            return std::nullopt;
        std::this_thread::sleep_for(kPoll);
    }
    return status_;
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
    const std::size_t end = text.find('\n', start);
    if (start == std::string::npos || end == std::string::npos)
        return std::nullopt;
    const std::size_t count = start + std::string(kPlayLine).size();
    playPressedAt_ = std::chrono::steady_clock::time_point(
        std::chrono::steady_clock::duration(std::stoll(text.substr(count, end - count))));
    return playPressedAt_;
}

} // namespace vesk::e2e
