#pragma once

#include <string>

namespace kit {

// Orders texts with runs of digits compared by value ("2" < "10", "1.9" < "1.10") and other bytes
// compared unsigned. At equal value the run with fewer digits comes first ("1" < "01"), so no two
// different texts are equivalent.
struct NumericStringCompare {
    bool operator()(const std::string& a, const std::string& b) const;
};

} // namespace kit
