#pragma once
#include "core/AudioCueEventChannelSO.h"
#include "core/EventChannelSO.h"
#include "engine/core/Node.h"
#include "game/ConfigAssets.h"
#include "ui/UIManager.h"

namespace game {

// The dice game's screens on `canvas`: the in-game screen (listening to the board's score
// channel `scores`), the game-over popup and the diamond lesson, registered with `manager`.
void BuildDiceScreens(engine::Node& canvas, ZEPT::UIManager& manager, IntEventChannelSO& scores,
                      AudioCueEventChannelSO& channel, ConfigAssets& config);

}  // namespace game
