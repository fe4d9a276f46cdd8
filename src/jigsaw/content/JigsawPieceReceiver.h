#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace ZEPT {

// The in-game screen's counter of the pieces collected in this game.
class JigsawPieceReceiver : public engine::Component {
  public:
    engine::Text* text = nullptr;

    int CurrentPiece() const { return currentPiece; }
    void SetCurrent(int current) {
        currentPiece = current;
        if (text) text->text = std::to_string(currentPiece);
    }
    void AddCurrent(int add) { SetCurrent(currentPiece + add); }

  private:
    int currentPiece = 0;
};

}  // namespace ZEPT
