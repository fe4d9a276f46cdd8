#include "jigsaw/play/JigsawGameChangeAnim.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "jigsaw/JigsawManager.h"

namespace ZEPT {

void JigsawGameChangeAnim::Init() {
    _canvasGroup = GetComponent<engine::CanvasGroup>();
    if (!_canvasGroup) engine::Log::Error("JigsawGameChangeAnim: no canvas group");
    GetNode().SetActive(false);
}

bool JigsawGameChangeAnim::IsPlaying() const {
    return GetNode().ActiveSelf();
}

void JigsawGameChangeAnim::show() {
    GetWorld().Get<engine::Tweens>().Kill(*_canvasGroup);
    _canvasGroup->alpha = 0;
    GetNode().SetActive(true);
}

void JigsawGameChangeAnim::fadeIn(std::function<void()> onCovered) {
    GetWorld()
        .Get<engine::Tweens>()
        .Fade(*_canvasGroup, 1, fadeInTime)
        .OnComplete(std::move(onCovered));
}

void JigsawGameChangeAnim::DoAnim(std::function<void()> middleCallback,
                                  std::function<void()> endCallback) {
    if (!_canvasGroup) {
        engine::Log::Warning("JigsawGameChangeAnim.DoAnim before Init");
        if (middleCallback) middleCallback();
        if (endCallback) endCallback();
        return;
    }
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
    if (!_canvasGroup) {
        engine::Log::Warning("JigsawGameChangeAnim.DoStartAnim before Init");
        if (middleCallback) middleCallback();
        return fadeInTime;
    }
    show();
    fadeIn([middle = std::move(middleCallback)] {
        if (middle) middle();
    });
    JigsawManager::OnChangeAnimAction(GetWorld()).Invoke();
    return fadeInTime;
}

void JigsawGameChangeAnim::DoEndAnim(std::function<void()> endCallback) {
    if (!_canvasGroup) {
        engine::Log::Warning("JigsawGameChangeAnim.DoEndAnim before Init");
        if (endCallback) endCallback();
        return;
    }
    GetWorld()
        .Get<engine::Tweens>()
        .Fade(*_canvasGroup, 0, fadeOutTime)
        .SetDelay(fadeOutDelay)
        .OnComplete([this, end = std::move(endCallback)] {
            GetNode().SetActive(false);
            if (end) end();
        });
}

}  // namespace ZEPT
