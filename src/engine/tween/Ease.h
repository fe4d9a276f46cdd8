#pragma once
#include <optional>
#include <string_view>

namespace engine {

// The standard easing curves. Config files name them ("InSine", "OutBack", ...).
// clang-format off
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};
// clang-format on

// What a tween uses unless told otherwise.
constexpr Ease kDefaultEase = Ease::OutQuad;
// Overshoot of the Back curves.
constexpr float kBackOvershoot = 1.70158f;

// The curve at t in [0, 1]; every curve maps 0 to 0 and 1 to 1 (Back and Elastic leave [0, 1]
// in between).
float Evaluate(Ease ease, float t);
std::string_view EaseName(Ease ease);
// The curve of a name, ignoring case; nothing for an unknown name.
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace engine
