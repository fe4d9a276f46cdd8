#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace engine {
class Camera;
}

namespace ZEPT {

// The in-game screen's counter of collected pieces: flying markers aim at it and count on
// arrival.
class JigsawPieceReceiver : public engine::Component {
  public:
    engine::Text* text = nullptr;
    // The camera that draws the markers, through which they find the counter on screen.
    engine::Camera* worldCamera = nullptr;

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
