#pragma once
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "engine/device/DeviceInfo.h"
#include "engine/device/Reachability.h"
#include "engine/device/Settings.h"
#include "engine/net/HttpClient.h"
#include "engine/store/KeyValueStore.h"
#include "services/FirstOpenQuery.h"

// Reports the app's first launch to the event-log server with a signed query, and measures the
// network state for the advertisement statistics. It owns its HTTP client and runs it each frame,
// so a report outlives the scene that started it.
class NetworkUtils : public engine::System {
  public:
    static constexpr engine::Phase kPhase = engine::Phase::Input;
    using Callback = std::function<void(bool)>;

    // Store key set once the first-open report has been tried.
    static constexpr const char* kFirstOpenReportedKey = "firstOpenReported";

    NetworkUtils() = default;

    void Configure(const engine::Settings& settings, const engine::DeviceInfo& device);
    bool IsConfigured() const { return configured_; }

    // Sends the report with the advertising identifier; without tracking it logs and fails.
    void ReportZEPTFirstOpen(const std::string& appId, Callback callback);
    // Sends the tracking-authorised variant with the given identifier.
    void ReportZEPTFirstOpenATT(const std::string& appId, const std::string& deviceId,
                                Callback callback);
    // At the first launch only: marks the store, then sends the report for the settings' app id.
    // A failed report is not tried again.
    void ReportFirstOpenOnce(engine::KeyValueStore& store);

    // The network state and how long its probe took, in seconds.
    using NetStateCallback = std::function<void(const std::string& state, double seconds)>;
    // Fetches the probe page; when it answers, keeps the state ("notReachable", "cellular",
    // "wifi", "unknow", or "neterror" when the probe failed on a reachable device) and hands it
    // on.
    void ReportNetState(NetStateCallback callback);
    // The kept state, or the current reachability's name before any probe answered.
    std::string GetNetstate() const;
    // Tests decide what the device reaches.
    void SetReachabilitySource(std::function<engine::NetworkReachability()> source) {
        reachability_ = std::move(source);
    }

    // The report's parameters for `deviceId`, unsigned; `rd` given by the caller.
    first_open::Parameters FirstOpenParameters(const std::string& deviceId, bool att,
                                               int64_t rd) const;

    void Tick(engine::World&, float) override { http_.Poll(); }

  private:
    void send(const std::string& appId, const std::string& deviceId, bool att, Callback callback);

    bool configured_ = false;
    engine::Settings settings_;
    engine::DeviceInfo device_;
    engine::HttpClient http_;
    std::mt19937_64 random_{std::random_device{}()};
    std::function<engine::NetworkReachability()> reachability_ = [] {
        return engine::CurrentReachability();
    };
    std::string netState_;
};

// The URL's query (after "?"; none without one) split on "&" and ";" into
// key=value pairs; the value is the rest after the first "=", values of a repeated key are joined
// by ",".
std::map<std::string, std::string> ParseQueryParameters(std::string_view url);
// `parameters` as a query for a URL, each key and value percent-escaped outside A-Z a-z 0-9 -._~.
std::string EscapedQuery(const first_open::Parameters& parameters);
