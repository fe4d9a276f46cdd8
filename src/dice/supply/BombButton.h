#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Text;
}  // namespace engine

// The in-game bomb button. Until rewarded bombs come in, a press grants one of the game's bombs
// outright, so the bomb die can be played; the screen shows the button only while a bomb may be
// taken (GameManager::CanShowSingleBomb).
class BombButton : public engine::Component {
  public:
    // Configured: the number of bombs left in this game; optional.
    engine::Text* countText = nullptr;

    // Pops the button in and shows the bombs left.
    void Show();
    void Hide();
    bool IsShown() const;
    // Takes one bomb and deals it from the button; ignored while no bomb may be taken.
    void OnButtonClick();
};
