#pragma once
#include <string>

namespace ZEPT {

// A score as one "<sprite=N>" tag per decimal digit: at most five digits (capped at 99999), no
// leading zeros, a lone 0 for zero or less.
std::string SpriteDigitText(int score);

}  // namespace ZEPT
