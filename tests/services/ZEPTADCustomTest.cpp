/*
 * Checks the path from the static ZEPTADCustom calls through the world's ZEPTADManager to its
 * RewardProvider. A provider's Show only stores the close callback, and the test fires it later to
 * play the advertisement's end. With no manager or no provider, the show is answered false before
 * the call returns.
 */
#include "services/ZEPTADCustom.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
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
    // One line from the readiness question and one from the show; the show without a callback
    // comes after this count.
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
    // Set beforehand, so that finding it false after the show proves the show cleared it.
    manager.rewardComplete = true;
    ZEPTADCustom::ShowReward(world, "game_revive", [&](bool e) { ++calls, earned = e; });
    ASSERT_EQ(ads.shown, std::vector<std::string>{"game_revive"});
    EXPECT_FALSE(manager.rewardComplete) << "cleared for the new show";
    EXPECT_EQ(calls, 0) << "only when the advertisement closes";
    ads.Close(true);
    // A second close, straight to the manager. The first one used up the callback, so the count
    // must stay at 1.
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

// A provider whose close the test keeps after the provider is gone.
struct LeakingProvider : RewardProvider {
    // Refers to a variable of the test, so the stored callback survives the provider's
    // destruction. That variable must outlive any call to Show.
    std::function<void(bool)>& kept;
    explicit LeakingProvider(std::function<void(bool)>& k) : kept(k) {}
    bool IsLoaded(std::string_view, std::string_view) override { return true; }
    void Show(std::string_view, std::string_view, std::function<void(bool)> closed) override {
        kept = std::move(closed);
    }
};

TEST(ZEPTADCustom, AProviderReplacedMidShowAnswersFalseOnceAndItsLateCloseIsDropped) {
    engine::World world;
    ZEPTADManager& manager = world.CreateNode("Ads").AddComponent<ZEPTADManager>();
    std::function<void(bool)> late;
    manager.SetProvider(std::make_unique<LeakingProvider>(late));
    // Lists rather than flags, so a second answer shows as well as a wrong one.
    std::vector<bool> first, second;
    ZEPTADCustom::ShowReward(world, "single_bomb", [&](bool e) { first.push_back(e); });
    ASSERT_TRUE(late);
    // Finds the manager already in the world and swaps its provider while the show is open; the
    // swap itself must answer the first show.
    FakeRewardProvider& ads = InstallFakeRewards(world);
    EXPECT_EQ(first, std::vector<bool>{false});
    EXPECT_FALSE(manager.IsShowing());

    ZEPTADCustom::ShowReward(world, "game_revive", [&](bool e) { second.push_back(e); });
    late(true);  // the old show's close, after a new show began
    EXPECT_TRUE(second.empty()) << "belongs to the new show";
    ads.Close(true);
    EXPECT_EQ(second, std::vector<bool>{true});
    EXPECT_EQ(first, std::vector<bool>{false});
}

}  // namespace
