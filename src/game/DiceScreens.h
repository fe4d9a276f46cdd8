#pragma once
#include "core/AudioCueEventChannelSO.h"
#include "core/EventChannelSO.h"
#include "engine/core/Node.h"
#include "game/ConfigAssets.h"
#include "services/EventLogChannelSO.h"
#include "ui/UIManager.h"

namespace game {

// The channels the dice screens listen to.
struct DiceScreenChannels {
    IntEventChannelSO& scores;          // the board's new total score
    VoidEventChannelSO& holderChanged;  // a new group has settled in the holder
    AudioCueEventChannelSO& audio;
    IntEventChannelSO& pigSwitch;   // the extra-dice popup hides and restores the piggy bank
    EventLogChannelSO* propUseLog;  // the extra die taken, for analytics
};

// The dice game's screens on `canvas`: the in-game screen, the game-over popup, the revive and
// extra-dice offers and the diamond and bomb lessons, registered with `manager`.
void BuildDiceScreens(engine::Node& canvas, ZEPT::UIManager& manager,
                      const DiceScreenChannels& channels, ConfigAssets& config);

}  // namespace game
