#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace ZEPT {

// A pointing hand that keeps pressing towards what it points at while it shows: the menu's hints
// on the dice game's start button and on the first picture's play button.
class HintHand : public engine::Component {
  public:
    // One press: this far along the pointing direction (canvas units) and back, in this time.
    engine::Vec2 pressOffset{0, 24};
    float pressTime = 0.45f;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Vec2 rest;
};

}  // namespace ZEPT
