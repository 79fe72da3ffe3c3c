#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class QThread;

namespace fake {

struct Request {
    std::string method;
    std::string target;                         // raw request-target, exactly as received
    std::string path;                           // target up to "?"
    std::map<std::string, std::string> headers; // lower-case names
    std::string body;
};

// Lets a test hold replies back until it opens the gate.
struct Gate {
    std::atomic<bool> open{false};
};

struct Response {
    int status = 200;
    std::shared_ptr<const std::string> body = std::make_shared<const std::string>();
    bool sendLength = true;    // without it the end of the body is the end of the connection
    std::size_t dripBytes = 0; // with dripInterval: send the body this many bytes at a time
    std::chrono::milliseconds dripInterval{0};
    bool noReply = false;        // keep the connection open and never answer
    bool dropConnection = false; // close the connection without an answer
    std::shared_ptr<Gate> gate;  // answer only once the gate is open

    static Response Text(int status, std::string text);
    // Keeps the connection open and never answers.
    static Response NoReply();
    // Closes the connection without an answer.
    static Response Dropped();
    // The text, one byte each interval.
    static Response Trickled(int status, std::string text, std::chrono::milliseconds interval);
};

using Handler = std::function<Response(const Request&)>;

// Serves HTTP/1.1 on 127.0.0.1 with an ephemeral port, on a thread of its own; every reply closes
// its connection. Records each request and counts connections open at once.
class WebService {
public:
    WebService();
    ~WebService();
    WebService(const WebService&) = delete;
    WebService& operator=(const WebService&) = delete;

    void SetHandler(Handler handler);
    // A service slow to take an upload: reads the first `slowBytes` of each request `bytes` at a
    // time every `interval`, then the rest as it comes. With 0 slow bytes it reads everything as it
    // comes.
    void SetSlowUpload(std::size_t slowBytes, std::size_t bytes, std::chrono::milliseconds interval);
    std::string BaseUrl() const;
    uint16_t Port() const;

    std::vector<Request> Requests() const;
    int PeakConnections() const;
    void ResetCounters();

private:
    friend class Connection;
    struct SlowUpload {
        std::size_t slowBytes = 0;
        std::size_t bytes = 0;
        std::chrono::milliseconds interval{0};
    };
    SlowUpload Slow() const;
    Response Answer(const Request& request);
    void Record(const Request& request);
    void ConnectionOpened();
    void ConnectionClosed();

    std::unique_ptr<QThread> thread_; // runs the server
    uint16_t port_ = 0;

    mutable std::mutex mutex_;
    Handler handler_;
    SlowUpload slow_;
    std::vector<Request> requests_;
    int open_ = 0;
    int peak_ = 0;
};

} // namespace fake
