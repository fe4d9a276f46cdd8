/*
 * Plays two clip-driven effects and passes their clip events on to whoever set the matching
 * callback. Awake has to find the animator first, because without one Play does nothing.
 */
#include "dice/board/DiceEffects.h"

namespace {
// Restarts the effect's clip: a fresh enable enters the default state from time 0.
void Restart(engine::Animator* animator) {
    if (!animator) return;
    animator->SetEnabled(false);
    animator->SetEnabled(true);
}
}  // namespace

void DiceBoomAction::Awake() {
    animator = GetComponent<engine::Animator>();
    if (!animator) return;
    animator->OnEvent("SpreadStart", [this] { SpreadStart(); });
    animator->OnEvent("EffectEnd", [this] { EffectEnd(); });
}

void DiceBoomAction::SpreadStart() {
    // Runs a copy, so the callback may clear or replace the member while it is still running.
    if (auto action = OnSpreadStartAction) action();
}

void DiceBoomAction::EffectEnd() {
    if (auto action = OnEffectEndAction) action();
}

void DiceBoomAction::Play() {
    Restart(animator);
}

void DiceChipEffect::Awake() {
    animator = GetComponent<engine::Animator>();
    if (animator) animator->OnEvent("EffectStop", [this] { Stop(); });
}

void DiceChipEffect::Play() {
    Restart(animator);
}

void DiceChipEffect::Stop() {
    if (auto action = OnStopAction) action();
}
