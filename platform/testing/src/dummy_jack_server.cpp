#include "platform_testing/dummy_jack_server.h"

#include <fcntl.h>
#include <jack/jack.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace vesk::fixtures {
namespace {

void Silent(const char*) {}

bool ServerAnswers()
{
    jack_status_t status;
    jack_client_t* client = jack_client_open("probe", JackNoStartServer, &status);
    if (client == nullptr)
        return false;
    jack_client_close(client);
    return true;
}

} // namespace

DummyJackServer::DummyJackServer(const std::string& namePrefix)
    : name_(namePrefix + "_" + std::to_string(getpid()))
{
    jack_set_error_function(Silent);
    jack_set_info_function(Silent);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const char* argv[] = {"jackd", "-n",    name_.c_str(), "-R",  "-d",   "dummy",
                          "-r",    "48000", "-p",          "256", nullptr};
    if (posix_spawnp(&pid_, "jackd", &actions, nullptr, const_cast<char**>(argv), environ) != 0)
        pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    setenv("JACK_DEFAULT_SERVER", name_.c_str(), 1);
    for (int attempt = 0; pid_ != 0 && attempt < 50 && !running_; ++attempt) {
        running_ = ServerAnswers();
        if (!running_)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

DummyJackServer::~DummyJackServer()
{
    unsetenv("JACK_DEFAULT_SERVER");
    if (pid_ == 0)
        return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}

} // namespace vesk::fixtures
