/*
 * Shows and hides the popup that offers a way back or a jump to the dice game. Show and hideAnim
 * each store a callback and start an animation, and the animator's event brings control to
 * AnimAction, which runs the callback. Without an animator the same events are raised directly, so
 * both paths end alike. Init has to run first, as it finds the animator and connects the buttons.
 */
#include "jigsaw/content/JigsawNoPiecePopup.h"

#include <utility>

#include "core/DelayToInvoke.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "jigsaw/JigsawManager.h"

namespace ZEPT {

void JigsawNoPiecePopup::Init() {
    animator = GetComponent<engine::Animator>();
    if (animator)
        animator->OnAnyEvent([this](const std::string& name) { AnimAction(name); });
    else
        engine::Log::Warning("JigsawNoPiecePopup has no Animator: it shows and hides at once");
    if (backButton) backButton->onClick.AddListener([this] { OnBackBtnClick(); });
    if (nextButton) nextButton->onClick.AddListener([this] { OnNextBtnClick(); });
    GetNode().SetActive(false);
}

bool JigsawNoPiecePopup::IsShown() const {
    return GetNode().ActiveSelf();
}

void JigsawNoPiecePopup::Show(std::string status, std::function<void()> callback) {
    showAction = std::move(callback);
    // Drops the callback of a hide that was still under way, so it cannot run for this new
    // showing.
    hideAction = nullptr;
    closeStatus = std::move(status);
    isHiding = false;
    JigsawManager::OnPopDropShowAction(GetWorld()).Invoke();
    // Over the completion popup, whatever the canvas's order; activation plays the show
    // animation from its start.
    GetNode().SetAsLastSibling();
    GetNode().SetActive(false);
    GetNode().SetActive(true);
    if (!animator) AnimAction("show");
}

void JigsawNoPiecePopup::AnimAction(const std::string& actionName) {
    if (actionName == "show") {
        // Moved out and cleared before the call, so the action runs once and may itself set a new
        // one, for instance by showing the popup again.
        auto action = std::move(showAction);
        showAction = nullptr;
        if (action) action();
    } else if (actionName == "hide") {
        auto action = std::move(hideAction);
        hideAction = nullptr;
        if (action) action();
        GetNode().SetActive(false);
    }
}

void JigsawNoPiecePopup::hideAnim(std::function<void()> callback) {
    // Further requests during a hide are ignored, so its callback is kept and the hide action is
    // raised once. The flag stays set after the animation ends, until Show or an immediate Hide
    // clears it.
    if (isHiding) return;
    isHiding = true;
    hideAction = std::move(callback);
    JigsawManager::OnPopRaiseHideAction(GetWorld()).Invoke();
    engine::Log::Info("SetTrigger Hide");
    if (animator)
        animator->SetTrigger("Hide");
    else
        AnimAction("hide");
}

void JigsawNoPiecePopup::Hide(bool useAnim) {
    if (useAnim) {
        hideAnim(nullptr);
        return;
    }
    // The immediate way raises no hide action and runs no stored callback.
    GetNode().SetActive(false);
    isHiding = false;
}

void JigsawNoPiecePopup::OnBackBtnClick() {
    engine::Log::Info("OnBackBtnClick");
    hideAnim(nullptr);
}

void JigsawNoPiecePopup::OnNextBtnClick() {
    hideAnim(nullptr);
    engine::World& world = GetWorld();
    // The delayed jump captures a copy of the status and not the popup, so it does not depend on
    // the popup still being there. The world is captured by reference and has to outlive the
    // delay.
    const std::string status = closeStatus;
    DelayToInvoke::DelayToInvokeBySecond(
        [&world, status] { JigsawManager::JumpToGame(world, status); }, jumpDelay);
}

}  // namespace ZEPT
