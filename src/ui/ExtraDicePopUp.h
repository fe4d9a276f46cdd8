#pragma once
#include <vector>

#include "core/EventChannelSO.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "services/EventLogChannelSO.h"
#include "ui/PopUpBase.h"
#include "ui/SparkleEffect.h"

namespace ZEPT {

// The full piggy bank's offer: one special die of three (a row die, a diamond, a column die),
// which flies from its button into the holder. Each choice button has its die picture (with its
// own animator, "ready" and "idle") as the first child of its first child, and its selection
// glow (a fill image with sparkles) as its second child.
class ExtraDicePopUp : public PopUpBase {
  public:
    // How high the chosen die lifts and how much it grows.
    static constexpr float kLift = 45;
    static constexpr float kLiftScale = 1.15f;

    std::vector<engine::Button*> extraDiceButtonLst;  // horizontal, diamond, vertical
    engine::Button* yesBtn = nullptr;
    engine::Button* backBtn = nullptr;
    // 0 hides the in-game screen's piggy bank, 1 has it shown as the scores say.
    IntEventChannelSO* pigSwitchChannelSO = nullptr;
    const AudioCueSO* clickCueSO = nullptr;
    EventLogChannelSO* propUseLogSO = nullptr;

    // The die a choice button gives: 0 the row die, 2 the column die, any other the diamond.
    static int DiceNumOf(int num);

    void OnEnter() override;
    void OnDiceBtnClick(int num);
    void OnYesBtnClick();
    void OnBackBtnClick();
    void OnBackKey() override { OnBackBtnClick(); }
    void ShowAction() override;
    void HideAction() override;

    int SelectNum() const { return selectNum; }
    engine::Node* DiePicture(int num) const;
    engine::Image* Glow(int num) const;
    SparkleEffect* Sparkles(int num) const;

  protected:
    void Awake() override;

  private:
    void setSelect(bool doubleSelected);
    void lift(engine::Node& die);

    int selectNum = -1;
    bool isYesBtnClick = false;
};

}  // namespace ZEPT
