#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

enum class Interpolation { Linear, Constant };

// Keyframes of fixed-width float values (1 for rotation or alpha, 2 or 3 for a vector, 4 for a
// colour). Shared by animator clips and animated pictures.
class Curve {
  public:
    int Width() const { return width_; }
    int KeyCount() const { return static_cast<int>(times_.size()); }
    float LastTime() const { return times_.empty() ? 0 : times_.back(); }
    Interpolation GetInterpolation() const { return interpolation_; }
    // Writes Width() floats; before the first key the first value holds, after the last the last.
    void Sample(float t, float* out) const;

    // Reads `[{"t": 0, "v": 1.5}, {"t": 0.5, "v": [1, 2]}, ...]`: times ascending, every value of
    // the same width. Values may also be strings when `strings` is given: each string key gets
    // the value of its index, and its text is appended to `strings`. Returns an error text, or an
    // empty string when the keys are good.
    std::string Parse(const nlohmann::json& keys, Interpolation interpolation,
                      std::vector<std::string>* strings = nullptr);

  private:
    int width_ = 0;
    Interpolation interpolation_ = Interpolation::Linear;
    std::vector<float> times_;
    std::vector<float> values_;  // KeyCount() * Width()
};

// "linear" (the default when absent or not a string) or "constant"; any other name is an error.
std::string ParseInterpolation(const nlohmann::json& track, Interpolation& out);

}  // namespace engine
