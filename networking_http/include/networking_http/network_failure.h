#pragma once

namespace vesk::networking {

// Why no HTTP reply came, as far as the caller knows.
enum class NetworkFailure {
    None,     // a reply came, or the caller cannot tell
    NoAnswer, // the service did not answer in time, or closed the connection without a reply
    Error,    // any other network error: no connection, unknown host, refused, TLS failure
};

} // namespace vesk::networking
