#include "support/LoopbackServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

namespace testing_support {

namespace {

int PortOf(const sockaddr_storage& a) {
    return a.ss_family == AF_INET ? ntohs(reinterpret_cast<const sockaddr_in&>(a).sin_port) : -1;
}

// The descriptor of our end of the connection from remotePort to localPort. The library does not
// hand its sockets to handlers, so it is looked up among the process's descriptors.
int FindConnection(int localPort, int remotePort) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        int fd = -1;
        try {
            fd = std::stoi(entry.path().filename().string());
        } catch (...) {
            continue;
        }
        sockaddr_storage local{}, peer{};
        socklen_t localLen = sizeof local, peerLen = sizeof peer;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLen) != 0) continue;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLen) != 0) continue;
        if (PortOf(local) == localPort && PortOf(peer) == remotePort) return fd;
    }
    return -1;
}

// Closes the connection abortively (RST) while leaving a harmless unconnected socket under the
// same descriptor number, which the library then fails to answer on and closes itself.
void ResetConnection(int fd) {
    linger abort{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    int stand_in = socket(AF_INET, SOCK_STREAM, 0);
    if (stand_in < 0) return;
    dup2(stand_in, fd);
    close(stand_in);
}

}  // namespace

struct LoopbackServer::Impl {
    httplib::Server server;
    std::thread thread;
    int port = -1;
    mutable std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    std::map<std::string, Route> routes;
    std::map<std::string, int> hits;

    // Sleeps for the duration unless the server stops first; false when it stops.
    bool Wait(std::chrono::milliseconds d) {
        std::unique_lock lock(mutex);
        return !wake.wait_for(lock, d, [&] { return stopping; });
    }

    void Answer(const httplib::Request& req, httplib::Response& res) {
        Route route;
        {
            std::lock_guard lock(mutex);
            ++hits[req.path];
            auto it = routes.find(req.path);
            if (it == routes.end()) {
                res.status = 404;
                res.set_content("no route", "text/plain");
                return;
            }
            route = it->second;
        }
        if (route.reset) {
            if (int fd = FindConnection(port, req.remote_port); fd >= 0) ResetConnection(fd);
            return;
        }
        if (route.delay.count() > 0 && !Wait(route.delay)) return;
        res.status = route.status;
        auto body = std::make_shared<std::string>(std::move(route.body));
        if (route.truncate) {
            res.set_content_provider(body->size(), route.contentType,
                                     [body](size_t, size_t, httplib::DataSink& sink) {
                                         sink.write(body->data(), body->size() / 2);
                                         return false;  // closes the connection
                                     });
        } else if (route.dripBytesPerSecond > 0) {
            int rate = route.dripBytesPerSecond;
            size_t step = std::max<size_t>(1, static_cast<size_t>(rate) / 10);
            auto pause = std::chrono::milliseconds(1000 * static_cast<long>(step) / rate);
            res.set_content_provider(
                body->size(), route.contentType,
                [this, body, step, pause](size_t offset, size_t length, httplib::DataSink& sink) {
                    size_t n = std::min(step, length);
                    if (!sink.write(body->data() + offset, n)) return false;
                    return Wait(pause);
                });
        } else if (route.chunked) {
            res.set_chunked_content_provider(
                route.contentType, [body](size_t offset, httplib::DataSink& sink) {
                    size_t n = std::min<size_t>(1024, body->size() - offset);
                    if (n > 0 && !sink.write(body->data() + offset, n)) return false;
                    if (offset + n >= body->size()) sink.done();
                    return true;
                });
        } else {
            res.set_content(*body, route.contentType);
        }
    }
};

LoopbackServer::LoopbackServer() : impl_(std::make_unique<Impl>()) {
    Impl& s = *impl_;
    // Waiting routes hold a worker each: keep plenty, and one request per connection so idle
    // keep-alive connections do not hold workers.
    s.server.new_task_queue = [] { return new httplib::ThreadPool(32); };
    s.server.set_keep_alive_max_count(1);
    s.server.Get(".*",
                 [&s](const httplib::Request& req, httplib::Response& res) { s.Answer(req, res); });
    s.port = s.server.bind_to_any_port("127.0.0.1");
    if (s.port < 0) return;  // no socket: every request to the server then fails to connect
    s.thread = std::thread([&s] { s.server.listen_after_bind(); });
    // stop() only works on a running server, so do not hand out one that is still starting.
    while (!s.server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackServer::~LoopbackServer() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->wake.notify_all();
    impl_->server.stop();
    if (impl_->thread.joinable()) impl_->thread.join();
}

void LoopbackServer::Serve(const std::string& path, Route route) {
    std::lock_guard lock(impl_->mutex);
    impl_->routes[path] = std::move(route);
}

int LoopbackServer::Port() const {
    return impl_->port;
}

std::string LoopbackServer::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(impl_->port) + std::string(path);
}

int LoopbackServer::Hits(const std::string& path) const {
    std::lock_guard lock(impl_->mutex);
    auto it = impl_->hits.find(path);
    return it == impl_->hits.end() ? 0 : it->second;
}

}  // namespace testing_support
