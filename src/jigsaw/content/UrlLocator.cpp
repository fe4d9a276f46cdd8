/*
 * Assembles content server URLs from a normalised base, a path and query parameters, and
 * separately decides whether a content URL may be used. CreateUrl does not call that check itself.
 */
#include "jigsaw/content/UrlLocator.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"

namespace ZEPT {
namespace {

// Only the characters of s are lowered, so the prefix must be given in lower case. The size test
// comes first because std::equal reads as many characters from s as the prefix has.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), s.begin(), [](char a, char b) {
               return a == std::tolower(static_cast<unsigned char>(b));
           });
}

std::string WithoutTrailingSlash(std::string_view base) {
    while (!base.empty() && base.back() == '/') base.remove_suffix(1);
    return std::string(base);
}

}  // namespace

UrlLocator::UrlLocator(std::string_view contentServerBaseUrl, std::string appVersion,
                       std::string uid)
    : urlBeginning(WithoutTrailingSlash(contentServerBaseUrl) + "/api/tarrow/"),
      appVersion_(std::move(appVersion)),
      uid_(std::move(uid)) {}

std::string UrlLocator::CreateUrl(const std::string& path,
                                  const std::optional<std::vector<UrlParameter>>& paramLst) const {
    std::string url = urlBeginning + path;
    if (paramLst) {
        url += "?";
        for (const auto& p : *paramLst) url += p.ToString() + "&";
    }
    const std::string values[] = {countryCode, appVersion_, platform, uid_};
    std::string end = urlEnd;
    for (int i = 0; i < 4; ++i) {
        std::string slot = "{0}";
        slot[1] = static_cast<char>('0' + i);
        // Each placeholder must be present in urlEnd: a failed find would make replace throw. For
        // i = 2 the slot is "{2}", which becomes the platform.
        end.replace(end.find(slot), slot.size(), values[i]);
    }
    url += end;
    engine::Log::Info("CreateUrl " + url);
    return url;
}

bool UrlLocator::IsAllowedContentUrl(std::string_view url) {
    if (StartsWithNoCase(url, "https://")) return url.size() > 8;
    if (!StartsWithNoCase(url, "http://")) return false;
    std::string_view rest = url.substr(7);
    for (std::string_view host : {"127.0.0.1", "localhost", "[::1]"}) {
        if (StartsWithNoCase(rest, host)) {
            std::string_view after = rest.substr(host.size());
            // The host must end here or be followed by a port, path or query, so "localhost:8080"
            // passes but "localhosting" does not.
            if (after.empty() || after[0] == ':' || after[0] == '/' || after[0] == '?') return true;
        }
    }
    return false;
}

}  // namespace ZEPT
