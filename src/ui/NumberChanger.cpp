/*
 * Rolls one digit with two text slots that trade roles. reverse says which slot is current;
 * resetTextPos places that one at 0 and the other a step away, animate slides both, and endRoll
 * flips reverse so the arrived slot becomes current. Init has to come first, since it measures the
 * step.
 */
#include "ui/NumberChanger.h"

#include "engine/core/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "ui/SpriteDigits.h"

namespace ZEPT {
namespace {

engine::RectTransform* rectOf(engine::Text* text) {
    return text ? text->GetComponent<engine::RectTransform>() : nullptr;
}

void showDigit(engine::Text* text, int digit) {
    if (text) text->text = SpriteDigitText(digit);
}

}  // namespace

void NumberChanger::Init(bool up, float time) {
    upMove = up;
    duration = time;
    auto* rect = GetComponent<engine::RectTransform>();
    step = rect ? rect->Size().y : 0;
    // The next digit waits at -step and moves to 0, so a negative step makes it come from above.
    if (!upMove) step = -step;
    resetTextPos();
}

void NumberChanger::resetTextPos() {
    currentText = reverse ? n2 : n1;
    nextText = reverse ? n1 : n2;
    if (auto* r = rectOf(currentText)) r->SetAnchoredPosition({0, 0});
    if (auto* r = rectOf(nextText)) r->SetAnchoredPosition({0, -step});
}

void NumberChanger::killTweens() {
    auto& tweens = GetWorld().Get<engine::Tweens>();
    for (engine::Text* text : {n1, n2})
        if (auto* r = rectOf(text)) tweens.Kill(*r);
}

void NumberChanger::SetNum(int num) {
    reverse = false;
    killTweens();
    isComplete = true;
    resetTextPos();
    currentNum = num;
    showDigit(currentText, num);
    showDigit(nextText, (num + 1) % 10);
}

void NumberChanger::ChangeNum(int aim) {
    if (!isComplete) {
        killTweens();
        endRoll();
    }
    animate(aim);
}

void NumberChanger::endRoll() {
    reverse = !reverse;
    resetTextPos();
    isComplete = true;
}

void NumberChanger::animate(int a) {
    isComplete = false;
    currentNum = a;
    // The outgoing slot is set to the digit before the aim, whatever it showed: aim 7 rolls from
    // 6, and aim 0 from (0 + 9) % 10 = 9.
    showDigit(currentText, (a + 9) % 10);
    showDigit(nextText, a);
    auto* from = rectOf(currentText);
    auto* to = rectOf(nextText);
    if (!from || !to) {
        isComplete = true;
        return;
    }
    auto& tweens = GetWorld().Get<engine::Tweens>();
    tweens.AnchorPos(*from, {0, step}, duration);
    tweens.AnchorPos(*to, {0, 0}, duration).OnComplete([this] { endRoll(); });
}

}  // namespace ZEPT
