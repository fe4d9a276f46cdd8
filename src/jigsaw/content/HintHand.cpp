/*
 * Runs an endless back-and-forth tween on the node's anchored position while the component is
 * enabled, and restores the position when it is disabled.
 */
#include "jigsaw/content/HintHand.h"

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace ZEPT {

void HintHand::OnEnable() {
    auto* rect = GetComponent<engine::RectTransform>();
    if (!rect) return;
    rest = rect->AnchoredPosition();
    GetWorld()
        .Get<engine::Tweens>()
        .AnchorPos(*rect, rest + pressOffset, pressTime / 2)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

void HintHand::OnDisable() {
    auto* rect = GetComponent<engine::RectTransform>();
    if (!rect) return;
    // Killed before the position is restored, so the tween cannot move the rect away from `rest`
    // again.
    GetWorld().Get<engine::Tweens>().Kill(*rect);
    rect->SetAnchoredPosition(rest);
}

}  // namespace ZEPT
