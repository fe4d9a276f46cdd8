#pragma once
#include "engine/ui/Button.h"
#include "ui/PopUpBase.h"

namespace ZEPT {

// The offer when no free cell is left: during the countdown of its show animation the player can
// watch a rewarded advertisement to clear room and play on, or give up. The animation's tick
// events ("TimingAction") tick, its end event ("ShowAction") is the timeout. The countdown
// stands still while the app is out of focus: nobody is there to choose.
class RevivePopUp : public PopUpBase {
  public:
    engine::Button* reviveBtn = nullptr;
    engine::Button* nothanksBtn = nullptr;
    engine::Button* backBtn = nullptr;
    const AudioCueSO* timmingCueSO = nullptr;

    void Init() override;
    void OnEnter() override;
    void OnReviveBtnClick();
    void OnNothanksBtnClick();
    void OnBackBtnClick();
    void OnBackKey() override { OnBackBtnClick(); }
    // A tick of the countdown.
    void TimingAction();

    bool IsSelected() const { return isSelected; }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void reviveFail();
    void hide(std::function<void()> followUp);
    // Runs the countdown unless the app is out of focus; a choice owns the animator after that.
    void freshCountdown();

    bool isSelected = false;
    int timingHandler = 0;
    int pauseHandler = 0;
};

}  // namespace ZEPT
