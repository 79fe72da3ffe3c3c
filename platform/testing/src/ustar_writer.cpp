/*
 * Builds a ustar archive in memory from regular files. Each added entry becomes a header block,
 * its data and zero padding, so the stored archive stays a whole number of blocks. The end marker
 * goes onto a copy, so entries can still be added after the bytes were fetched.
 */
#include "platform_testing/ustar_writer.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace vesk::fixtures {
namespace {

constexpr size_t kBlock = 512;

// Octal number, zero-padded, NUL-terminated, filling the field.
void PutOctal(uint8_t* field, size_t width, uint64_t value)
{
    // The width includes the NUL: 0644 in a field of 8 becomes 0000644.
    std::snprintf(reinterpret_cast<char*>(field), width, "%0*llo", static_cast<int>(width - 1),
                  static_cast<unsigned long long>(value));
}

void PutText(uint8_t* field, const std::string& text)
{
    // Writes no terminator and checks no length. The caller ensures that the text fits, and the
    // zeroed header pads it.
    std::memcpy(field, text.data(), text.size());
}

} // namespace

void UstarWriter::Add(const std::string& name, const std::vector<uint8_t>& data)
{
    if (name.empty() || name.size() > 100)
        throw std::invalid_argument("tar entry name must be 1-100 bytes: " + name);
    // The size field has eleven octal digits, which hold 33 bits.
    if (data.size() >= (1ull << 33))
        throw std::invalid_argument("tar entry too large: " + name);

    uint8_t header[kBlock] = {};
    PutText(header, name);
    PutOctal(header + 100, 8, 0644); // mode
    PutOctal(header + 108, 8, 0);    // uid
    PutOctal(header + 116, 8, 0);    // gid
    PutOctal(header + 124, 12, data.size());
    PutOctal(header + 136, 12, 0); // mtime
    // The checksum is defined over a header whose own checksum field is all spaces, so these go in
    // before the sum.
    std::memset(header + 148, ' ', 8);
    header[156] = '0';
    // The explicit length keeps the embedded NUL, and the split literal stops the zeros from
    // joining the octal escape.
    PutText(header + 257, std::string("ustar\0"
                                      "00",
                                      8));

    unsigned sum = 0;
    for (uint8_t byte : header)
        sum += byte;
    std::snprintf(reinterpret_cast<char*>(header + 148), 8, "%06o", sum); // six digits, NUL, space kept

    archive_.insert(archive_.end(), header, header + kBlock);
    archive_.insert(archive_.end(), data.begin(), data.end());
    // 513 bytes need 511 of padding. The outer remainder turns a full block into none, so 1024
    // bytes get 0.
    archive_.resize(archive_.size() + (kBlock - data.size() % kBlock) % kBlock, 0);
}

std::vector<uint8_t> UstarWriter::Bytes() const
{
    std::vector<uint8_t> out = archive_;
    out.resize(out.size() + 2 * kBlock, 0); // end-of-archive marker
    return out;
}

} // namespace vesk::fixtures
