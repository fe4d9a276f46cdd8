#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// The game's deployment settings (config/settings.json, or the file given with --config). Every
// field has a built-in default; a field that is missing, of the wrong kind or out of its rule
// keeps the default and the problem is logged. The scrambling key and the advertising id are
// never written to the log.
struct Settings {
    // Content server: the catalogue lives under <base>/api/tarrow/.
    std::string contentServerBaseUrl = "https://content.pipsaw.example";
    // Event-log server: the first-open report goes to <base><app id>?<signed query>.
    std::string eventLogBaseUrl = "https://events.pipsaw.example/tracker/firstopen/";
    std::string eventLogAppId = "pipsaw01";  // at least 5 characters: they salt the signature
    // Probe page fetched to tell a working network from a reachable but broken one.
    std::string netProbeUrl = "https://content.pipsaw.example/ping";
    // Shared with the content server, which scrambles the catalogue with it: 50 printable
    // ASCII characters.
    std::string scramblingKey = "Pz7#kQ2!vR9@mW4$tY6%bN1^cX8&dL3*fH5(gJ0)sA-eU+iO=r";
    std::string supportEmail = "support@pipsaw.example";
    std::string iosAppId = "6400000000";                // the store page's numeric id
    std::string packageIdentifier = "com.pipsaw.game";  // also the Android store id
    // Whose store page the rating prompt's "rate" opens: "android" or "ios".
    std::string storePlatform = "android";
    int64_t maxDownloadBytes = 64ll * 1024 * 1024;  // a larger response fails
    // A download may take as long as maxDownloadBytes needs at this rate, and no longer.
    int64_t minDownloadBytesPerSecond = 64 * 1024;
    // Pictures, previews and package images declaring a larger width or height are refused
    // before decoding (the largest the game uses is 1040 x 1387).
    int64_t maxImageSide = 4096;
    // A PEM bundle of the certificate authorities https servers are verified against instead of
    // the system's store; empty: the system's store. A relative path is taken from the settings
    // file's folder.
    std::string caCertificateFile;
    std::string advertisingId;
    bool trackingEnabled = false;

    static constexpr size_t kScramblingKeyLength = 50;

    // Defaults overlaid with the file's fields. A missing or unreadable file logs and gives the
    // defaults.
    static Settings Load(const std::string& path);
    // The same from JSON text; `origin` names the source in log lines.
    static Settings Parse(std::string_view json, const std::string& origin);
};

}  // namespace engine
