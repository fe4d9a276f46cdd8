/*
 * Opening and closing are tied to animator events here. OnEnter resets the state of the last
 * showing, hideAnim stores the follow-up and fires the trigger, and the "HideAction" event ends in
 * HideAction. Without an animator, hideAnim calls HideAction directly.
 */
#include "ui/PopUpBase.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "ui/UIManager.h"

namespace ZEPT {

void PopUpBase::Init() {
    // A repeated Init drops the old handlers first, or each event would call back twice.
    if (animator) {
        animator->RemoveHandler(showHandler_);
        animator->RemoveHandler(hideHandler_);
    }
    animator = GetComponent<engine::Animator>();
    if (animator) {
        showHandler_ = animator->OnEvent("ShowAction", [this] { ShowAction(); });
        hideHandler_ = animator->OnEvent("HideAction", [this] { HideAction(); });
    } else {
        engine::Log::Warning("Popup " + GetNode().Name() + " has no Animator: it closes at once");
    }
    UIBase::Init();
}

void PopUpBase::OnEnter() {
    // Derived popups must set showAction after this call, since it is cleared here.
    showAction = nullptr;
    hideAction = nullptr;
    isHiding = false;
    PlayCue(_openCue);
    UIBase::OnEnter();
}

void PopUpBase::ShowAction() {
    if (showAction) showAction();
}

void PopUpBase::hideAnim(std::function<void()> callback) {
    if (isHiding) return;
    isHiding = true;
    PlayCue(_closeCue);
    if (callback) hideAction = std::move(callback);
    if (animator)
        animator->SetTrigger("Hide");
    else
        HideAction();
}

void PopUpBase::HideAction() {
    if (auto* manager = UIManager::Instance(GetWorld()))
        manager->PopPopUp(this);
    else
        engine::Log::Error("Popup " + GetNode().Name() + " closed with no UIManager");
    // Moved out and cleared before the call, so the follow-up can set a new hideAction without it
    // being overwritten.
    auto action = std::move(hideAction);
    hideAction = nullptr;
    if (action) action();
}

void PopUpBase::PlayCue(const AudioCueSO* cue) {
    if (auto* channel = _audioCueChannel.Get(); channel && cue) channel->RaiseEvent(*cue);
}

}  // namespace ZEPT
