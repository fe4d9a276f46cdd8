#pragma once
#include "engine/core/Node.h"
#include "game/ConfigAssets.h"

namespace game {

// The advertisement manager of the scene with the game's own reward break behind it: a canvas
// over every other one, timed by config/rewards.json.
void BuildRewardBreak(engine::Node& root, ConfigAssets& config);

}  // namespace game
