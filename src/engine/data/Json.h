#pragma once
#include <array>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/data/Result.h"

// JSON for stored records and server responses. Objects keep their fields in insertion order, so
// a record written field by field comes out in that order; nothing here throws into game code.
namespace engine::json {

using Json = nlohmann::ordered_json;

// How record fields are found: by exact name (stored records), or ignoring ASCII letter case
// (server responses).
enum class Match { Exact, IgnoreCase };

// Deeper nesting than this is refused: no record of ours comes close, and it keeps hostile text
// from exhausting the stack.
constexpr int kMaxDepth = 200;

// Parses a whole text; anything but one JSON value (optionally surrounded by white space) is an
// error.
Result<Json> Parse(std::string_view text);
// Compact text, fields in their order. Invalid UTF-8 inside strings is replaced, never thrown.
std::string Dump(const Json& value);

// A float as the JSON number with the float's shortest decimal form: 0.1f writes as 0.1, not as
// the 0.10000000149011612 its double widening would print; whole values keep a ".0".
Json Float(float value);

// The member of an object named `key`; with IgnoreCase an exact match still wins over others.
// Null when absent or when `object` is not an object.
const Json* Find(const Json& object, std::string_view key, Match match = Match::Exact);

// Any JSON number as an integer when it has a whole value: 35, 35.0 and 3.5e1 all give 35;
// 35.5, text and out-of-range values give none.
std::optional<int64_t> ToInt(const Json& value);
// Any JSON number as a double.
std::optional<double> ToDouble(const Json& value);

// ---- Records ----
//
// A struct becomes readable and writable by listing its stored fields, in stored order:
//
//   struct IntRange {
//       int X = 0, Y = 0;
//       static constexpr auto JsonFields() {
//           return std::tuple{json::Field("X", &IntRange::X), json::Field("Y", &IntRange::Y)};
//       }
//   };
//
// Field types: bool, integers, enumerations (stored as their integer), float, double,
// std::string, Json, other records, and std::vector, std::array and std::optional of these.
// Reading: a missing field or a null keeps the member's default (an optional becomes empty, a
// vector empty); a value of the wrong kind is an error naming its place ("data[3].Status").
// Configuration is read leniently instead (ReadConfig): such a field keeps its default, is
// logged, and the rest of the record still reads.

template <class T, class M>
struct FieldRef {
    const char* name;
    M T::*member;
};
template <class T, class M>
constexpr FieldRef<T, M> Field(const char* name, M T::*member) {
    return {name, member};
}

template <class T>
concept Record = requires {
    T::JsonFields();
};

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class E>
struct IsOptional<std::optional<E>> : std::true_type {};
template <class T>
struct IsArray : std::false_type {};
template <class E, size_t N>
struct IsArray<std::array<E, N>> : std::true_type {};

std::string KindName(const Json& value);
// The text of a failed read from its place and problem (".data[3].Status: expected ...").
std::string ReadError(const std::string& placeAndProblem);

struct ReadContext {
    Match match;
    std::string error;  // innermost problem, with its place prefixed while unwinding
    bool Fail(std::string what, const Json& got) {
        error = ": expected " + what + ", got " + KindName(got);
        return false;
    }
    bool Within(const std::string& place) {
        error = place + error;
        return false;
    }
};

template <class T>
Json ToJsonValue(const T& value) {
    if constexpr (std::is_same_v<T, Json>) {
        return value;
    } else if constexpr (std::is_same_v<T, bool>) {
        return Json(value);
    } else if constexpr (std::is_enum_v<T>) {
        return Json(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_integral_v<T>) {
        return Json(value);
    } else if constexpr (std::is_same_v<T, float>) {
        return Float(value);
    } else if constexpr (std::is_same_v<T, double>) {
        return Json(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return Json(value);
    } else if constexpr (IsOptional<T>::value) {
        return value ? ToJsonValue(*value) : Json(nullptr);
    } else if constexpr (IsVector<T>::value || IsArray<T>::value) {
        Json out = Json::array();
        for (const auto& e : value) out.push_back(ToJsonValue(e));
        return out;
    } else {
        static_assert(Record<T>, "not a JSON field type: give the struct JsonFields()");
        Json out = Json::object();
        std::apply([&](const auto&... f) { ((out[f.name] = ToJsonValue(value.*(f.member))), ...); },
                   T::JsonFields());
        return out;
    }
}

template <class I>
bool ReadInteger(const Json& j, I& out, ReadContext& ctx) {
    auto v = ToInt(j);
    if (!v) return ctx.Fail("an integer", j);
    if constexpr (std::is_unsigned_v<I>) {
        if (*v < 0 || static_cast<uint64_t>(*v) > std::numeric_limits<I>::max())
            return ctx.Fail("an integer in range", j);
    } else {
        if (*v < std::numeric_limits<I>::min() || *v > std::numeric_limits<I>::max())
            return ctx.Fail("an integer in range", j);
    }
    out = static_cast<I>(*v);
    return true;
}

template <class T>
bool ReadValue(const Json& j, T& out, ReadContext& ctx) {
    if constexpr (std::is_same_v<T, Json>) {
        out = j;
        return true;
    } else if constexpr (IsOptional<T>::value) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        typename T::value_type inner{};
        if (!ReadValue(j, inner, ctx)) return false;
        out = std::move(inner);
        return true;
    } else if (j.is_null()) {
        if constexpr (IsVector<T>::value) out.clear();
        return true;  // a null keeps the default
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) return ctx.Fail("true or false", j);
        out = j.template get<bool>();
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        if (!ReadInteger(j, raw, ctx)) return false;
        out = static_cast<T>(raw);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        return ReadInteger(j, out, ctx);
    } else if constexpr (std::is_floating_point_v<T>) {
        auto v = ToDouble(j);
        if (!v) return ctx.Fail("a number", j);
        if constexpr (std::is_same_v<T, float>) {
            // Up to half a step past the largest float still rounds to it (3.4028235e+38 does).
            constexpr double kMax = std::numeric_limits<float>::max();
            constexpr double kRoundsToMax = 0x1p128 - 0x1p103;
            if (!(*v > -kRoundsToMax && *v < kRoundsToMax))
                return ctx.Fail("a number in float range", j);
            out = static_cast<float>(*v > kMax ? kMax : *v < -kMax ? -kMax : *v);
            return true;
        }
        out = static_cast<T>(*v);
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) return ctx.Fail("a string", j);
        out = j.template get_ref<const std::string&>();
        return true;
    } else if constexpr (IsVector<T>::value || IsArray<T>::value) {
        if (!j.is_array()) return ctx.Fail("an array", j);
        if constexpr (IsArray<T>::value) {
            if (j.size() != std::tuple_size_v<T>)
                return ctx.Fail("an array of " + std::to_string(std::tuple_size_v<T>), j);
        } else {
            out.assign(j.size(), typename T::value_type{});
        }
        for (size_t i = 0; i < j.size(); ++i)
            if (!ReadValue(j[i], out[i], ctx)) return ctx.Within("[" + std::to_string(i) + "]");
        return true;
    } else {
        static_assert(Record<T>, "not a JSON field type: give the struct JsonFields()");
        if (!j.is_object()) return ctx.Fail("an object", j);
        return std::apply(
            [&](const auto&... f) {
                auto one = [&](const auto& field) {
                    const Json* member = Find(j, field.name, ctx.match);
                    if (!member || ReadValue(*member, out.*(field.member), ctx)) return true;
                    return ctx.Within(std::string(".") + field.name);
                };
                return (one(f) && ...);
            },
            T::JsonFields());
    }
}

// Whether a value of type T holds records, which ReadEach reads field by field.
template <class T>
constexpr bool HoldsRecords() {
    if constexpr (IsOptional<T>::value || IsVector<T>::value)
        return HoldsRecords<typename T::value_type>();
    else
        return Record<T>;
}

// Reads what it can into `out`; false when `j` is of the wrong kind and `out` kept its value.
template <class T>
bool ReadEachValue(const Json& j, T& out, const std::string& place,
                   std::vector<std::string>& problems, Match match) {
    ReadContext ctx{match, {}};
    auto wrongKind = [&](const char* expected) {
        ctx.Fail(expected, j);
        problems.push_back(ReadError(place + ctx.error));
        return false;
    };
    if constexpr (!HoldsRecords<T>()) {
        T read = out;
        if (ReadValue(j, read, ctx)) {
            out = std::move(read);
            return true;
        }
        problems.push_back(ReadError(place + ctx.error));
        return false;
    } else if constexpr (IsOptional<T>::value) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        typename T::value_type inner = out.value_or(typename T::value_type{});
        if (!ReadEachValue(j, inner, place, problems, match)) return false;
        out = std::move(inner);
        return true;
    } else if constexpr (IsVector<T>::value) {
        if (j.is_null()) {
            out.clear();
            return true;
        }
        if (!j.is_array()) return wrongKind("an array");
        T read(j.size());
        for (size_t i = 0; i < j.size(); ++i)
            ReadEachValue(j[i], read[i], place + "[" + std::to_string(i) + "]", problems, match);
        out = std::move(read);
        return true;
    } else {
        if (j.is_null()) return true;  // a null keeps the default, as everywhere
        if (!j.is_object()) return wrongKind("an object");
        std::apply(
            [&](const auto&... f) {
                auto one = [&](const auto& field) {
                    if (const Json* member = Find(j, field.name, match))
                        ReadEachValue(*member, out.*(field.member), place + "." + field.name,
                                      problems, match);
                };
                (one(f), ...);
            },
            T::JsonFields());
        return true;
    }
}

}  // namespace detail

// Reads stored data that must survive one bad value: records field by field and arrays of
// records element by element. A field or element of the wrong kind keeps the value `out` held
// (its default) and is named in `problems` with its place ("JSON .data[3].Status: expected an
// integer, got string"); everything else is read. Values without records inside are read whole,
// as by FromJson. Returns false when `value` itself is of the wrong kind (`out` unchanged).
template <class T>
bool ReadEach(const Json& value, T& out, std::vector<std::string>& problems,
              Match match = Match::Exact) {
    return detail::ReadEachValue(value, out, "", problems, match);
}

template <class T>
Json ToJson(const T& value) {
    return detail::ToJsonValue(value);
}

template <class T>
Result<T> FromJson(const Json& value, Match match = Match::Exact) {
    T out{};
    detail::ReadContext ctx{match, {}};
    if (!detail::ReadValue(value, out, ctx)) return Failure{detail::ReadError(ctx.error)};
    return out;
}

// Compact text of a value in field order.
template <class T>
std::string Write(const T& value) {
    return Dump(ToJson(value));
}

// Parses text into a value; text that does not parse or does not fit is an error.
template <class T>
Result<T> Read(std::string_view text, Match match = Match::Exact) {
    auto parsed = Parse(text);
    if (!parsed) return Failure{parsed.Error()};
    return FromJson<T>(*parsed, match);
}

namespace detail {
// One warning per problem (a ReadError text), each naming `origin`.
void LogConfigProblems(const std::string& origin, const std::vector<std::string>& problems);
}  // namespace detail

// A configuration record, never failing: a field of the wrong kind or out of range keeps its
// default, and each one is logged once as a warning naming `origin`; a value that is not the
// record at all gives the defaults, logged the same way.
template <class T>
T ConfigFromJson(const Json& value, const std::string& origin) {
    T out{};
    std::vector<std::string> problems;
    ReadEach(value, out, problems);
    detail::LogConfigProblems(origin, problems);
    return out;
}

// The same from text; text that does not parse gives the defaults, logged.
template <class T>
T ReadConfig(std::string_view text, const std::string& origin) {
    auto parsed = Parse(text);
    if (!parsed) {
        detail::LogConfigProblems(origin, {parsed.Error()});
        return T{};
    }
    return ConfigFromJson<T>(*parsed, origin);
}

}  // namespace engine::json
