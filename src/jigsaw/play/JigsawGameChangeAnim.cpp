#include "jigsaw/play/JigsawGameChangeAnim.h"

#include "engine/core/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "jigsaw/JigsawManager.h"

namespace ZEPT {

void JigsawGameChangeAnim::Init() {
    canvasGroup();
    GetNode().SetActive(false);
}

engine::CanvasGroup& JigsawGameChangeAnim::canvasGroup() {
    if (!_canvasGroup) {
        _canvasGroup = GetComponent<engine::CanvasGroup>();
        // A template without its group still fades, so a transition never stalls on it.
        if (!_canvasGroup) _canvasGroup = &GetNode().AddComponent<engine::CanvasGroup>();
    }
    return *_canvasGroup;
}

bool JigsawGameChangeAnim::IsPlaying() const {
    return GetNode().ActiveSelf();
}

void JigsawGameChangeAnim::show() {
    GetWorld().Get<engine::Tweens>().Kill(canvasGroup());
    canvasGroup().alpha = 0;
    GetNode().SetActive(true);
}

void JigsawGameChangeAnim::fadeIn(std::function<void()> onCovered) {
    GetWorld()
        .Get<engine::Tweens>()
        .Fade(canvasGroup(), 1, fadeInTime)
        .OnComplete(std::move(onCovered));
}

void JigsawGameChangeAnim::DoAnim(std::function<void()> middleCallback,
                                  std::function<void()> endCallback) {
    show();
    JigsawManager::OnChangeAnimAction(GetWorld()).Invoke();
    // The fade-out is started before the middle step runs, so a middle step that starts
    // another transition replaces this one's fade-out instead of being undone by it.
    fadeIn([this, middle = std::move(middleCallback), end = std::move(endCallback)]() mutable {
        DoEndAnim(std::move(end));
        if (middle) middle();
    });
}

float JigsawGameChangeAnim::DoStartAnim(std::function<void()> middleCallback) {
    show();
    fadeIn(std::move(middleCallback));
    JigsawManager::OnChangeAnimAction(GetWorld()).Invoke();
    return fadeInTime;
}

void JigsawGameChangeAnim::DoEndAnim(std::function<void()> endCallback) {
    GetWorld()
        .Get<engine::Tweens>()
        .Fade(canvasGroup(), 0, fadeOutTime)
        .SetDelay(fadeOutDelay)
        .OnComplete([this, end = std::move(endCallback)] {
            GetNode().SetActive(false);
            if (end) end();
        });
}

}  // namespace ZEPT
