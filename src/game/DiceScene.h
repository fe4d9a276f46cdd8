#pragma once
#include "core/AudioCueEventChannelSO.h"
#include "engine/core/Node.h"
#include "game/ConfigAssets.h"
#include "ui/UIManager.h"

namespace game {

// The dice game's scene objects: the board with its cells and effects in world space under the
// dice camera, the dice, rocket and bomb factories and pools, the sprite pools, the materials,
// the controller's configuration, and the in-game and game-over screens on `canvas`. The
// controller is the scene's "GameManager" node.
void BuildDiceScene(engine::Node& root, engine::Node& canvas, ZEPT::UIManager& manager,
                    AudioCueEventChannelSO& channel, ConfigAssets& config);

}  // namespace game
