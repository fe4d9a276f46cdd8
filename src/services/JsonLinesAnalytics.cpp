/*
 * Turns events and user properties into JSON objects and appends each as one line to a log file.
 * Both public calls build their object and end in writeLine, which alone touches the stream and
 * handles a file that cannot be written.
 */
#include "services/JsonLinesAnalytics.h"

#include "engine/core/Log.h"
#include "engine/data/Json.h"

JsonLinesAnalytics::JsonLinesAnalytics(std::string path)
    : path_(std::move(path)), out_(path_, std::ios::app) {}

void JsonLinesAnalytics::LogEvent(std::string_view eventId, const AnalyticsAttributes& attributes) {
    engine::json::Json line = engine::json::Json::object();
    line["event"] = std::string(eventId);
    engine::json::Json attrs = engine::json::Json::object();
    for (const auto& [key, value] : attributes)
        std::visit(
            [&attrs, &key](const auto& v) {
                // The attribute value is a variant; a float goes through the engine's own wrapper,
                // while the other types are assigned directly.
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, float>)
                    attrs[key] = engine::json::Float(v);
                else
                    attrs[key] = v;
            },
            value);
    line["attributes"] = std::move(attrs);
    writeLine(engine::json::Dump(line));
}

void JsonLinesAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
    engine::json::Json line = engine::json::Json::object();
    line["user_property"] = std::string(name);
    line["value"] = std::string(value);
    writeLine(engine::json::Dump(line));
}

void JsonLinesAnalytics::writeLine(const std::string& line) {
    // A failed open or an earlier failed write leaves the stream false, so later lines are dropped
    // and the warning appears once.
    if (!out_) {
        if (!warned_) engine::Log::Warning("Analytics log " + path_ + " cannot be written");
        warned_ = true;
        return;
    }
    out_ << line << '\n';
    // Flushed per line, so the file can be followed while the game runs.
    out_.flush();
}
