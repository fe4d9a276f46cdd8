#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"

namespace ZEPT {

// The picture inside the piggy bank that grows with its fill: one of `fillSpriteArray` per
// equal share of `maxScore`, none below the first share. A new picture fades in over the old.
class FillDiceAnimation : public engine::Component {
  public:
    int maxScore = 400;
    engine::Color showColor = engine::Color::White();
    engine::Color fadeColor{1, 1, 1, 0};
    std::vector<engine::SpritePtr> fillSpriteArray;
    engine::Image* bgImage = nullptr;
    engine::Image* frontImage = nullptr;

    // Shows the picture of `score` at once.
    void Init(float score);
    // Fades to the picture of `score`.
    void Show(float score);
    // The picture index of `score`; -1 for none.
    int IndexOf(float score);

  private:
    void setUp();
    void killTweens();

    int eachScore = 0;
};

}  // namespace ZEPT
