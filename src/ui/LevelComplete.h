#pragma once
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/PopUpBase.h"

namespace ZEPT {

// The game-over popup, as far as the dice game needs it so far: it shows the finished score and
// its button closes it and returns to the main menu.
class LevelComplete : public PopUpBase {
  public:
    engine::Button* nextButton = nullptr;
    engine::Text* scoreText = nullptr;

    void OnEnter() override;
    void OnNextClick();

  protected:
    void Awake() override;

  private:
    bool isClicked = false;
};

}  // namespace ZEPT
