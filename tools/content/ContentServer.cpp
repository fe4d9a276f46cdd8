/*
 * Serves the files of one folder over HTTP on the loopback address and answers first-open reports
 * with a verdict. The constructor registers the routes and the logger; Bind must succeed before
 * Listen, which then blocks until Stop is called from elsewhere. Handlers run on the server's
 * worker threads, so the log function can be called from several at once.
 */
#include "ContentServer.h"

#include <httplib.h>

#include <filesystem>

#include "engine/store/Files.h"
#include "services/FirstOpenQuery.h"

namespace content {
namespace fs = std::filesystem;

namespace {

// The match is case-sensitive: "a.JPG" is sent as application/octet-stream.
std::string ContentType(const std::string& path) {
    if (path.ends_with(".jpg") || path.ends_with(".jpeg")) return "image/jpeg";
    if (path.ends_with(".png")) return "image/png";
    return "application/octet-stream";
}

// A request path as a file below the folder; none when it would leave it.
std::optional<fs::path> FileFor(const fs::path& folder, const std::string& path) {
    // Dropping the leading slash matters: joining a folder with the absolute "/a.png" would
    // discard the folder.
    fs::path rel = fs::path(path).relative_path();
    for (const auto& part : rel)
        if (part == ".." || part == ".") return std::nullopt;
    fs::path file = folder / rel;
    // Directories fail here too, so a request for "/" ends as a 404.
    if (!fs::is_regular_file(file)) return std::nullopt;
    return file;
}

// Rebuilt from the parsed parameters, which are sorted by key and already decoded: "?b=2&a=1" is
// logged as "?a=1&b=2".
std::string WithQuery(const httplib::Request& req) {
    std::string line = req.path;
    std::string query;
    for (const auto& [k, v] : req.params) query += (query.empty() ? "" : "&") + k + "=" + v;
    if (!query.empty()) line += "?" + query;
    return line;
}

}  // namespace

struct ContentServer::Impl {
    fs::path folder;
    LogFn log;
    std::string appId;
    httplib::Server server;
    bool bound = false;
};

ContentServer::ContentServer(std::string folder, LogFn log, std::string appId)
    : impl_(std::make_unique<Impl>()) {
    impl_->folder = std::move(folder);
    impl_->appId = std::move(appId);
    impl_->log = std::move(log);
    auto& s = impl_->server;
    // The handlers hold the heap-allocated Impl, which also owns the server that runs them.
    Impl* impl = impl_.get();
    s.Get(R"(/tracker/firstopen/([^/]+))", [impl](const httplib::Request& req,
                                                  httplib::Response& res) {
        // A repeated key would not survive into the signed map: such a report is refused.
        first_open::Parameters params(req.params.begin(), req.params.end());
        bool valid = req.matches[1].str() == impl->appId && params.size() == req.params.size() &&
                     first_open::IsValid(impl->appId, params);
        impl->log("first-open report " + req.matches[1].str() + " " + WithQuery(req) +
                  (valid ? " valid" : " invalid"));
        // A refused report is still an HTTP 200; only the JSON status tells the two apart.
        res.set_content(valid ? R"({"status":0})" : R"({"status":1})", "application/json");
    });
    // Matches any GET path, and routes are tried in the order registered, so this one has to come
    // after the report route.
    s.Get(R"(/.*)", [impl](const httplib::Request& req, httplib::Response& res) {
        auto file = FileFor(impl->folder, req.path);
        if (!file) {
            res.status = 404;
            res.set_content("not found", "text/plain");
            return;
        }
        // The file was found a moment ago, so a failed read is answered with 500, not 404.
        auto bytes = engine::files::ReadAll(file->string());
        if (!bytes) {
            res.status = 500;
            res.set_content("cannot read", "text/plain");
            return;
        }
        res.set_content(std::move(*bytes), ContentType(file->string()));
    });
    // Runs once a response is done, so a report leaves two lines: one from its handler and this
    // one.
    s.set_logger([impl](const httplib::Request& req, const httplib::Response& res) {
        impl->log(req.method + " " + WithQuery(req) + " " + std::to_string(res.status) + " " +
                  std::to_string(res.body.size()));
    });
}

ContentServer::~ContentServer() {
    Stop();
}

int ContentServer::Bind(int port) {
    // Port 0 lets the system pick a free port, and the chosen number is returned; a fixed port
    // returns itself, or -1 when it cannot be bound.
    int bound = port == 0 ? impl_->server.bind_to_any_port("127.0.0.1")
                          : (impl_->server.bind_to_port("127.0.0.1", port) ? port : -1);
    impl_->bound = bound > 0;
    return impl_->bound ? bound : -1;
}

// Returns false at once if Bind has not succeeded.
bool ContentServer::Listen() {
    return impl_->bound && impl_->server.listen_after_bind();
}

void ContentServer::Stop() {
    impl_->server.stop();
}

}  // namespace content
