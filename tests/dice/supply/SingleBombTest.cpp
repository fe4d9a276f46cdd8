// The single bomb through the real scene and its real reward break: the free first bomb with its
// lesson popup, later bombs earned by watching the break to its end, the readiness badge and its
// 30 s re-check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dice/board/BoardFixture.h"
#include "dice/supply/BombButton.h"
#include "engine/render/Assets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/EventLogChannelSO.h"
#include "ui/InGame.h"
#include "ui/RewardBreak.h"
#include "ui/TutorialSingleBombPopUp.h"

namespace {

struct SingleBomb : BoardFixture {
    std::vector<std::string> used;  // the values of every prop_use_log raised

    void SetUp() override {
        // The base class goes first, because the listener is registered in the world its host
        // provides.
        BoardFixture::SetUp();
        host.GetWorld().Get<RaisedEventLog>().Listen(
            [this](std::string_view channel, const std::vector<AnalyticsValue>& values) {
                // Events with any other number of values are left out, so a malformed one shows up
                // as a missing entry in the list.
                if (channel == "prop_use_log" && values.size() == 1)
                    used.push_back(AnalyticsText(values[0]));
            });
    }

    BombButton& Bomb() { return *Find("Canvas/InGame/Bomb")->GetComponent<BombButton>(); }
    ZEPT::RewardBreak& Break() { return *Find("RewardBreak")->GetComponent<ZEPT::RewardBreak>(); }
    engine::Node& Badge() { return *Find("Canvas/InGame/Bomb/Ad"); }
    // The sprite is turned into words so that a failed comparison is readable. An unexpected
    // sprite gives "?", which matches neither state.
    std::string BadgeSprite() {
        auto* image = Badge().GetComponent<engine::Image>();
        auto& assets = host.GetWorld().Get<engine::Assets>();
        if (image->sprite == assets.GetSprite("badge_ad")) return "ready";
        if (image->sprite == assets.GetSprite("badge_ad_wait")) return "not ready";
        return "?";
    }
    // A game with a die on the board, the bomb button shown.
    void StartWithADie() {
        StartWith({{2, 2, 3}});
        ASSERT_TRUE(Bomb().IsShown());
        host.Advance(0.3f);  // its pop-in
    }
    // Advances until the break has loaded and the button's check has seen it.
    void UntilReady() {
        // Loading alone is not enough, since the button learns of it only at its next check. The
        // limit allows one full check interval plus 20 s for the load.
        StepUntil([&] { return Bomb().IsRewardReady(); }, BombButton::kRecheckSeconds + 20);
        // A failed ASSERT leaves only this helper, and the calling test runs on.
        ASSERT_TRUE(Bomb().IsRewardReady());
    }
};

TEST_F(SingleBomb, TheFirstBombIsFreeWithItsLessonAndComesATenthOfASecondAfterTheClose) {
    // The lesson flag is still 0 here, which makes this bomb free.
    StartWithADie();
    EXPECT_FALSE(Badge().ActiveSelf()) << "no advertisement for the free bomb";

    ASSERT_TRUE(host.Press(ButtonAt("Canvas/InGame/Bomb")));
    EXPECT_EQ(TopScreen(), "TutorialSingleBombPopUp");
    EXPECT_FALSE(Bomb().IsShown());
    host.Advance(0.5f);  // the popup's show

    auto* popup = dynamic_cast<ZEPT::TutorialSingleBombPopUp*>(
        ZEPT::UIManager::Instance(host.GetWorld())
            ->getUiBase(ZEPT::UIType::TurorialSingleBombPopUp));
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(host.Press(ButtonAt("Canvas/TutorialSingleBombPopUp/Panel/Back")));
    // Calling the handler directly gets past the pointer, so the popup itself has to ignore the
    // repeat. Otherwise the count would fall from 3 to 1.
    popup->OnBackClick();  // a second tap while it hides
    // The press is two frames old here; the bomb comes 0.1 s after it.
    host.Advance(0.05f);
    EXPECT_EQ(Model().SingleBombCount, 3) << "not yet";
    EXPECT_FALSE(Dealer()->IsHoldSingleBomb());
    EXPECT_EQ(Model().TutorialSingeBomb, 0) << "the lesson is done with its bomb";
    host.Advance(0.05f);
    EXPECT_EQ(Model().TutorialSingeBomb, 1);
    EXPECT_EQ(Model().SingleBombCount, 2);
    // The bomb replaces the dice in hand as a group of its own, with the number 10.
    EXPECT_EQ(Model().CurrenDiceNumGroup, DiceNumGroup{10});
    EXPECT_TRUE(Dealer()->IsHoldSingleBomb());
    EXPECT_EQ(used, std::vector<std::string>{"single_bomb"});
    EXPECT_FALSE(Break().IsShowing()) << "no advertisement involved";

    // A second bomb from the repeated tap would have arrived by now, so the count is read once
    // more.
    host.Advance(1);
    EXPECT_NE(TopScreen(), "TutorialSingleBombPopUp");
    EXPECT_EQ(Model().SingleBombCount, 2) << "one bomb for one lesson";
    EXPECT_FALSE(Bomb().IsShown()) << "a bomb in hand: no second one";
}

TEST_F(SingleBomb, LaterBombsAreEarnedByWatchingTheBreakToItsEnd) {
    // The flag marks the lesson as done. It is set before the game starts, so the button comes up
    // with its advertisement badge.
    Model().TutorialSingeBomb = 1;
    StartWithADie();
    EXPECT_TRUE(Badge().ActiveSelf());
    // A press before the break is ready does nothing, so the test has to wait here first.
    UntilReady();
    EXPECT_EQ(BadgeSprite(), "ready");

    ASSERT_TRUE(host.Press(ButtonAt("Canvas/InGame/Bomb")));
    ASSERT_TRUE(Break().IsShowing());
    EXPECT_EQ(Break().Position(), "single_bomb");
    EXPECT_FALSE(host.Press(ButtonAt("Canvas/InGame/Bomb"))) << "the break covers the game";
    // Stopping half a second short proves that the reward is tied to the end of the break and not
    // to its opening. The wait after it allows one second for the remaining half.
    host.Advance(Break().settings.breakSeconds - 0.5f);
    EXPECT_TRUE(Break().IsShowing());
    EXPECT_EQ(Model().SingleBombCount, 3) << "no reward before the end";

    StepUntil([&] { return !Break().IsShowing(); }, 1);
    EXPECT_EQ(Model().SingleBombCount, 2);
    EXPECT_EQ(Model().CurrenDiceNumGroup, DiceNumGroup{10});
    EXPECT_EQ(used, std::vector<std::string>{"single_bomb"});
    EXPECT_FALSE(Bomb().IsShown());
}

TEST_F(SingleBomb, ABreakClosedEarlyGivesNoBombAndTheBadgeTurnsReadyWithin30sOfTheNextLoad) {
    Model().TutorialSingeBomb = 1;
    StartWithADie();
    EXPECT_EQ(BadgeSprite(), "not ready") << "nothing loaded at the start";
    UntilReady();
    Bomb().OnButtonClick();
    host.Advance(3);
    // Closing after 3 s ends the break without the reward: the count stays at 3, no use is logged
    // and the button stays up for another try.
    ASSERT_TRUE(host.Press(ButtonAt("RewardBreak/Screen/Close")));
    EXPECT_FALSE(Break().IsShowing());
    EXPECT_EQ(Model().SingleBombCount, 3);
    EXPECT_FALSE(Dealer()->IsHoldSingleBomb());
    EXPECT_TRUE(used.empty());
    EXPECT_TRUE(Bomb().IsShown());
    EXPECT_EQ(BadgeSprite(), "not ready") << "the break went; the next one is loading";

    Bomb().OnButtonClick();
    EXPECT_FALSE(Break().IsShowing()) << "a press while not ready does nothing";
    // The wait is split in two so that the time measured next starts at the load and leaves out
    // the loading itself.
    StepUntil([&] { return Break().IsLoaded(); }, 60);
    ASSERT_TRUE(Break().IsLoaded());
    const float waited = StepUntil([&] { return Bomb().IsRewardReady(); }, 60);
    // In the worst case the load comes just after a check, and a full interval passes before the
    // next one. The extra frame covers the step in which the change is noticed.
    EXPECT_LE(waited, BombButton::kRecheckSeconds + kFrame);
    EXPECT_EQ(BadgeSprite(), "ready");
}

TEST_F(SingleBomb, HidingStopsTheReadinessCheck) {
    Model().TutorialSingeBomb = 1;
    StartWithADie();
    ASSERT_FALSE(Bomb().IsRewardReady());
    Bomb().Hide();
    // This is longer than a whole interval, so a check that was still running would have found the
    // loaded break and turned the button ready.
    host.Advance(BombButton::kRecheckSeconds + 10);
    EXPECT_TRUE(Break().IsLoaded());
    EXPECT_FALSE(Bomb().IsRewardReady()) << "nobody asked";
    // The break is already loaded and no time passes before the next line, so readiness can only
    // come from Show itself.
    Bomb().Show();
    EXPECT_TRUE(Bomb().IsRewardReady()) << "showing asks at once";
}

}  // namespace
