/*
 * Turns deployment JSON into a Settings object that starts out holding the built-in defaults. Load
 * reads the file and hands its text to Parse, which looks each key up in the kFields table, has
 * Assign store the value if its JSON kind fits, and then runs the row's check. Restore puts a
 * value that fails the check back to its default, so one bad field leaves the others as they are.
 * Load finally resolves a relative certificate path, which Parse leaves untouched.
 */
#include "engine/device/Settings.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <variant>

#include "engine/core/Log.h"
#include "engine/store/Files.h"

namespace engine {

namespace {

using Member = std::variant<std::string Settings::*, int64_t Settings::*, bool Settings::*>;

// A case-sensitive prefix test: rfind from position 0 can match only there, and nothing after the
// scheme is examined.
bool IsWebUrl(const std::string& url) {
    return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
}

// One row per JSON key. `rule` is read only after `valid` has returned false, so a row sets both
// or neither.
struct Field {
    const char* name;
    Member member;
    const char* rule;                // what `valid` demands, for the log line
    bool (*valid)(const Settings&);  // null: any value of the right kind
};

// A new Settings member needs a row here, or Parse reports its key as unknown and ignores it. The
// lambdas capture nothing, which lets them convert to plain function pointers.
const Field kFields[] = {
    {"contentServerBaseUrl", &Settings::contentServerBaseUrl, "must be an http(s) URL",
     [](const Settings& s) { return IsWebUrl(s.contentServerBaseUrl); }},
    {"eventLogBaseUrl", &Settings::eventLogBaseUrl, "must be an http(s) URL",
     [](const Settings& s) { return IsWebUrl(s.eventLogBaseUrl); }},
    {"eventLogAppId", &Settings::eventLogAppId, "needs at least 5 characters",
     [](const Settings& s) { return s.eventLogAppId.size() >= 5; }},
    {"netProbeUrl", &Settings::netProbeUrl, "must be an http(s) URL",
     [](const Settings& s) { return IsWebUrl(s.netProbeUrl); }},
    {"scramblingKey", &Settings::scramblingKey, "must be 50 printable ASCII characters",
     [](const Settings& s) {
         return s.scramblingKey.size() == Settings::kScramblingKeyLength &&
                std::all_of(s.scramblingKey.begin(), s.scramblingKey.end(),
                            [](char c) { return c >= 0x20 && c < 0x7f; });
     }},
    {"supportEmail", &Settings::supportEmail, "must be an e-mail address",
     [](const Settings& s) {
         size_t at = s.supportEmail.find('@');
         // Needs text on both sides of the first '@': "a@b" gives at = 1 and 2 < 3, while "a@"
         // gives 2 < 2 and fails.
         return at != std::string::npos && at > 0 && at + 1 < s.supportEmail.size();
     }},
    {"iosAppId", &Settings::iosAppId, nullptr, nullptr},
    {"packageIdentifier", &Settings::packageIdentifier, "must not be empty",
     [](const Settings& s) { return !s.packageIdentifier.empty(); }},
    {"storePlatform", &Settings::storePlatform, "must be \"android\" or \"ios\"",
     [](const Settings& s) { return s.storePlatform == "android" || s.storePlatform == "ios"; }},
    {"maxDownloadBytes", &Settings::maxDownloadBytes, "must be a positive number of bytes",
     [](const Settings& s) { return s.maxDownloadBytes > 0; }},
    {"minDownloadBytesPerSecond", &Settings::minDownloadBytesPerSecond,
     "must be a positive number of bytes",
     [](const Settings& s) { return s.minDownloadBytesPerSecond > 0; }},
    {"maxImageSide", &Settings::maxImageSide, "must be 1 to 16384 pixels",
     [](const Settings& s) { return s.maxImageSide >= 1 && s.maxImageSide <= 16384; }},
    {"caCertificateFile", &Settings::caCertificateFile, nullptr, nullptr},
    {"advertisingId", &Settings::advertisingId, nullptr, nullptr},
    {"trackingEnabled", &Settings::trackingEnabled, nullptr, nullptr},
};

// Copies the JSON value into the field when the kinds match; false otherwise.
bool Assign(Settings& s, const Member& member, const nlohmann::json& value) {
    if (auto* text = std::get_if<std::string Settings::*>(&member)) {
        if (!value.is_string()) return false;
        // Reads as s.*(*text): get_if returns a pointer to the member pointer held in the variant.
        s.** text = value.get<std::string>();
    } else if (auto* number = std::get_if<int64_t Settings::*>(&member)) {
        // Any JSON number form of a whole number will do ("1e6" as well as "1000000").
        if (value.is_number_integer()) {
            s.** number = value.get<int64_t>();
        } else if (value.is_number_float()) {
            double d = value.get<double>();
            // 1e6 passes and 1.5 fails, its floor being 1. The 9e15 limit stays below 2^53 (about
            // 9.007e15), up to which a double holds whole numbers exactly, and keeps the cast
            // within int64_t.
            if (d != std::floor(d) || std::fabs(d) > 9e15) return false;
            s.** number = static_cast<int64_t>(d);
        } else {
            return false;
        }
    } else if (auto* flag = std::get_if<bool Settings::*>(&member)) {
        if (!value.is_boolean()) return false;
        s.** flag = value.get<bool>();
    }
    return true;
}

void Restore(Settings& s, const Member& member, const Settings& defaults) {
    std::visit([&](auto m) { s.*m = defaults.*m; }, member);
}

}  // namespace

Settings Settings::Parse(std::string_view json, const std::string& origin) {
    Settings settings;
    const Settings defaults;
    // With exceptions off, malformed text yields a discarded value, which is not an object either,
    // so the check below catches both cases.
    nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
    if (!root.is_object()) {
        Log::Error("Settings: " + origin + " is not a JSON object; using the defaults");
        return settings;
    }
    for (const auto& item : root.items()) {
        // Not a structured binding: some compilers cannot capture those in the lambda below.
        const std::string& key = item.key();
        const nlohmann::json& value = item.value();
        auto field = std::find_if(std::begin(kFields), std::end(kFields),
                                  [&](const Field& f) { return key == f.name; });
        if (field == std::end(kFields)) {
            Log::Warning("Settings: " + origin + ": unknown field '" + key + "' ignored");
            continue;
        }
        // The values themselves stay out of the log: some are secrets.
        if (!Assign(settings, field->member, value)) {
            // Assign has written nothing when it returns false, so the field still holds its
            // default and needs no Restore.
            Log::Error("Settings: " + origin + ": " + key +
                       " has the wrong type; using the default");
        } else if (field->valid && !field->valid(settings)) {
            // The check takes a whole Settings, so the value had to be stored first and is undone
            // here.
            Restore(settings, field->member, defaults);
            Log::Error("Settings: " + origin + ": " + key + " " + field->rule +
                       "; using the default");
        }
    }
    return settings;
}

Settings Settings::Load(const std::string& path) {
    std::optional<std::string> text = files::ReadAll(path);
    if (!text) {
        Log::Warning("Settings: cannot read " + path + "; using the defaults");
        return {};
    }
    Settings settings = Parse(*text, path);
    // Where the game is installed decides its working folder, not where its files lie.
    std::filesystem::path ca = settings.caCertificateFile;
    // An empty path must stay empty because it means the system's store, yet it would count as
    // relative. With "config/settings.json", "ca.pem" becomes "config/ca.pem"; an absolute path is
    // kept.
    if (!ca.empty() && ca.is_relative())
        settings.caCertificateFile = (std::filesystem::path(path).parent_path() / ca).string();
    Log::Info("Settings: loaded " + path);
    return settings;
}

}  // namespace engine
