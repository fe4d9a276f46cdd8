#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

// Optional fields of JSON configuration read without throwing: an absent field (or an `object`
// that is not an object) gives the fallback quietly; a field of another kind, or a number out of
// range, gives the fallback with one warning naming `where` and the key.
namespace engine::config {

std::string Text(const nlohmann::json& object, const char* key, std::string fallback,
                 std::string_view where);
bool Flag(const nlohmann::json& object, const char* key, bool fallback, std::string_view where);
float Number(const nlohmann::json& object, const char* key, float fallback, std::string_view where);

// A JSON number that a float can hold; none for anything else.
std::optional<float> AsFloat(const nlohmann::json& value);

}  // namespace engine::config
