#include "platform_testing/dummy_jack_server.h"

#include <jack/jack.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <system_error>

#include "platform_testing/wait_until.h"

namespace vesk::fixtures {
namespace {

// A loaded machine may take seconds to start the server.
constexpr auto kAnswerPatience = std::chrono::seconds(30);

void Silent(const char*) {}

// As libjack's own default.
void ToStandardError(const char* text)
{
    std::fprintf(stderr, "%s\n", text);
}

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

DummyJackServer::DummyJackServer(const std::string& namePrefix, unsigned periodFrames)
    : name_(namePrefix + "_" + std::to_string(getpid()))
{
    try {
        // SIGTERM: a server ended otherwise keeps its place in JACK's shared registry, which holds
        // eight, and once it is full no JACK server starts on the machine.
        process_.emplace(std::vector<std::string>{"jackd", "-n", name_, "-R", "-d", "dummy", "-r", "48000",
                                                  "-p", std::to_string(periodFrames)},
                         SIGTERM);
    } catch (const std::system_error& e) {
        if (e.code() != std::errc::no_such_file_or_directory)
            throw;
        installed_ = false;
        return;
    }
    setenv("JACK_DEFAULT_SERVER", name_.c_str(), 1);
    // Each probe before the server listens is refused with an error.
    jack_set_error_function(Silent);
    jack_set_info_function(Silent);
    running_ = WaitUntil([this] { return !process_->Running() || ServerAnswers(); }, kAnswerPatience) &&
               process_->Running();
    jack_set_error_function(ToStandardError);
    jack_set_info_function(ToStandardError);
    if (!running_)
        std::cerr << "The private JACK server " << name_
                  << (process_->Running() ? " did not answer in time.\n" : " ended before it answered.\n");
}

DummyJackServer::~DummyJackServer()
{
    unsetenv("JACK_DEFAULT_SERVER");
}

} // namespace vesk::fixtures
