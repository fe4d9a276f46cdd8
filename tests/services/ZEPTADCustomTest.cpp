#include "services/ZEPTADCustom.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "services/ZEPTADManager.h"

namespace {

// An advertisement provider whose loads and closes the test decides.
struct ScriptedAds : ZEPTADManager {
    bool loaded = false;
    std::string shown;
    bool IsRewardReady(std::string_view position, std::string_view group) override {
        return loaded && position == "game_revive" && group == "default";
    }
    void ShowReward(std::string_view position, std::string_view) override {
        shown = std::string(position);
    }
};

TEST(ZEPTADCustom, WithoutAManagerNothingIsReadyAndAShowFailsAtOnce) {
    engine::World world;
    engine::Log::Capture log;
    EXPECT_FALSE(ZEPTADCustom::IsRewardReady(world, "game_revive"));
    std::optional<bool> result;
    ZEPTADCustom::ShowReward(world, "single_bomb", [&](bool earned) { result = earned; });
    EXPECT_EQ(result, false);
    EXPECT_EQ(log.Count("Do Not Load ZEPTADManager!"), 2);
    ZEPTADCustom::ShowReward(world, "single_bomb", nullptr);  // no callback is fine too
}

TEST(ZEPTADCustom, TheManagerAnswersReadinessAndReportsTheCloseOnce) {
    engine::World world;
    auto& ads = world.CreateNode("Ads").AddComponent<ScriptedAds>();
    engine::Log::Capture log;
    EXPECT_FALSE(ZEPTADCustom::IsRewardReady(world, "game_revive"));
    EXPECT_TRUE(log.Contains("Do not load inter ad"));
    ads.loaded = true;
    EXPECT_TRUE(ZEPTADCustom::IsRewardReady(world, "game_revive"));

    int calls = 0;
    bool earned = false;
    ads.rewardComplete = true;
    ZEPTADCustom::ShowReward(world, "game_revive", [&](bool e) { ++calls, earned = e; });
    EXPECT_EQ(ads.shown, "game_revive");
    EXPECT_FALSE(ads.rewardComplete) << "cleared for the new show";
    EXPECT_EQ(calls, 0) << "only when the advertisement closes";
    ads.OnRewardClosed(true);
    ads.OnRewardClosed(true);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(earned);
    EXPECT_TRUE(ads.rewardComplete);
}

}  // namespace
