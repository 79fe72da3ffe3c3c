#pragma once

#include <optional>
#include <string>

#include "platform_testing/tied_process.h"

namespace vesk::fixtures {

// A JACK server with the dummy driver (no sound card) at 48 kHz, private to this process and made
// its default server while the object lives. It ends with this process however that ends (a
// TiedProcess): make it on the main thread. libjack's errors go to standard error once it answers.
// Programs that use it link libjack.
class DummyJackServer {
public:
    static constexpr unsigned kDefaultPeriodFrames = 256;

    // The server is named after the prefix and this process's id. Longer periods let a loaded
    // machine keep up without xruns.
    explicit DummyJackServer(const std::string& namePrefix, unsigned periodFrames = kDefaultPeriodFrames);
    ~DummyJackServer();
    DummyJackServer(const DummyJackServer&) = delete;
    DummyJackServer& operator=(const DummyJackServer&) = delete;

    // False when jackd is not installed.
    bool Installed() const { return installed_; }
    // False when jackd is not installed, ended, or did not answer within 30 seconds.
    bool Running() const { return running_; }

private:
    const std::string name_;
    bool installed_ = true;
    bool running_ = false;
    std::optional<TiedProcess> process_;
};

} // namespace vesk::fixtures
