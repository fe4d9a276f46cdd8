#pragma once
#include <functional>
#include <memory>
#include <string>

namespace content {

// Serves a published folder over HTTP on 127.0.0.1 for development and tests: every file by its
// path (the catalogue "/api/tarrow/listChapters" whatever its query), and the first-open report
// "/tracker/firstopen/<app id>?<query>", which is logged and answered {"status":0} when it is for
// the server's app id and its signature holds, {"status":1} otherwise. Each request is logged as
// one line: method, path with query, status, body bytes.
class ContentServer {
  public:
    using LogFn = std::function<void(const std::string& line)>;

    // `appId`: the event-log app id whose first-open reports are accepted.
    ContentServer(std::string folder, LogFn log, std::string appId);
    ~ContentServer();
    ContentServer(const ContentServer&) = delete;
    ContentServer& operator=(const ContentServer&) = delete;

    // Binds the port (0: one the system picks); the bound port, or -1.
    int Bind(int port);
    // Answers until Stop; returns false when not bound.
    bool Listen();
    // From any thread.
    void Stop();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace content
