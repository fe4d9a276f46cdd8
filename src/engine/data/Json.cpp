/*
 * Turns text into JSON values and back, and supplies the lookups and number conversions that the
 * record templates build on. Parse checks bracket depth before calling the library and turns its
 * exceptions into Failure results. The conversions report a misfit as an empty optional, and the
 * detail functions word the problems found while reading records.
 */
#include "engine/data/Json.h"

#include <charconv>
#include <cmath>

#include "engine/core/Log.h"

namespace engine::json {

namespace {

// Bracket depth of the text, ignoring brackets inside strings; stops counting once over the
// limit. Checked before parsing so deep input never reaches the recursive parts of the library.
bool DeeperThan(std::string_view text, int limit) {
    // With limit 2, "[[[" returns true at the third bracket. An unmatched closer can take the
    // depth below zero, but the parser then rejects that text.
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skips the escaped character, so \" does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

// Works on ASCII bytes alone and ignores the locale; bytes of multi-byte UTF-8 characters pass
// through unchanged.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

}  // namespace

Result<Json> Parse(std::string_view text) {
    if (DeeperThan(text, kMaxDepth))
        return Failure{"JSON nested deeper than " + std::to_string(kMaxDepth) + " levels"};
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        return Failure{std::string("JSON does not parse: ") + e.what()};
    }
}

std::string Dump(const Json& value) {
    // Indent -1 means no line breaks, and false leaves non-ASCII characters unescaped.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json Float(float value) {
    // JSON has no form for NaN or infinity; the null written instead keeps the default when read
    // into a float field.
    if (!std::isfinite(value)) return Json(nullptr);
    char buf[32];
    auto written = std::to_chars(buf, buf + sizeof buf, value);
    double widened = 0;
    // Parsing the short text as a double gives the double nearest 0.1 rather than the widened
    // 0.1f. The range ends at written.ptr because to_chars adds no terminator.
    std::from_chars(buf, written.ptr, widened);
    return Json(widened);
}

const Json* Find(const Json& object, std::string_view key, Match match) {
    if (!object.is_object()) return nullptr;
    const Json* loose = nullptr;
    for (auto it = object.begin(); it != object.end(); ++it) {
        // An exact match ends the search at once, while a loose one is only remembered, the first
        // winning. In {"ID":1,"id":2}, "id" finds 2, and "Id" with IgnoreCase finds 1. The pointer
        // refers into object.
        if (it.key() == key) return &it.value();
        if (match == Match::IgnoreCase && !loose && EqualsIgnoreCase(it.key(), key))
            loose = &it.value();
    }
    return loose;
}

std::optional<int64_t> ToInt(const Json& value) {
    if (value.is_number_integer()) return value.get<int64_t>();
    if (value.is_number_unsigned()) {
        uint64_t u = value.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
        return static_cast<int64_t>(u);
    }
    if (value.is_number_float()) {
        // 3.5e1 passes as 35, and 35.5 fails the trunc test. The bounds are uneven because -2^63
        // fits int64 while 2^63 does not; they must hold before the cast, which is undefined out
        // of range.
        double d = value.get<double>();
        // 2^63 is the first double past the int64 range.
        if (!std::isfinite(d) || d != std::trunc(d) || d < -9223372036854775808.0 ||
            d >= 9223372036854775808.0)
            return std::nullopt;
        return static_cast<int64_t>(d);
    }
    return std::nullopt;
}

std::optional<double> ToDouble(const Json& value) {
    if (!value.is_number()) return std::nullopt;
    // Integers are converted too, so those beyond 2^53 may be rounded.
    return value.get<double>();
}

namespace detail {

std::string KindName(const Json& value) {
    // Tested before is_number, which is true for floats as well. Any float counts as a fraction
    // here, even 1e30.
    if (value.is_number_float()) return "a fraction";
    if (value.is_number()) return "an integer";
    return value.type_name();
}

std::string ReadError(const std::string& placeAndProblem) {
    // ".data[3].Status: expected ..." becomes "JSON data[3].Status: expected ...". A problem with
    // the outermost value has no place and starts with a colon, so it reads "JSON value: expected
    // ...".
    std::string_view s = placeAndProblem;
    if (s.starts_with('.')) s.remove_prefix(1);
    return "JSON " + std::string(s.starts_with(':') ? "value" : "") + std::string(s);
}

void LogConfigProblems(const std::string& origin, const std::vector<std::string>& problems) {
    for (const std::string& problem : problems)
        Log::Warning(origin + ": " + problem + "; using the default");
}

}  // namespace detail

}  // namespace engine::json
