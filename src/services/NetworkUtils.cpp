/*
 * Sends the signed first-open report and probes the network, both through one HTTP client that
 * Tick polls. Configure has to come first, because the reports and the probe refuse to run before
 * it. A report collects its parameters, signs them unescaped, escapes them for the URL and reduces
 * the server's answer to one bool. The probe stores its result in netState_, which GetNetstate
 * prefers over a fresh reachability query. Two free functions split and build query strings.
 */
#include "services/NetworkUtils.h"

#include <chrono>

#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "engine/net/UrlEncode.h"

namespace {

// Pieces of `text` between any of `separators`, empty pieces dropped.
std::vector<std::string_view> Split(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    // For "a&&b" the empty piece between the separators is skipped, giving "a" and "b". When no
    // separator is left, end becomes the text's size and start passes it, which ends the loop.
    while (start <= text.size()) {
        size_t end = text.find_first_of(separators, start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

const char* ReachabilityName(engine::NetworkReachability r) {
    switch (r) {
        case engine::NetworkReachability::NotReachable:
            return "notReachable";
        case engine::NetworkReachability::Cellular:
            return "cellular";
        case engine::NetworkReachability::Wifi:
            return "wifi";
        // Breaks out instead of returning, so this case and any value outside the enum share the
        // fallback name.
        case engine::NetworkReachability::Unknown:
            break;
    }
    return "unknow";
}

}  // namespace

std::map<std::string, std::string> ParseQueryParameters(std::string_view url) {
    std::map<std::string, std::string> result;
    size_t mark = url.find('?');
    if (mark == std::string_view::npos) return result;
    std::string_view query = url.substr(mark + 1);
    for (std::string_view part : Split(query, "&;")) {
        auto pieces = Split(part, "=");
        if (pieces.empty()) continue;
        std::string value;
        // Splitting on "=" also cuts the value, so it is put together again: "k=a=b" gives the
        // pieces k, a, b and the value "a=b". A lone "k" gets an empty value.
        for (size_t i = 1; i < pieces.size(); ++i) {
            if (i > 1) value += '=';
            value += pieces[i];
        }
        // try_emplace leaves an existing entry alone, so a repeated key can append: "a=1&a=2" ends
        // as "1,2".
        auto [it, added] = result.try_emplace(std::string(pieces[0]), value);
        if (!added) it->second += "," + value;
    }
    return result;
}

// Escaping happens here and not in the signed text, so a receiver has to decode the query before
// it checks the signature.
std::string EscapedQuery(const first_open::Parameters& parameters) {
    std::string query;
    for (const auto& [key, value] : parameters) {
        if (!query.empty()) query += '&';
        query += engine::PercentEncode(key) + "=" + engine::PercentEncode(value);
    }
    return query;
}

void NetworkUtils::Configure(const engine::Settings& settings, const engine::DeviceInfo& device) {
    settings_ = settings;
    device_ = device;
    engine::HttpSettings http;
    http.caCertificateFile = settings.caCertificateFile;
    http_.SetSettings(http);
    // Opens the gate that send, ReportNetState and ReportFirstOpenOnce test, once the copies and
    // the HTTP settings are in place.
    configured_ = true;
}

first_open::Parameters NetworkUtils::FirstOpenParameters(const std::string& deviceId, bool att,
                                                         int64_t rd) const {
    first_open::Parameters p{
        {"device_id", deviceId},         {"platform", "ANDROID"},
        {"version", device_.appVersion}, {"country", device_.countryCode},
        {"device_model", device_.model}, {"os_version", device_.operatingSystem},
        {"rd", std::to_string(rd)}};
    // Added before signing, so the signature covers it as well.
    if (att) p["track_type"] = "ATT";
    return p;
}

void NetworkUtils::ReportZEPTFirstOpen(const std::string& appId, Callback callback) {
    if (!device_.trackingEnabled) {
        engine::Log::Info("tracking is not enabled advertising tracking is off on this device");
        // The callback runs before this call returns, unlike the answer to a request.
        if (callback) callback(false);
        return;
    }
    send(appId, device_.advertisingIdentifier, false, std::move(callback));
}

void NetworkUtils::ReportZEPTFirstOpenATT(const std::string& appId, const std::string& deviceId,
                                          Callback callback) {
    send(appId, deviceId, true, std::move(callback));
}

void NetworkUtils::ReportFirstOpenOnce(engine::KeyValueStore& store) {
    // An unconfigured call returns before the mark is set, so a later one can still report.
    if (!configured_ || store.HasKey(kFirstOpenReportedKey)) return;
    // Marked before sending, so neither a failure nor a quit during the request leads to a second
    // report.
    store.SetInt(kFirstOpenReportedKey, 1);
    ReportZEPTFirstOpen(settings_.eventLogAppId, [](bool ok) {
        engine::Log::Info(ok ? "first-open report sent" : "first-open report failed");
    });
}

void NetworkUtils::send(const std::string& appId, const std::string& deviceId, bool att,
                        Callback callback) {
    if (!configured_) {
        engine::Log::Warning("first-open report before NetworkUtils is configured");
        if (callback) callback(false);
        return;
    }
    // Both bounds are included. The number is drawn anew for each report and serves twice: as the
    // "rd" entry and as the value of the signature's salt entry.
    int64_t rd = std::uniform_int_distribution<int64_t>(0, 2147483646)(random_);
    auto query = first_open::Signed(appId, FirstOpenParameters(deviceId, att, rd));
    // Nothing is put between the base URL and the app id, so the setting must bring its own
    // separator.
    std::string url = settings_.eventLogBaseUrl + appId + "?" + EscapedQuery(query);
    http_.Get(url, [callback = std::move(callback)](const engine::HttpResponse& response) {
        bool ok = false;
        if (response.Succeeded()) {
            auto body = engine::json::Parse(response.body);
            const auto* status = body ? engine::json::Find(*body, "status") : nullptr;
            auto value = status ? engine::json::ToInt(*status) : std::nullopt;
            // Success needs a successful response, a body that parses and a "status" that converts
            // to 0: {"status":0} gives true, while {"status":1} or a missing status gives false.
            ok = value && *value == 0;
        }
        if (callback) callback(ok);
    });
}

void NetworkUtils::ReportNetState(NetStateCallback callback) {
    if (!configured_) {
        engine::Log::Warning("network state probe before NetworkUtils is configured");
        // The callback is not called on this path, so a caller that waits for a result has to test
        // IsConfigured first.
        return;
    }
    // A steady clock keeps the measured time right when the system time is changed during the
    // probe.
    auto start = std::chrono::steady_clock::now();
    http_.Get(settings_.netProbeUrl,
              [this, start, callback = std::move(callback)](const engine::HttpResponse& response) {
                  // Reachability is read when the answer arrives, not when the probe starts, so
                  // the name fits the outcome.
                  engine::NetworkReachability reach = reachability_();
                  netState_ = ReachabilityName(reach);
                  // A failed probe on wifi becomes "neterror"; with no network the failure is
                  // expected and "notReachable" stays.
                  if (!response.Succeeded() && reach != engine::NetworkReachability::NotReachable)
                      netState_ = "neterror";
                  std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
                  if (callback) callback(netState_, took.count());
              });
}

// Before the first answer each call asks for the reachability anew; afterwards the kept state
// stands until another probe answers, even if the network changes.
std::string NetworkUtils::GetNetstate() const {
    return netState_.empty() ? ReachabilityName(reachability_()) : netState_;
}
