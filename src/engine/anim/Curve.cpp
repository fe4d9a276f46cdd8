/*
 * Turns JSON keys into two flat arrays, times and values, and samples them by binary search and
 * blending. Key k's values start at k * width_, which works because Parse refuses keys of
 * differing width and times that go backwards.
 */
#include "engine/anim/Curve.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/data/ConfigValue.h"

namespace engine {

// A curve without keys leaves `out` untouched; otherwise it needs room for Width() floats.
void Curve::Sample(float t, float* out) const {
    if (times_.empty()) return;
    // Finds the first key strictly later than t, so a time exactly on a key uses that key, and of
    // several keys at one time the last wins.
    auto upper = std::upper_bound(times_.begin(), times_.end(), t);
    size_t hi = static_cast<size_t>(upper - times_.begin());
    if (hi == 0 || hi == times_.size() || interpolation_ == Interpolation::Constant) {
        size_t k = hi == 0 ? 0 : hi - 1;
        std::copy_n(values_.begin() + k * width_, width_, out);
        return;
    }
    size_t lo = hi - 1;
    float span = times_[hi] - times_[lo];
    // With keys 0 at 0 s and 10 at 0.5 s, t = 0.2 gives u = 0.4 and a value of 4.
    float u = span > 0 ? (t - times_[lo]) / span : 1.0f;
    for (int i = 0; i < width_; ++i)
        out[i] =
            values_[lo * width_ + i] + (values_[hi * width_ + i] - values_[lo * width_ + i]) * u;
}

// Old keys are cleared first, but `strings` is only appended to. After an error the curve may hold
// part of the keys, so it should not be sampled.
std::string Curve::Parse(const nlohmann::json& keys, Interpolation interpolation,
                         std::vector<std::string>* strings) {
    interpolation_ = interpolation;
    width_ = 0;
    times_.clear();
    values_.clear();
    if (!keys.is_array() || keys.empty()) return "\"keys\" must be a non-empty array";
    for (const auto& key : keys) {
        std::optional<float> time =
            key.is_object() && key.contains("t") ? config::AsFloat(key["t"]) : std::nullopt;
        if (!time || !key.contains("v")) return "a key needs a number \"t\" and a value \"v\"";
        float t = *time;
        // Equal times are allowed and make a jump in the value.
        if (!times_.empty() && t < times_.back()) return "key times must not decrease";
        const auto& v = key["v"];
        int width = 0;
        if (v.is_boolean()) {
            values_.push_back(v.get<bool>() ? 1.0f : 0.0f);
            width = 1;
        } else if (v.is_number()) {
            std::optional<float> value = config::AsFloat(v);
            if (!value) return "values must be numbers in float range";
            values_.push_back(*value);
            width = 1;
        } else if (v.is_string() && strings) {
            // The size before the append is the index the new text will get.
            values_.push_back(static_cast<float>(strings->size()));
            strings->push_back(v.get<std::string>());
            width = 1;
        } else if (v.is_array() && !v.empty()) {
            for (const auto& x : v) {
                std::optional<float> value = config::AsFloat(x);
                if (!value) return "vector values must be numbers in float range";
                values_.push_back(*value);
            }
            width = static_cast<int>(v.size());
        } else {
            return "unsupported key value " + v.dump();
        }
        // Zero means no key has been accepted yet; an empty array cannot produce it, since that
        // ends in the error above.
        if (width_ != 0 && width != width_) return "every key of a track needs the same width";
        width_ = width;
        times_.push_back(t);
    }
    return {};
}

std::string ParseInterpolation(const nlohmann::json& track, Interpolation& out) {
    out = Interpolation::Linear;
    std::string name = config::Text(track, "interp", "linear", "animation track");
    if (name == "linear") return {};
    if (name == "constant") {
        out = Interpolation::Constant;
        return {};
    }
    return "unknown interpolation \"" + name + "\"";
}

}  // namespace engine
