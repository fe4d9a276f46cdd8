#include "engine/app/AppOptions.h"

#include <charconv>

namespace engine {

const char* AppOptions::Usage() {
    return "usage: pipsaw [--headless] [--frames N] [--screenshot FILE] [--data-dir DIR] "
           "[--config FILE] [--log] [--picture N]";
}

std::optional<AppOptions> AppOptions::Parse(const std::vector<std::string>& args,
                                            std::string& error) {
    AppOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--log") {
            o.log = true;
        } else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), o.frames);
            if (ec != std::errc{} || p != v.data() + v.size() || o.frames < 1) {
                error = "--frames needs a positive number, got '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return std::nullopt;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == "--config") {
            if (!value(o.configFile)) return std::nullopt;
        } else if (a == "--picture") {
            if (!value(v)) return std::nullopt;
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), o.picture);
            if (ec != std::errc{} || p != v.data() + v.size() || o.picture < 0) {
                error = "--picture needs a picture number of 0 or more, got '" + v + "'";
                return std::nullopt;
            }
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace engine
