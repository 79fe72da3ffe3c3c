/*
 * Text gathers in a private stream, and only the final write takes a mutex shared by all buffers,
 * whatever their target.
 */
#include "kit/cout_buffer.h"

#include <mutex>

namespace kit {

const Endl endl{};

namespace {
std::mutex& lineMutex()
{
    static std::mutex m;
    return m;
}
} // namespace

CoutBuffer::CoutBuffer()
    : CoutBuffer(std::cout)
{
}

CoutBuffer::CoutBuffer(std::ostream& target)
    : target_(target)
{
}

CoutBuffer& CoutBuffer::operator<<(std::ios_base& (*manipulator)(std::ios_base&))
{
    line_ << manipulator;
    return *this;
}

CoutBuffer& CoutBuffer::operator<<(const Endl&)
{
    line_ << '\n';
    {
        std::lock_guard lock(lineMutex());
        target_ << line_.str();
        target_.flush();
    }
    // Empties the text but keeps format flags, so std::hex carries over to the next line.
    line_.str({});
    return *this;
}

} // namespace kit
