/*
 * Passes each navigation error's message unchanged to its standard base, where what() returns it,
 * and defines the virtual destructors out of line.
 */
#include "show_navigation_errors.h"

namespace vesk_ext {

EndOfShow::EndOfShow(const std::string& message)
    : std::out_of_range(message)
{
}

EndOfShow::~EndOfShow() = default;

StartOfShow::StartOfShow(const std::string& message)
    : std::out_of_range(message)
{
}

StartOfShow::~StartOfShow() = default;

NoNextMarker::NoNextMarker(const std::string& message)
    : std::runtime_error(message)
{
}

NoNextMarker::~NoNextMarker() = default;

} // namespace vesk_ext
