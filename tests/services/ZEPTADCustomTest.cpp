#include "services/ZEPTADCustom.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "services/FakeRewardProvider.h"
#include "services/ZEPTADManager.h"

namespace {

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
    FakeRewardProvider& ads = InstallFakeRewards(world);
    ads.loaded = false;
    engine::Log::Capture log;
    EXPECT_FALSE(ZEPTADCustom::IsRewardReady(world, "game_revive"));
    EXPECT_TRUE(log.Contains("Do not load inter ad"));
    ads.loaded = true;
    EXPECT_TRUE(ZEPTADCustom::IsRewardReady(world, "game_revive"));

    int calls = 0;
    bool earned = false;
    ZEPTADManager& manager = *ZEPTADManager::Instance(world);
    manager.rewardComplete = true;
    ZEPTADCustom::ShowReward(world, "game_revive", [&](bool e) { ++calls, earned = e; });
    ASSERT_EQ(ads.shown, std::vector<std::string>{"game_revive"});
    EXPECT_FALSE(manager.rewardComplete) << "cleared for the new show";
    EXPECT_EQ(calls, 0) << "only when the advertisement closes";
    ads.Close(true);
    manager.OnRewardClosed(true);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(earned);
    EXPECT_TRUE(manager.rewardComplete);
}

TEST(ZEPTADCustom, AManagerWithoutAProviderIsNeverReadyAndAnswersAShowFalse) {
    engine::World world;
    world.CreateNode("Ads").AddComponent<ZEPTADManager>();
    EXPECT_FALSE(ZEPTADCustom::IsRewardReady(world, "single_bomb"));
    std::optional<bool> result;
    ZEPTADCustom::ShowReward(world, "single_bomb", [&](bool earned) { result = earned; });
    EXPECT_EQ(result, false);
}

}  // namespace
