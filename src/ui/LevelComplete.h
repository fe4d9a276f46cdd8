#pragma once
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/PopUpBase.h"

namespace ZEPT {

// The game-over popup: the final and best scores, the pieces collected in the game, a cup that
// drops in for a new best, then back to the main menu.
class LevelComplete : public PopUpBase {
  public:
    engine::Text* currentText = nullptr;
    engine::Text* bestText = nullptr;
    engine::Text* pieceText = nullptr;
    // Shown for a new best score, and otherwise.
    std::vector<engine::Node*> bestImageGoLst;
    // Child 0 the full-screen overlay, child 1 the cup, whose own clip raises "CupMove".
    engine::Node* cupParent = nullptr;
    engine::Node* cupAimTrans = nullptr;
    // What shakes when the cup lands.
    engine::Node* shakeTrans = nullptr;
    engine::Button* nextButton = nullptr;
    const AudioCueSO* failedCueSO = nullptr;

    void Init() override;
    void OnEnter() override;
    // Drops the cup onto its place, shakes the panel and clears the overlay.
    void CupMove();
    void OnNextBtnClick();
    // Its only way out is on to the menu.
    void OnBackKey() override { OnNextBtnClick(); }

    int Current() const { return current; }
    int Highest() const { return highest; }

  protected:
    void Awake() override;

  private:
    void cupStep();
    void hideCup();
    engine::Image* overlay() const;
    engine::Node* cup() const;

    int current = 0;
    int highest = 0;
    bool isClicked = false;
    engine::Animator* cupAnimator = nullptr;
    int cupHandler = 0;
};

}  // namespace ZEPT
