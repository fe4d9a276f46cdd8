#pragma once
#include "engine/ui/Button.h"
#include "ui/PopUpBase.h"

namespace ZEPT {

// The offer when no free cell is left: during the countdown of its show animation the player can
// watch a rewarded advertisement to clear room and play on, or give up. The animation's tick
// events ("TimingAction") tick, its end event ("ShowAction") is the timeout.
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

  private:
    void reviveFail();
    void hide(std::function<void()> followUp);

    bool isSelected = false;
    int timingHandler = 0;
};

}  // namespace ZEPT
