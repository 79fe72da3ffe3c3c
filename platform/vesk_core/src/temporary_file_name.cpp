/*
 * Composes names for temporary files and recognizes them again. The prefix keeps the target's
 * folder, so the file is created beside its target. Both directions share the marker, the random
 * length and the alphabet, and must change together.
 */
#include "temporary_file_name.h"

#include <algorithm>
#include <climits>
#include <random>

#include <unistd.h>

#include "vesk_core/temporary_file.h"

namespace vesk {

namespace temporary_name {

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// The longest file name the folder takes.
std::size_t NameLimit(const std::string& folder)
{
    // pathconf returns -1 on failure or when there is no limit.
    const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX;
}

} // namespace

std::string PrefixFor(const std::string& target)
{
    const std::size_t suffixLength = kMarker.size() + kRandomLength;
    const std::size_t slash = target.rfind('/');
    // Keeps the slash, so "/x" yields the folder "/" and not an empty path.
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t limit = NameLimit(folder);
    std::size_t nameLength = target.size() - nameStart;
    // The suffix takes 10 + 12 = 22 bytes, so under a limit of 255 a name keeps at most 233.
    if (nameLength + suffixLength > limit) {
        nameLength = limit > suffixLength ? limit - suffixLength : 0;
        // If the first byte cut off is a UTF-8 continuation byte (10xxxxxx), the cut splits a
        // character and moves back.
        while (nameLength > 0 && (static_cast<unsigned char>(target[nameStart + nameLength]) & 0xC0) == 0x80)
            --nameLength;
    }
    return target.substr(0, nameStart + nameLength) + std::string(kMarker);
}

std::string RandomPart()
{
    std::random_device source;
    std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1);
    std::string part(kRandomLength, ' ');
    for (char& c : part)
        c = kAlphabet[pick(source)];
    return part;
}

} // namespace temporary_name

bool IsTemporaryFileName(std::string_view name)
{
    using namespace temporary_name;
    // Shorter names would make the subtractions below wrap.
    if (name.size() < kMarker.size() + kRandomLength)
        return false;
    const std::string_view random = name.substr(name.size() - kRandomLength);
    const std::string_view marker = name.substr(name.size() - kRandomLength - kMarker.size(), kMarker.size());
    return marker == kMarker && std::all_of(random.begin(), random.end(), [](char c) {
               return kAlphabet.find(c) != std::string_view::npos;
           });
}

} // namespace vesk
