#pragma once

// A request body the network layer can send only once: a sequential device that refuses to be
// reset. Qt then never sends the request again by itself (after a connection closed before the
// reply) and ends it with QNetworkReply::ContentReSendError instead.

#include <QByteArray>
#include <QIODevice>

namespace vesk::networking {

class SingleSendBody : public QIODevice {
public:
    explicit SingleSendBody(QByteArray bytes, QObject* parent = nullptr);

    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    const QByteArray bytes_;
    qint64 sent_ = 0;
};

} // namespace vesk::networking
