/*
 * Hands its bytes to the reader once, front to back; sent_ marks how many are gone and only grows.
 */
#include "single_send_body.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace vesk::networking {

SingleSendBody::SingleSendBody(QByteArray bytes, QObject* parent)
    : QIODevice(parent)
    , bytes_(std::move(bytes))
{
    open(QIODevice::ReadOnly);
}

qint64 SingleSendBody::bytesAvailable() const
{
    // The base class adds bytes it has buffered but not yet delivered.
    return bytes_.size() - sent_ + QIODevice::bytesAvailable();
}

qint64 SingleSendBody::readData(char* data, qint64 maxSize)
{
    // For a sequential device -1 means the end, while 0 would mean nothing yet.
    if (sent_ >= bytes_.size())
        return -1;
    const qint64 count = std::min(maxSize, bytes_.size() - sent_);
    std::memcpy(data, bytes_.constData() + sent_, static_cast<size_t>(count));
    sent_ += count;
    return count;
}

qint64 SingleSendBody::writeData(const char*, qint64)
{
    return -1;
}

} // namespace vesk::networking
