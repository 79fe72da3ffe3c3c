#pragma once

#include <string>

#include <sys/types.h>

namespace vesk::fixtures {

// A JACK server with the dummy driver (no sound card), private to this process and made its
// default server while the object lives. Programs that use it link libjack.
class DummyJackServer {
public:
    // The server is named after the prefix and this process's id.
    explicit DummyJackServer(const std::string& namePrefix);
    ~DummyJackServer();
    DummyJackServer(const DummyJackServer&) = delete;
    DummyJackServer& operator=(const DummyJackServer&) = delete;

    // False when jackd is missing or did not answer within five seconds.
    bool Running() const { return running_; }

private:
    const std::string name_;
    pid_t pid_ = 0;
    bool running_ = false;
};

} // namespace vesk::fixtures
