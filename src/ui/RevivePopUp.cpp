/*
 * The revive offer ends through one of several paths: a button, the back key or the end of the
 * show animation. Each path checks and sets isSelected, so the first one wins. All of them close
 * through hide, which hands the follow-up to PopUpBase. Pausing works by switching the animator
 * off, which also holds back its timeout event.
 */
#include "ui/RevivePopUp.h"

#include <utility>

#include "dice/board/GameManager.h"
#include "engine/core/AppEvents.h"
#include "engine/core/Object.h"
#include "services/ZEPTADCustom.h"

namespace ZEPT {

void RevivePopUp::Awake() {
    if (reviveBtn) reviveBtn->onClick.AddListener([this] { OnReviveBtnClick(); });
    if (nothanksBtn) nothanksBtn->onClick.AddListener([this] { OnNothanksBtnClick(); });
    if (backBtn) backBtn->onClick.AddListener([this] { OnBackBtnClick(); });
    // The flag passed in is ignored because freshCountdown reads the current pause state itself.
    pauseHandler = GetWorld().Get<engine::AppEvents>().OnPause([this](bool) {
        if (GetNode().ActiveInHierarchy()) freshCountdown();
    });
}

void RevivePopUp::OnDestroy() {
    // The handler captures this, so it must not outlive the popup.
    GetWorld().Get<engine::AppEvents>().Remove(pauseHandler);
}

void RevivePopUp::Init() {
    // Comes before the base Init, which fetches the animator anew.
    if (animator) animator->RemoveHandler(timingHandler);
    PopUpBase::Init();
    if (animator) timingHandler = animator->OnEvent("TimingAction", [this] { TimingAction(); });
}

void RevivePopUp::OnEnter() {
    if (!isInit) Init();
    isSelected = false;
    if (animator) animator->SetEnabled(true);
    PopUpBase::OnEnter();
    // Needs isSelected already false; stops the countdown at once if the popup opens while the app
    // is paused.
    freshCountdown();
    // Nothing chosen when the countdown ends: the revive fails.
    showAction = [this] {
        if (isSelected) return;
        isSelected = true;
        reviveFail();
    };
}

void RevivePopUp::freshCountdown() {
    // After a choice, a focus change must not restart the countdown behind an advertisement.
    if (!animator || isSelected) return;
    const bool run = !GetWorld().Get<engine::AppEvents>().Paused();
    if (run == animator->Enabled()) return;
    // On again, it goes on from where the focus loss stopped it, not from the start.
    animator->keepStateOnDisable = true;
    animator->SetEnabled(run);
    animator->keepStateOnDisable = false;
}

void RevivePopUp::TimingAction() {
    if (!isSelected) PlayCue(timmingCueSO);
}

void RevivePopUp::OnReviveBtnClick() {
    if (isSelected) return;
    isSelected = true;
    // The countdown stops where it is while the advertisement loads and plays.
    if (animator) animator->SetEnabled(false);
    engine::World& world = GetWorld();
    // With no advertisement ready the offer counts as failed and the game finishes.
    if (!ZEPTADCustom::IsRewardReady(world, "mute")) {
        reviveFail();
        return;
    }
    // The advertisement may close after the scene is gone (the app quit during it).
    engine::Weak<RevivePopUp> self = this;
    ZEPTADCustom::ShowReward(world, "game_revive", [self, &world](bool earned) {
        RevivePopUp* popup = self.Get();
        if (!popup) return;
        if (!earned) {
            popup->reviveFail();
            return;
        }
        popup->hide([&world] {
            if (GameManager* game = GameManager::Instance(world)) game->GameRevive();
        });
    });
}

void RevivePopUp::OnNothanksBtnClick() {
    if (isSelected) return;
    isSelected = true;
    reviveFail();
}

void RevivePopUp::OnBackBtnClick() {
    if (isSelected) return;
    isSelected = true;
    hide({});
}

void RevivePopUp::reviveFail() {
    engine::World& world = GetWorld();
    hide([&world] {
        if (GameManager* game = GameManager::Instance(world)) game->GameFinish(false);
    });
}

void RevivePopUp::hide(std::function<void()> followUp) {
    // The revive path or a pause may have switched the animator off, and the hide animation needs
    // it running to reach its end event.
    if (animator) animator->SetEnabled(true);
    hideAnim(std::move(followUp));
}

}  // namespace ZEPT
