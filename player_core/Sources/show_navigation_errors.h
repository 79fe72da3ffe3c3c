#pragma once

#include <stdexcept>
#include <string>

namespace vesk_ext {

// No song after the given one: "no next song".
class EndOfShow : public std::out_of_range {
public:
    explicit EndOfShow(const std::string& message);
    EndOfShow(const EndOfShow&) = default;
    EndOfShow(EndOfShow&&) = default;
    EndOfShow& operator=(const EndOfShow&) = default;
    EndOfShow& operator=(EndOfShow&&) = default;
    ~EndOfShow() override;
};

// No song before the given one: "no previous song".
class StartOfShow : public std::out_of_range {
public:
    explicit StartOfShow(const std::string& message);
    StartOfShow(const StartOfShow&) = default;
    StartOfShow(StartOfShow&&) = default;
    StartOfShow& operator=(const StartOfShow&) = default;
    StartOfShow& operator=(StartOfShow&&) = default;
    ~StartOfShow() override;
};

// No marker after the given tick: "no markers" or "no next marker found".
class NoNextMarker : public std::runtime_error {
public:
    explicit NoNextMarker(const std::string& message);
    NoNextMarker(const NoNextMarker&) = default;
    NoNextMarker(NoNextMarker&&) = default;
    NoNextMarker& operator=(const NoNextMarker&) = default;
    NoNextMarker& operator=(NoNextMarker&&) = default;
    ~NoNextMarker() override;
};

} // namespace vesk_ext
