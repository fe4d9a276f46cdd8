#pragma once
#include "core/EventChannelSO.h"
#include "engine/ui/Text.h"
#include "ui/UIBase.h"

namespace ZEPT {

// The in-game screen, as far as the dice game needs it so far: it shows and hides with the
// game and prints the score it hears on the score channel.
class InGame : public UIBase {
  public:
    IntEventChannelSO* numberCounterChannelSO = nullptr;
    engine::Text* scoreText = nullptr;

    void OnEnter() override;
    void OnScoreChange(int score);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    int scoreHandler = 0;
};

}  // namespace ZEPT
