// The dice lessons' overlay on the real scene, played through the pointer: the first game's
// steps with their bright cells, the hand and its loops, the diamond hint and the piggy-bank
// hint.
#include <gtest/gtest.h>

#include "core/CubeMaskGroup.h"
#include "core/UiWorldPoint.h"
#include "dice/supply/HolderFixture.h"
#include "dice/supply/TutorialPage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/InGame.h"

namespace {

using engine::Vec2;
using engine::Vec3;

class TutorialPageTest : public HolderFixture {
  protected:
    TutorialPage& Page() { return *Game()->tutorial; }
    Vec2 Cell(int x, int y) { return Page().OverlayPosition(At(x, y)->Pos()); }
    std::vector<Vec2> Cutouts() { return Page().cubeMaskGroup->Shown(); }
    Vec2 HolderSpot() { return Page().OverlayPosition(Home()); }
    bool Ready() { return !Board()->MergingLock() && holder->Group() && holder->CanHold(); }

    // The first game from `step`, its group dealt and settled in the holder.
    void StartLesson(int step) {
        Model().TutorialStep_1_0_16 = step;
        Game()->TutorialStart();
        ASSERT_LT(StepUntil([&] { return Ready(); }, 3), 3);
        host.Advance(0.3f);  // a group dealt turned turns once it has arrived
    }
    // Drags die 0 over cell (x, y), lets go, and waits until a group is held again.
    void Place(int x, int y) {
        DropOn(CellSpot(x, y));
        StepUntil([&] { return Ready(); }, 3);
    }
};

void ExpectPoints(const std::vector<Vec2>& actual, const std::vector<Vec2>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 0.01f) << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 0.01f) << i;
    }
}

TEST_F(TutorialPageTest, EachStepLightsItsCellsAcceptsOnlyThemAndTheTurnStepsOnlyTurn) {
    StartLesson(0);
    EXPECT_TRUE(Page().Shown());
    ExpectPoints(Cutouts(), {Cell(2, 2)});
    EXPECT_TRUE(Page().stepTutorialImage->GetNode().ActiveSelf());
    EXPECT_EQ(Page().stepTutorialImage->sprite, Page().stepSprites[0]);
    EXPECT_FALSE(Page().tapImage->ActiveSelf());
    EXPECT_NEAR(Page().AimPosition().x, Cell(2, 2).x, 0.01f);

    Place(2, 2);
    ASSERT_EQ(Model().TutorialStep_1_0_16, 1);
    ExpectPoints(Cutouts(), {Cell(1, 1), Cell(2, 1)});
    const Vec2 middle = (Cell(1, 1) + Cell(2, 1)) * 0.5f;
    EXPECT_NEAR(Page().AimPosition().x, middle.x, 0.01f);
    EXPECT_NEAR(Page().AimPosition().y, middle.y, 0.01f);
    for (auto [x, y] : {std::pair{2, 1}, {0, 1}, {1, 2}, {3, 3}}) {
        Place(x, y);
        EXPECT_EQ(Model().TutorialStep_1_0_16, 1) << "refused at (" << x << ", " << y << ")";
        EXPECT_EQ(At(x, y)->Status(), CheckPointStatus::None) << x << ", " << y;
    }
    Place(1, 1);
    ASSERT_EQ(Model().TutorialStep_1_0_16, 2);
    EXPECT_EQ(At(1, 1)->DiceNum(), 2);

    // Step 2: no bright cell, the turn card and the pulse at the holder.
    EXPECT_TRUE(Cutouts().empty());
    EXPECT_EQ(Page().stepTutorialImage->sprite, Page().stepSprites[1]);
    ASSERT_TRUE(Page().tapImage->ActiveSelf());
    const Vec2 tapAt = Page().tapImage->GetComponent<engine::RectTransform>()->AnchoredPosition();
    EXPECT_NEAR(tapAt.x, HolderSpot().x, 0.01f);
    EXPECT_NEAR(tapAt.y, HolderSpot().y, 0.01f);
    // A drag towards the lit cells of step 1 leaves the pair in the holder; letting go turns it.
    DragTo(CellSpot(3, 2));
    EXPECT_FALSE(holder->IsMoving());
    Up(CellSpot(3, 2));
    host.Advance(0.3f);
    EXPECT_EQ(holder->Group()->RotateCount(), 1);
    EXPECT_EQ(Model().TutorialStep_1_0_16, 3);
    ExpectPoints(Cutouts(), {Cell(3, 1), Cell(3, 2)});
    EXPECT_FALSE(Page().stepTutorialImage->GetNode().ActiveSelf());
    EXPECT_FALSE(Page().tapImage->ActiveSelf());
}

TEST_F(TutorialPageTest, TheLastStepsEndTheLessonAndHideTheOverlay) {
    StartLesson(5);
    ExpectPoints(Cutouts(), {Cell(2, 1), Cell(2, 2)});
    Place(2, 2);
    EXPECT_FALSE(ApplicationModel::ShouldTutorial());
    EXPECT_FALSE(Page().Shown());
    EXPECT_FALSE(Page().HandShown());
    EXPECT_FALSE(Page().diceHolderCircleEff->ActiveSelf());
    // A diamond hint about to start (its popup first) brings no hand back by itself.
    ApplicationModel::SetTutorialDiamondStep(1);
    host.Advance(1);
    EXPECT_FALSE(Page().HandRunning());
    EXPECT_FALSE(Page().HandShown());
}

enum class Spot { Start, Holder, Aim, Tap };

struct HandCase {
    float t;  // seconds after the step was shown
    Spot at;
    bool press;
};

// The hand's loops, sampled where each part holds still; a sample in round two catches a wrong
// period.
TEST_F(TutorialPageTest, TheHandDragsEveryTwoPointEightSecondsAndTapsEveryTwoPointFiveFive) {
    Begin();
    struct Lesson {
        int step;
        std::vector<HandCase> cases;
    };
    const Lesson lessons[] = {
        {1,
         {{0.25f, Spot::Start, false},
          {1.05f, Spot::Holder, true},
          {2.25f, Spot::Aim, false},
          {3.05f, Spot::Start, false},
          {3.9f, Spot::Holder, true}}},
        {2,
         {{0.25f, Spot::Start, false},
          {0.95f, Spot::Tap, true},
          {1.6f, Spot::Tap, false},
          {2.55f, Spot::Start, false},
          {3.45f, Spot::Tap, true}}},
    };
    for (const Lesson& lesson : lessons) {
        SCOPED_TRACE(lesson.step);
        Model().TutorialStep_1_0_16 = lesson.step;
        Page().ShowStep(lesson.step);
        host.Advance(0.1f);
        EXPECT_FALSE(Page().HandShown()) << "the hand waits 0.2 s";
        float now = 0.1f;
        const Vec2 holderAt = HolderSpot();
        for (const HandCase& c : lesson.cases) {
            host.Advance(c.t - now);
            now = c.t;
            SCOPED_TRACE(c.t);
            ASSERT_TRUE(Page().HandShown());
            const Vec2 expected = c.at == Spot::Start    ? holderAt + Vec2{120, -180}
                                  : c.at == Spot::Holder ? holderAt
                                  : c.at == Spot::Tap    ? holderAt + Vec2{20, 0}
                                                         : Page().AimPosition();
            EXPECT_NEAR(Page().HandPosition().x, expected.x, 0.5f);
            EXPECT_NEAR(Page().HandPosition().y, expected.y, 0.5f);
            EXPECT_EQ(Page().handTrans->GetChild(1)->ActiveSelf(), c.press);
        }
        Page().CloseHandIdle();
    }
}

TEST_F(TutorialPageTest, APressHidesTheHandAndItReturnsHalfASecondAfterTheRelease) {
    StartLesson(1);
    host.Advance(0.3f);
    ASSERT_TRUE(Page().HandShown());
    Down(Home());
    EXPECT_FALSE(Page().HandShown());
    EXPECT_FALSE(Page().HandRunning());
    host.Advance(1);
    EXPECT_FALSE(Page().HandRunning()) << "held: no idle time counts";
    Up(Home());  // a tap: a pair does not turn at step 1
    const float back = StepUntil([&] { return Page().HandRunning(); }, 2);
    EXPECT_NEAR(back, 0.5f, 2 * kFrame);
    EXPECT_EQ(holder->Group()->RotateCount(), 0);
    host.Advance(0.25f);
    EXPECT_TRUE(Page().HandShown());
}

TEST_F(TutorialPageTest, TheDiamondHintLeadsTwoDiamondsOntoItsCellsUntilTheyExplode) {
    StartWith({{0, 0, 6}, {1, 0, 6}, {4, 4, 3}});
    ApplicationModel::SetTutorialDiamondStep(0);
    holder->ResetStatus();
    Model().CurrenDiceNumGroup = {6};
    Drop({{2, 0, 6}});
    host.Advance(1.5f);
    ASSERT_EQ(At(2, 0)->DiceNum(), 7);
    EXPECT_EQ(Model().TutorialDiamondStep, 1);
    ASSERT_EQ(TopScreen(), "TurorialBoomPopUp");
    EXPECT_EQ(Held(), (DiceNumGroup{7}));
    EXPECT_FALSE(Page().Shown()) << "the popup explains first";

    ASSERT_TRUE(
        host.Press(*Find("Canvas/TurorialBoomPopUp/Panel/Back")->GetComponent<engine::Button>()));
    host.Advance(0.5f);
    EXPECT_EQ(TopScreen(), "InGame");
    ASSERT_TRUE(Page().Shown());
    // The diamond, then its free neighbours in neighbour order: above, then left.
    ExpectPoints(Cutouts(), {Cell(2, 0), Cell(2, 1), Cell(1, 0)});
    EXPECT_NEAR(Page().AimPosition().x, Cell(2, 1).x, 0.01f);
    EXPECT_NEAR(Page().AimPosition().y, Cell(2, 1).y, 0.01f);

    StepUntil([&] { return Ready(); });
    Place(3, 3);
    EXPECT_EQ(At(3, 3)->Status(), CheckPointStatus::None) << "only the hint's cells take it";
    Place(2, 1);
    EXPECT_EQ(Model().TutorialDiamondStep, 2);
    EXPECT_EQ(Held(), (DiceNumGroup{7}));
    EXPECT_NEAR(Page().AimPosition().x, Cell(1, 0).x, 0.01f) << "the hand moves on";
    Place(1, 0);
    StepUntil([&] { return Model().TutorialDiamondStep == 3 && Ready(); }, 5);
    EXPECT_EQ(Model().TutorialDiamondStep, 3);
    EXPECT_EQ(At(2, 0)->Status(), CheckPointStatus::None) << "the diamonds exploded";
    EXPECT_FALSE(Page().Shown());
    EXPECT_FALSE(Page().HandShown());
}

TEST_F(TutorialPageTest, ThePiggyBankHintComesOnceTheDiamondHintIsOverAndLeadsToTheOffer) {
    Model().CurrentScore = 500;
    auto& inGame = *Page().ingame;
    Begin();
    // The start ends a diamond hint on a board without diamonds, so the state is set afterwards.
    Model().TutorialPighengheng = 0;
    ApplicationModel::SetTutorialDiamondStep(2);
    inGame.OnEnter();
    Page().CheckPig();
    EXPECT_FALSE(Page().TutorialPigShowed) << "not during the diamond hint";
    EXPECT_TRUE(host.Logs().Contains("CheckPig : True step 2"));

    // Full when the screen is entered after the diamond hint: the hint points at the pig.
    ApplicationModel::SetTutorialDiamondStep(3);
    inGame.OnEnter();
    ASSERT_TRUE(Page().TutorialPigShowed);
    EXPECT_TRUE(Page().Shown());
    const Vec2 pig = Page().OverlayPosition(
        UiWorldPoint(*inGame.pigBtnGo, holder->mainCamera->GetComponent<engine::Camera>(), 0));
    const Vec2 circle =
        Page().circleImage->GetComponent<engine::RectTransform>()->AnchoredPosition();
    EXPECT_NEAR(circle.x, pig.x, 0.5f);
    EXPECT_NEAR(circle.y, pig.y, 0.5f);
    Give({1, 2});
    Down(Home());
    EXPECT_FALSE(holder->IsDragging()) << "the holder waits for the hint";
    Up(Home());
    // Leaving the game takes the hint down; coming back to the full pig brings it up again.
    Game()->GamePause();
    host.Advance(0.2f);
    EXPECT_FALSE(Page().TutorialPigShowed);
    Game()->GameStart();
    host.Advance(0.2f);
    ASSERT_TRUE(Page().TutorialPigShowed);

    ASSERT_TRUE(
        host.Press(*Find("Canvas/InGame/Tutorial/PigButton")->GetComponent<engine::Button>()));
    host.Advance(0.5f);
    EXPECT_FALSE(Page().TutorialPigShowed);
    EXPECT_FALSE(Page().Shown());
    EXPECT_EQ(TopScreen(), "ExtraDicePopUp");

    // The offer marks the hint as seen; a full pig later brings no hint.
    EXPECT_EQ(Model().TutorialPighengheng, 1);
    ZEPT::UIManager::Instance(host.GetWorld())->PopUI();
    inGame.OnEnter();
    EXPECT_TRUE(inGame.IsPigShowed());
    EXPECT_FALSE(Page().TutorialPigShowed);
}

TEST_F(TutorialPageTest, APigThatFillsUpDuringPlayPointsTheHintAtItOnceItHasLanded) {
    Model().TutorialPighengheng = 0;
    Model().CurrentScore = 300;
    Begin();
    auto& inGame = *Page().ingame;
    Model().CurrentScore = 420;
    Board()->numberCounterChannelSO->RaiseEvent(420);
    host.Advance(0.3f);
    EXPECT_FALSE(Page().TutorialPigShowed) << "the full pig is still flying to its button";
    StepUntil([&] { return Page().TutorialPigShowed; }, 2);
    EXPECT_TRUE(Page().TutorialPigShowed);
    EXPECT_TRUE(inGame.pigBtnGo->ActiveSelf());
}

}  // namespace
