#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vesk::fixtures {

// Writes a plain POSIX ustar archive of regular files, in the order added.
class UstarWriter {
public:
    // Names are relative paths of at most 100 bytes.
    void Add(const std::string& name, const std::vector<uint8_t>& data);
    std::vector<uint8_t> Bytes() const;

private:
    std::vector<uint8_t> archive_;
};

} // namespace vesk::fixtures
