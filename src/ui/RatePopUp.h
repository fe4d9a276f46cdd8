#pragma once
#include "engine/ui/Button.h"
#include "services/MiscUtils.h"
#include "ui/PopUpBase.h"

namespace ZEPT {

// The rating prompt: rate, later, feedback or no. The first answer closes it; the answer is
// acted on once the popup left the stack. The back key means "later".
class RatePopUp : public PopUpBase {
  public:
    engine::Button* rateButton = nullptr;
    engine::Button* laterButton = nullptr;
    engine::Button* feedbackButton = nullptr;
    engine::Button* noButton = nullptr;

    void OnEnter() override;
    void OnChoice(RateChoice choice);
    void OnBackKey() override { OnChoice(RateChoice::Postpone); }

  protected:
    void Awake() override;

  private:
    bool isSelected = false;
};

}  // namespace ZEPT
