// The game's own reward break behind the advertisement manager of the real scene: when it is
// ready, and that every show ends in exactly one callback however it ends (watched, closed, the
// app out of focus, quit, the scene torn down, a second show asked for).
#include "ui/RewardBreak.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dice/board/BoardFixture.h"
#include "engine/core/AppEvents.h"
#include "jigsaw/JigsawManager.h"
#include "jigsaw/play/JigsawGameChangeAnim.h"
#include "services/ZEPTADCustom.h"
#include "services/ZEPTADManager.h"

namespace {

// Collects the outcome of each show in answers, so its size tells how often a callback ran and its
// order tells which show ended first.
struct RewardBreakTest : BoardFixture {
    std::vector<bool> answers;

    // Looks the node up on each call and dereferences the result, so neither this nor Length() may
    // be called once the RewardBreak node is gone.
    ZEPT::RewardBreak& Break() { return *Find("RewardBreak")->GetComponent<ZEPT::RewardBreak>(); }
    float Length() { return Break().settings.breakSeconds; }
    // Leaves one second to spare over the load delay. A failed ASSERT here returns from this
    // helper only, and the calling test runs on.
    void UntilLoaded() {
        StepUntil([&] { return Break().IsLoaded(); }, Break().settings.loadSeconds + 1);
        ASSERT_TRUE(Break().IsLoaded());
    }
    void Show(const std::string& position = "game_revive") {
        ZEPTADCustom::ShowReward(host.GetWorld(), position,
                                 [this](bool earned) { answers.push_back(earned); });
    }
    bool Shown() { return Find("RewardBreak/Screen")->ActiveInHierarchy(); }
};

TEST_F(RewardBreakTest, ReadyAfterTheLoadDelayAndAgainThatLongAfterEachBreak) {
    const float load = Break().settings.loadSeconds;
    // Keeps the wait of load - 0.5 s further down positive and more than a second long.
    ASSERT_GT(load, 1.5f);
    EXPECT_FALSE(ZEPTADCustom::IsRewardReady(host.GetWorld(), "mute")) << "just started";
    Show();
    EXPECT_EQ(answers, std::vector<bool>{false}) << "a show while nothing is loaded fails at once";
    EXPECT_FALSE(Shown());

    UntilLoaded();
    EXPECT_TRUE(ZEPTADCustom::IsRewardReady(host.GetWorld(), "mute"));
    Show();
    EXPECT_TRUE(Shown());
    EXPECT_FALSE(ZEPTADCustom::IsRewardReady(host.GetWorld(), "single_bomb")) << "while it shows";
    // An exact comparison works because no frame has run since the show.
    EXPECT_EQ(Break().Remaining(), Length());
    host.Advance(Length() + 0.1f);
    EXPECT_EQ(answers, (std::vector<bool>{false, true})) << "watched to the end";
    EXPECT_FALSE(Shown());

    // Up to 0.1 s has already passed since the break ended, so this stops about 0.4 s short of the
    // delay, and the next 0.6 s goes about 0.2 s beyond it.
    host.Advance(load - 0.5f);
    EXPECT_FALSE(Break().IsLoaded());
    host.Advance(0.6f);
    EXPECT_TRUE(Break().IsLoaded());
}

TEST_F(RewardBreakTest, TheCountdownStandsStillWhileTheAppIsOutOfFocus) {
    UntilLoaded();
    Show();
    host.Advance(2);
    const float left = Break().Remaining();
    auto& events = host.GetWorld().Get<engine::AppEvents>();
    events.RaisePause(true);
    // Longer than the whole break, so a countdown that kept running would have ended and answered
    // by now.
    host.Advance(Length() + 5);
    EXPECT_TRUE(answers.empty());
    EXPECT_FLOAT_EQ(Break().Remaining(), left);
    events.RaisePause(false);
    host.Advance(left + 0.1f);
    EXPECT_EQ(answers, std::vector<bool>{true});
    // Another full length shows that the finished break does not answer again.
    host.Advance(Length());
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(RewardBreakTest, TheBackKeyLeavesTheGameAloneWhileABreakShows) {
    StartWith({{2, 2, 3}});
    UntilLoaded();
    Show();
    auto& events = host.GetWorld().Get<engine::AppEvents>();
    events.RaiseBack();
    host.Advance(1);
    EXPECT_FALSE(ZEPT::JigsawManager::Instance(host.GetWorld())->GameChangeAnim()->IsPlaying())
        << "the in-game screen's way home did not start";
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(answers.empty());
    // With the break closed, the same back event does start the animation. This proves that the
    // break held it off before, and not a missing listener.
    Break().OnCloseBtnClick();
    events.RaiseBack();
    EXPECT_TRUE(ZEPT::JigsawManager::Instance(host.GetWorld())->GameChangeAnim()->IsPlaying())
        << "after the break it does";
}

TEST_F(RewardBreakTest, ASecondShowWhileOneRunsFailsAtOnceAndTheFirstKeepsItsAnswer) {
    UntilLoaded();
    Show("single_bomb");
    Show("game_revive");
    // This answer belongs to the second show. The position checked next is still the first one's,
    // so the refused request has overwritten nothing.
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(Break().Position(), "single_bomb");
    Break().OnCloseBtnClick();
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
    // Closing a break that is already over must add no answer, and neither may its old countdown.
    Break().OnCloseBtnClick();
    host.Advance(Length());
    EXPECT_EQ(answers.size(), 2u);
}

TEST_F(RewardBreakTest, QuittingDuringABreakAnswersFalseWhileTheSceneStillStands) {
    UntilLoaded();
    bool sceneThere = false;
    engine::World& world = host.GetWorld();
    int calls = 0;
    ZEPTADCustom::ShowReward(world, "game_revive", [&](bool earned) {
        ++calls;
        EXPECT_FALSE(earned);
        // Has to be looked up inside the callback: only there does it tell whether the game
        // manager still exists at the moment of the answer.
        sceneThere = GameManager::Instance(world) != nullptr;
    });
    host.Advance(1);
    host.GetApp().Quit();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(sceneThere);
}

// A break ends with false, once, whichever part of the scene goes first ("" for all at once).
struct RewardBreakTeardown : RewardBreakTest, ::testing::WithParamInterface<const char*> {};

TEST_P(RewardBreakTeardown, AnswersFalseOnce) {
    const std::string gone = GetParam();
    // Read before the teardown, since Length() needs the RewardBreak node and two of the three
    // cases remove it.
    const float length = Length();
    UntilLoaded();
    Show();
    host.Advance(1);
    if (gone.empty())
        host.GetWorld().ResetScene();
    else
        Find(gone)->Destroy();
    // One frame may pass before the check, so the answer can come with the removal itself or in
    // the frame after it.
    host.Frames(1);
    EXPECT_EQ(answers, std::vector<bool>{false});
    host.Advance(length + 1);
    EXPECT_EQ(answers.size(), 1u);
    // Only in this case does the RewardBreak node outlive the teardown, so only here can Shown()
    // and Break() be asked.
    if (gone == "ZEPTADManager") {
        EXPECT_FALSE(Shown()) << "the abandoned break is hidden";
        EXPECT_FALSE(Break().IsShowing());
    }
}

INSTANTIATE_TEST_SUITE_P(Parts, RewardBreakTeardown,
                         ::testing::Values("ZEPTADManager", "RewardBreak", ""));

}  // namespace
