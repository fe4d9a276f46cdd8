/*
 * Shows a score as one picture out of a row. setUp works out the share size once, IndexOf turns a
 * score into an index, and Init applies it at once while Show fades. At rest the back image holds
 * the picture and the front one is transparent.
 */
#include "ui/FillDiceAnimation.h"

#include <algorithm>

#include "engine/tween/Tweens.h"

namespace ZEPT {

void FillDiceAnimation::setUp() {
    if (eachScore > 0) return;
    // With maxScore 400 and three sprites, a share is 400 / 4 = 100: score 99 gives -1, 250 gives
    // 1, and 400 is capped at 2. The minimum of 1 keeps IndexOf from dividing by zero.
    eachScore = std::max(1, maxScore / (static_cast<int>(fillSpriteArray.size()) + 1));
    fadeColor = showColor;
    fadeColor.a = 0;
}

int FillDiceAnimation::IndexOf(float score) {
    setUp();
    if (score < 0) return -1;
    int n = static_cast<int>(fillSpriteArray.size());
    return std::min(static_cast<int>(score) / eachScore, n) - 1;
}

void FillDiceAnimation::killTweens() {
    auto& tweens = GetWorld().Get<engine::Tweens>();
    if (bgImage) tweens.Kill(*bgImage);
    if (frontImage) tweens.Kill(*frontImage);
}

void FillDiceAnimation::Init(float score) {
    if (!bgImage || !frontImage) return;
    killTweens();
    int index = IndexOf(score);
    if (index < 0) {
        bgImage->sprite = frontImage->sprite = nullptr;
        bgImage->color = fadeColor;
    } else {
        bgImage->sprite = frontImage->sprite = fillSpriteArray[index];
        bgImage->color = showColor;
    }
    frontImage->color = fadeColor;
}

void FillDiceAnimation::Show(float score) {
    if (!bgImage || !frontImage) return;
    killTweens();
    int index = IndexOf(score);
    frontImage->color = fadeColor;
    auto& tweens = GetWorld().Get<engine::Tweens>();
    if (index < 0) {
        tweens.ColorTo(*bgImage, fadeColor, 0.5f).SetDelay(0.3f).OnComplete([this] {
            bgImage->sprite = frontImage->sprite = nullptr;
        });
        return;
    }
    engine::SpritePtr sprite = fillSpriteArray[index];
    frontImage->sprite = sprite;
    // The old picture stays behind until the front is opaque, so the swap in the completion is not
    // seen.
    tweens.ColorTo(*frontImage, showColor, 0.5f).SetDelay(0.3f).OnComplete([this, sprite] {
        bgImage->sprite = sprite;
        bgImage->color = showColor;
        frontImage->color = fadeColor;
    });
}

}  // namespace ZEPT
