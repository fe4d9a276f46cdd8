#pragma once
#include <functional>
#include <string_view>

namespace engine {
class World;
}

// The game's one way to rewarded advertisements ("game_revive", "single_bomb", and "mute" as a
// readiness probe). Without an advertisement manager in the scene nothing is ever ready and a
// show answers false at once.
class ZEPTADCustom {
  public:
    static bool IsRewardReady(engine::World& world, std::string_view position);
    // `callback` gets true only when the advertisement was watched to the end, exactly once; a
    // show asked for while another one runs answers false at once.
    static void ShowReward(engine::World& world, std::string_view position,
                           std::function<void(bool)> callback);
};
