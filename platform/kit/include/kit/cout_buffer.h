#pragma once

#include <iostream>
#include <sstream>

namespace kit {

struct Endl {};
extern const Endl endl;

// Collects one line and writes it whole to its target at kit::endl; lines from different threads
// never interleave. Number base and showbase behave as on a standard stream.
class CoutBuffer {
public:
    CoutBuffer();
    explicit CoutBuffer(std::ostream& target);

    template <class T>
    CoutBuffer& operator<<(const T& value)
    {
        line_ << value;
        return *this;
    }
    CoutBuffer& operator<<(std::ios_base& (*manipulator)(std::ios_base&));
    CoutBuffer& operator<<(const Endl&);

private:
    std::ostream& target_;
    std::ostringstream line_;
};

} // namespace kit
