/*
 * Runs a small HTTP server on a worker thread and answers each request with whatever the installed
 * handler returns. The thread accepts sockets and gives each one a Connection, which gathers bytes
 * until the request is whole, records it, asks the handler for a Response and writes that out in
 * chunks, in timed drips or not at all. Handler, slow-upload settings, recorded requests and
 * connection counts are shared between that thread and the callers, so they are touched only under
 * the mutex. Destroying the service stops the thread and waits for it.
 */
#include "fake_web_service.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cctype>
#include <future>

namespace fake {

namespace {

// Serves both as the size of one write and as the backlog below which another is queued, so less
// than 512 KiB of a streamed reply waits in the socket.
constexpr qint64 kChunkBytes = 256 * 1024;

std::string reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

std::string lower(std::string text)
{
    // The unsigned char parameter matters: std::tolower is undefined for the negative values a
    // plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

} // namespace

Response Response::Text(int status, std::string text)
{
    Response response;
    response.status = status;
    response.body = std::make_shared<const std::string>(std::move(text));
    return response;
}

Response Response::NoReply()
{
    Response response;
    response.noReply = true;
    return response;
}

Response Response::Dropped()
{
    Response response;
    response.dropConnection = true;
    return response;
}

Response Response::Trickled(int status, std::string text, std::chrono::milliseconds interval)
{
    Response response = Text(status, std::move(text));
    response.dripBytes = 1;
    response.dripInterval = interval;
    return response;
}

// One client connection: reads one request, answers it, closes.
class Connection {
public:
    // Copies the slow-upload settings once, so a later SetSlowUpload changes only connections
    // accepted after it.
    Connection(WebService& service, QTcpSocket* socket)
        : service_(service)
        , socket_(socket)
    {
        service_.ConnectionOpened();
        // While the pacer exists, arriving data is left alone; otherwise this handler would drain
        // the socket and undo the slow reading.
        QObject::connect(socket_, &QTcpSocket::readyRead, socket_, [this] {
            if (!pacer_)
                Read(0);
        });
        if (const WebService::SlowUpload slow = service_.Slow(); slow.slowBytes > 0)
            ReadSlowly(slow);
        QObject::connect(socket_, &QTcpSocket::bytesWritten, socket_, [this] { SendMore(); });
        QObject::connect(socket_, &QTcpSocket::disconnected, socket_, [this] {
            service_.ConnectionClosed();
            socket_->deleteLater();
        });
        // The socket's signals and timers call into this object until the socket is gone.
        QObject::connect(socket_, &QObject::destroyed, [this] { delete this; });
    }

private:
    // Reads `bytes` every interval until `slowBytes` have come; a small read buffer leaves the rest
    // in the kernel, which holds the sender back.
    void ReadSlowly(const WebService::SlowUpload& slow)
    {
        const auto bytes = static_cast<qint64>(slow.bytes);
        socket_->setReadBufferSize(bytes);
        pacer_ = new QTimer(socket_);
        // Counts headers as well as body. With slowBytes 1000 and bytes 400, a client that keeps
        // up brings the buffer to 400, 800, then 1200, and the third tick ends the slow phase. A
        // request answered earlier ends it too.
        QObject::connect(pacer_, &QTimer::timeout, socket_, [this, bytes, slowBytes = slow.slowBytes] {
            Read(bytes);
            if (buffer_.size() < slowBytes && !answered_)
                return;
            // Deleted later because this code runs inside the timer's own signal.
            pacer_->deleteLater();
            pacer_ = nullptr;
            socket_->setReadBufferSize(0);
            // Takes what already lies in the socket, for which no further readyRead may come.
            Read(0);
        });
        pacer_->start(slow.interval);
    }

    // Reads what has come, at most `maxBytes` unless 0, and answers once the request is whole.
    void Read(qint64 maxBytes)
    {
        // Bytes are read even after the answer, so the socket keeps draining, but answered_ stops
        // a second reply.
        buffer_ += (maxBytes > 0 ? socket_->read(maxBytes) : socket_->readAll()).toStdString();
        if (answered_ || !ParseRequest())
            return;
        answered_ = true;
        // Recorded before the handler runs, so the request already shows in Requests() while the
        // handler works. The handler runs on the server thread, so one that blocks holds up every
        // connection.
        service_.Record(request_);
        response_ = service_.Answer(request_);
        if (response_.noReply)
            return;
        if (response_.dropConnection) {
            socket_->disconnectFromHost();
            return;
        }
        WaitForGateThenReply();
    }

    // Called after each read on everything received so far; returns true once the headers and the
    // announced body are there. The headers are parsed only the first time their end is seen.
    bool ParseRequest()
    {
        const auto headerEnd = buffer_.find("\r\n\r\n");
        if (headerEnd == std::string::npos)
            return false;
        if (!headersRead_) {
            const auto lineEnd = buffer_.find("\r\n");
            const std::string requestLine = buffer_.substr(0, lineEnd);
            const auto firstSpace = requestLine.find(' ');
            const auto secondSpace = requestLine.find(' ', firstSpace + 1);
            request_.method = requestLine.substr(0, firstSpace);
            // For "GET /a?x=1 HTTP/1.1" the spaces are at 3 and 10, so six characters from index 4
            // give "/a?x=1", and the path becomes "/a".
            request_.target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
            request_.path = request_.target.substr(0, request_.target.find('?'));
            std::size_t position = lineEnd + 2;
            // The last header line ends where headerEnd points, so the step past it ends the loop.
            // With no headers at all, position starts beyond headerEnd and the loop is skipped.
            while (position < headerEnd) {
                const auto next = buffer_.find("\r\n", position);
                const std::string line = buffer_.substr(position, next - position);
                const auto colon = line.find(':');
                if (colon != std::string::npos) {
                    std::string value = line.substr(colon + 1);
                    value.erase(0, value.find_first_not_of(' '));
                    // A header that comes twice keeps its last value.
                    request_.headers[lower(line.substr(0, colon))] = value;
                }
                position = next + 2;
            }
            headersRead_ = true;
        }
        // Without a Content-Length the request counts as whole at the blank line, with an empty
        // body.
        const auto length =
            request_.headers.count("content-length") ? std::stoull(request_.headers["content-length"]) : 0ull;
        const std::size_t bodyStart = headerEnd + 4;
        // The blank line was found, so the buffer holds at least bodyStart bytes and the
        // subtraction cannot wrap.
        if (buffer_.size() - bodyStart < length)
            return false;
        request_.body = buffer_.substr(bodyStart, length);
        return true;
    }

    void WaitForGateThenReply()
    {
        if (!response_.gate || response_.gate->open) {
            StartReply();
            return;
        }
        // The gate is a bare atomic flag that signals nobody, so it is polled every 5 ms. The
        // timer is a child of the socket and goes away with it.
        auto* poll = new QTimer(socket_);
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, socket_, [this, poll] {
            if (response_.gate->open) {
                poll->stop();
                StartReply();
            }
        });
        poll->start();
    }

    void StartReply()
    {
        const bool noBody = response_.status == 204;
        std::string head =
            "HTTP/1.1 " + std::to_string(response_.status) + " " + reasonPhrase(response_.status) + "\r\n";
        head += "Content-Type: application/json\r\nConnection: close\r\n";
        if (response_.sendLength && !noBody)
            head += "Content-Length: " + std::to_string(response_.body->size()) + "\r\n";
        head += "\r\n";
        socket_->write(head.data(), static_cast<qint64>(head.size()));
        // A 204 has no body, so all of it counts as sent and both ways of sending below write
        // nothing more and close.
        sent_ = noBody ? response_.body->size() : 0;
        if (response_.dripInterval.count() > 0 && response_.dripBytes > 0) {
            auto* drip = new QTimer(socket_);
            // The first piece goes out after one interval, not at once. A body of 10 bytes with
            // dripBytes 4 leaves as 4, 4 and 2, and the third tick closes. streaming_ stays false
            // here, which keeps SendMore out of the way.
            QObject::connect(drip, &QTimer::timeout, socket_, [this, drip] {
                WriteChunk(response_.dripBytes);
                if (sent_ >= response_.body->size()) {
                    drip->stop();
                    socket_->disconnectFromHost();
                }
            });
            drip->start(response_.dripInterval);
            return;
        }
        streaming_ = true;
        SendMore();
    }

    // Runs from StartReply and again whenever the socket has written bytes, topping up the backlog
    // each time. The flag turns away the signals caused by dripped replies and those that come
    // after the end.
    void SendMore()
    {
        if (!streaming_)
            return;
        while (sent_ < response_.body->size() && socket_->bytesToWrite() < kChunkBytes)
            WriteChunk(static_cast<std::size_t>(kChunkBytes));
        if (sent_ >= response_.body->size()) {
            streaming_ = false;
            // Closes only after the queued bytes have been written, so the tail of the body is not
            // cut off.
            socket_->disconnectFromHost();
        }
    }

    void WriteChunk(std::size_t bytes)
    {
        // Callers keep sent_ at or below the body size, so the difference cannot wrap; the last
        // piece is just shorter.
        const std::size_t count = std::min(bytes, response_.body->size() - sent_);
        socket_->write(response_.body->data() + sent_, static_cast<qint64>(count));
        sent_ += count;
    }

    WebService& service_;
    QTcpSocket* socket_;
    // Never trimmed, since ParseRequest finds its offsets from the start of the request each time.
    std::string buffer_;
    Request request_;
    Response response_;
    bool headersRead_ = false;
    bool answered_ = false;
    bool streaming_ = false;
    // Body bytes handed to the socket, not those the client has received.
    std::size_t sent_ = 0;
    QTimer* pacer_ = nullptr; // reads while the upload is slow
};

// The server lives on a thread of its own from start to end and nothing is handed to it through
// Qt's event queue, so ThreadSanitizer sees every hand-over (thread start and join, the mutex).
WebService::WebService()
{
    // Makes the constructor wait until the server has its port, so BaseUrl() is right from the
    // start. The wait also keeps this local alive while the thread uses it by reference.
    std::promise<uint16_t> listening;
    thread_.reset(QThread::create([this, &listening] {
        QTcpServer server;
        server.setMaxPendingConnections(256);
        // Port 0 lets the system pick a free one.
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this, &server] {
            while (QTcpSocket* socket = server.nextPendingConnection())
                new Connection(*this, socket);
        });
        listening.set_value(server.serverPort());
        QEventLoop loop;
        loop.exec(); // returns at once when the thread was told to quit before
        server.close();
        // Aborting emits disconnected for connected sockets, so their connections are counted out
        // while the service still exists.
        for (QTcpSocket* socket : server.findChildren<QTcpSocket*>())
            socket->abort();
    }));
    thread_->setObjectName("fake_web_service");
    thread_->start();
    port_ = listening.get_future().get();
}

// Blocks until the server thread has finished, because connections there hold a reference to this
// object. A handler that never returns would block it for good.
WebService::~WebService()
{
    thread_->quit();
    thread_->wait();
}

void WebService::SetHandler(Handler handler)
{
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
}

void WebService::SetSlowUpload(std::size_t slowBytes, std::size_t bytes, std::chrono::milliseconds interval)
{
    std::lock_guard lock(mutex_);
    slow_ = {slowBytes, bytes, interval};
}

WebService::SlowUpload WebService::Slow() const
{
    std::lock_guard lock(mutex_);
    return slow_;
}

std::string WebService::BaseUrl() const
{
    // Needs no lock: the port is written once, before the constructor returns.
    return "http://127.0.0.1:" + std::to_string(port_);
}

uint16_t WebService::Port() const
{
    return port_;
}

std::vector<Request> WebService::Requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

int WebService::PeakConnections() const
{
    std::lock_guard lock(mutex_);
    return peak_;
}

void WebService::ResetCounters()
{
    std::lock_guard lock(mutex_);
    requests_.clear();
    // Connections still open count towards the new peak, so with three open it restarts at 3, not
    // 0.
    peak_ = open_;
}

Response WebService::Answer(const Request& request)
{
    // The handler is copied under the lock and called outside it, so it may itself call Requests()
    // or SetHandler(), which would deadlock on this non-recursive mutex.
    Handler handler;
    {
        std::lock_guard lock(mutex_);
        handler = handler_;
    }
    return handler ? handler(request) : Response::Text(404, "{\"message\":\"no handler\"}");
}

void WebService::Record(const Request& request)
{
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
}

void WebService::ConnectionOpened()
{
    std::lock_guard lock(mutex_);
    peak_ = std::max(peak_, ++open_);
}

void WebService::ConnectionClosed()
{
    std::lock_guard lock(mutex_);
    --open_;
}

} // namespace fake
