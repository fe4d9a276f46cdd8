#include "engine/anim/Curve.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace engine {

void Curve::Sample(float t, float* out) const {
    if (times_.empty()) return;
    auto upper = std::upper_bound(times_.begin(), times_.end(), t);
    size_t hi = static_cast<size_t>(upper - times_.begin());
    if (hi == 0 || hi == times_.size() || interpolation_ == Interpolation::Constant) {
        size_t k = hi == 0 ? 0 : hi - 1;
        std::copy_n(values_.begin() + k * width_, width_, out);
        return;
    }
    size_t lo = hi - 1;
    float span = times_[hi] - times_[lo];
    float u = span > 0 ? (t - times_[lo]) / span : 1.0f;
    for (int i = 0; i < width_; ++i)
        out[i] =
            values_[lo * width_ + i] + (values_[hi * width_ + i] - values_[lo * width_ + i]) * u;
}

std::string Curve::Parse(const nlohmann::json& keys, Interpolation interpolation,
                         std::vector<std::string>* strings) {
    interpolation_ = interpolation;
    width_ = 0;
    times_.clear();
    values_.clear();
    if (!keys.is_array() || keys.empty()) return "\"keys\" must be a non-empty array";
    for (const auto& key : keys) {
        if (!key.is_object() || !key.contains("t") || !key["t"].is_number() || !key.contains("v"))
            return "a key needs a number \"t\" and a value \"v\"";
        float t = key["t"].get<float>();
        if (!times_.empty() && t < times_.back()) return "key times must not decrease";
        const auto& v = key["v"];
        int width = 0;
        if (v.is_number() || v.is_boolean()) {
            values_.push_back(v.is_boolean() ? (v.get<bool>() ? 1.0f : 0.0f) : v.get<float>());
            width = 1;
        } else if (v.is_string() && strings) {
            values_.push_back(static_cast<float>(strings->size()));
            strings->push_back(v.get<std::string>());
            width = 1;
        } else if (v.is_array() && !v.empty()) {
            for (const auto& x : v) {
                if (!x.is_number()) return "vector values must be numbers";
                values_.push_back(x.get<float>());
            }
            width = static_cast<int>(v.size());
        } else {
            return "unsupported key value " + v.dump();
        }
        if (width_ != 0 && width != width_) return "every key of a track needs the same width";
        width_ = width;
        times_.push_back(t);
    }
    return {};
}

std::string ParseInterpolation(const nlohmann::json& track, Interpolation& out) {
    out = Interpolation::Linear;
    if (!track.contains("interp")) return {};
    const auto& v = track["interp"];
    if (v == "linear") return {};
    if (v == "constant") {
        out = Interpolation::Constant;
        return {};
    }
    return "unknown interpolation " + v.dump();
}

}  // namespace engine
