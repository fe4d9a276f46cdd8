#pragma once
#include <memory>
#include <string>

#include "engine/anim/AnimatorController.h"
#include "engine/render/Texture.h"

// The look of one die number: its clips, its resting face and the face it shows in flight.
class DiceMaterialSO {
  public:
    int type = 0;
    std::shared_ptr<const engine::AnimatorController> animatorController;
    engine::SpritePtr diceSprite;
    engine::SpritePtr flyOutSprite;

    int Type() const { return type; }
    // Length of the clip called `name`; 0 when the controller has none.
    float GetClipDuration(const std::string& name) const;
};
