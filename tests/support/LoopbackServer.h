#pragma once
#include <chrono>
#include <memory>
#include <string>
#include <string_view>

namespace testing_support {

// How the server answers one path: Route(404, "missing"), Route(200, body).Drip(1).
struct Route {
    explicit Route(int status = 200, std::string body = {})
        : status(status), body(std::move(body)) {}
    // Wait this long before answering (a long delay is a stalled server).
    Route& Delay(std::chrono::milliseconds d) { return delay = d, *this; }
    // Send the body at this many bytes per second.
    Route& Drip(int bytesPerSecond) { return dripBytesPerSecond = bytesPerSecond, *this; }
    // Announce the whole body's length but send only its first half, then close.
    Route& Truncated() { return truncate = true, *this; }
    // Send the body in chunks without a Content-Length.
    Route& Chunked() { return chunked = true, *this; }
    // Reset the connection (TCP RST) instead of answering.
    Route& Reset() { return reset = true, *this; }
    Route& ContentType(std::string type) { return contentType = std::move(type), *this; }

    int status;
    std::string body;
    std::string contentType = "application/octet-stream";
    std::chrono::milliseconds delay{0};
    int dripBytesPerSecond = 0;  // 0 sends the body at once
    bool truncate = false;
    bool chunked = false;
    bool reset = false;
};

// An HTTP server on 127.0.0.1 with a port the system picks, answering on a background thread
// until destroyed. Unknown paths get 404. Waiting routes wake up when the server stops, so
// destroying it never hangs on a stalled or dripping answer.
class LoopbackServer {
  public:
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // Sets or replaces the answer for a path ("/api/list").
    void Serve(const std::string& path, Route route);
    int Port() const;
    // "http://127.0.0.1:<port>" + path.
    std::string Url(std::string_view path) const;
    // Requests received for a path so far.
    int Hits(const std::string& path) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace testing_support
