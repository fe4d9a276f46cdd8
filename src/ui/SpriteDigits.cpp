/*
 * Builds the tags from the highest power down; 507 skips two leading zeros but keeps the inner
 * one, as text is no longer empty.
 */
#include "ui/SpriteDigits.h"

#include <algorithm>

namespace ZEPT {

std::string SpriteDigitText(int score) {
    int b = std::clamp(score, 0, 99999);
    std::string text;
    for (int power = 10000; power > 0; power /= 10) {
        int d = b / power;
        if (d == 0 && text.empty()) continue;
        text += "<sprite=" + std::to_string(d) + ">";
        b -= d * power;
    }
    return text.empty() ? "<sprite=0>" : text;
}

}  // namespace ZEPT
