/*
 * Reads single configuration fields by one pattern: Member looks the key up, a kind check follows,
 * and WarnDefault reports a mismatch before the fallback is returned. Number leaves its kind and
 * range check to AsFloat.
 */
#include "engine/data/ConfigValue.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine::config {

namespace {

// The field, or null when it is absent.
const nlohmann::json* Member(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

void WarnDefault(std::string_view where, const char* key, const char* expected) {
    std::string place(where);
    // The separator is added only when missing: "ui" and "ui: " both give ui: "size" must be a
    // string; using the default.
    if (!place.ends_with(": ")) place += ": ";
    Log::Warning(place + "\"" + key + "\" must be " + expected + "; using the default");
}

}  // namespace

std::string Text(const nlohmann::json& object, const char* key, std::string fallback,
                 std::string_view where) {
    const nlohmann::json* v = Member(object, key);
    if (!v) return fallback;
    // A field that is present but null is not absent: it fails this check and is warned about, as
    // in Flag and Number.
    if (v->is_string()) return v->get<std::string>();
    WarnDefault(where, key, "a string");
    return fallback;
}

bool Flag(const nlohmann::json& object, const char* key, bool fallback, std::string_view where) {
    const nlohmann::json* v = Member(object, key);
    if (!v) return fallback;
    if (v->is_boolean()) return v->get<bool>();
    WarnDefault(where, key, "true or false");
    return fallback;
}

float Number(const nlohmann::json& object, const char* key, float fallback,
             std::string_view where) {
    const nlohmann::json* v = Member(object, key);
    if (!v) return fallback;
    if (std::optional<float> f = AsFloat(*v)) return *f;
    WarnDefault(where, key, "a number in float range");
    return fallback;
}

std::optional<float> AsFloat(const nlohmann::json& value) {
    if (!value.is_number()) return std::nullopt;
    double d = value.get<double>();
    // Written as a negated <= so that NaN, which fails every comparison, is refused along with
    // 1e39.
    if (!(std::fabs(d) <= std::numeric_limits<float>::max())) return std::nullopt;
    return static_cast<float>(d);
}

}  // namespace engine::config
