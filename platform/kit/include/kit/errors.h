/*
 * An exception type that inherits the message constructors of std::logic_error.
 */
#pragma once

#include <stdexcept>

namespace kit {

class NotImplementedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

} // namespace kit
