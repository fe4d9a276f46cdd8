#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/World.h"

namespace engine {

// Bounds that end a request which would otherwise hang or grow without end.
struct HttpSettings {
    long connectTimeoutMs = 15000;
    // A transfer slower than lowSpeedBytesPerSecond for lowSpeedSeconds fails; this also ends a
    // server that accepts the connection and then never answers.
    long lowSpeedBytesPerSecond = 32;
    long lowSpeedSeconds = 20;
    int64_t maxBodyBytes = 64ll << 20;
    // A transfer that keeps just above the low-speed floor would still run for days: the whole
    // request, connecting included, must end within the time the largest body needs at this rate.
    int64_t minAverageBytesPerSecond = 64 << 10;
    // The certificate authorities (a PEM bundle) that https servers are verified against, in
    // place of the system's store; empty: the system's store. Verification is always on.
    std::string caCertificateFile;

    long TotalTimeoutMs() const;
};

struct HttpResponse {
    // The HTTP status; a file:// read that succeeds reports 200; 0 when no answer came.
    long status = 0;
    std::string body;
    // Transport failure: a refused URL, no connection, TLS, a stall, a cut-off or too large body,
    // a transfer over its total time.
    bool networkError = false;
    // Why the request failed (also set for HTTP error statuses); empty on success.
    std::string error;
    bool Succeeded() const {
        return !networkError && ((status >= 200 && status < 300) || status == 304);
    }
};

// GET requests over http, https and file URLs, run side by side without threads of our own:
// Poll(), once a frame, moves every transfer on and then delivers progress and completions on
// the calling (main) thread, never from inside a transfer. As a world system it polls in the
// Input phase. Destroying the client aborts what is running without calling back (but not from
// inside one of its own callbacks).
class HttpClient : public System {
  public:
    static constexpr Phase kPhase = Phase::Input;
    using RequestId = uint64_t;
    using DoneFn = std::function<void(const HttpResponse&)>;
    using ProgressFn = std::function<void(float)>;

    explicit HttpClient(HttpSettings settings = {});
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Applies to requests started afterwards.
    void SetSettings(const HttpSettings& settings) { settings_ = settings; }
    const HttpSettings& Settings() const { return settings_; }

    // Starts a GET. Every request ends with exactly one call of onDone from a later Poll (a URL
    // that is refused at once too), unless it is cancelled first. onProgress gets the share of
    // the body received so far, 0..1, when it changes; a success always reports 1 last.
    RequestId Get(const std::string& url, DoneFn onDone, ProgressFn onProgress = {});
    // Stops a request; its callbacks are never called. Unknown ids are ignored.
    void Cancel(RequestId id);
    // Started and not yet delivered.
    bool IsRunning(RequestId id) const;
    // Share of the body received, 0..1; 0 while the size is unknown or for an unknown id.
    float Progress(RequestId id) const;
    int RunningCount() const;

    void Poll();
    void Tick(World&, float) override { Poll(); }

  private:
    struct Impl;
    HttpSettings settings_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
