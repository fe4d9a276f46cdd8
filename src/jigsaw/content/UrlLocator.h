#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "jigsaw/content/UrlParameter.h"

namespace ZEPT {

// Builds the content server's API URLs: base + "/api/tarrow/" + path, the caller's parameters,
// then region, app version, platform and device id.
class UrlLocator {
  public:
    static constexpr const char* platform = "android";
    static constexpr const char* urlEnd = "region={0}&appVersion={1}&platform={2}&uid={3}";
    static constexpr const char* countryCode = "BR";

    UrlLocator(std::string_view contentServerBaseUrl, std::string appVersion, std::string uid);

    // With a list (possibly empty) the query starts with "?" and each parameter ends in "&";
    // without one the fixed parameters follow the path directly.
    std::string CreateUrl(const std::string& path,
                          const std::optional<std::vector<UrlParameter>>& paramLst) const;

    // Content comes only over https, or plain http to this machine for development; anything
    // else (other schemes, plain http elsewhere) is refused.
    static bool IsAllowedContentUrl(std::string_view url);

    const std::string urlBeginning;

  private:
    std::string appVersion_;
    std::string uid_;
};

}  // namespace ZEPT
