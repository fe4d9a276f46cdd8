#pragma once
#include "engine/ui/Button.h"
#include "ui/PopUpBase.h"

class TutorialPage;

namespace ZEPT {

// The diamond hint's introduction: what three diamonds do. Closing it (once) lets the overlay
// lead the player through the two diamond drops, or hides the overlay when the hint is over.
class TutorialBoomPopUp : public PopUpBase {
  public:
    engine::Button* backButton = nullptr;
    TutorialPage* tutorial = nullptr;

    void OnEnter() override;
    void OnBackBtnClick();
    void OnBackKey() override { OnBackBtnClick(); }

  protected:
    void Awake() override;

  private:
    bool isClicked = false;
};

}  // namespace ZEPT
