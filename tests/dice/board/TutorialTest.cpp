// The scripted first games: the dice tutorial's presets and deals, and the diamond hint.
#include "BoardFixture.h"
#include "dice/supply/TutorialPage.h"

namespace {

TEST_F(BoardFixture, TutorialStartLaysOutItsStepAndEachDropDealsTheNextScriptedGroup) {
    Model().TutorialStep_1_0_16 = 2;
    Game()->TutorialStart();
    DiceNumArray preset{};
    preset[2][2] = 1;
    preset[1][1] = 2;
    preset[2][1] = 1;
    EXPECT_EQ(Numbers(), preset);
    host.Advance(1);
    EXPECT_EQ(Held(), (DiceNumGroup{1, 2}));
    EXPECT_EQ(Holder()->Group()->RotateCount(), 0);
    EXPECT_EQ(Game()->tutorial->ShowStepValue(), 2);
    ArmDeal();
    Drop({{3, 3, 1}});
    host.Advance(1);
    EXPECT_EQ(Model().TutorialStep_1_0_16, 3);
    EXPECT_EQ(Held(), (DiceNumGroup{1, 2})) << "no room count while the tutorial runs";
    EXPECT_EQ(Holder()->Group()->RotateCount(), 1) << "step 3 deals the pair already turned";
}

TEST_F(BoardFixture, OneDiamondOnASettledBoardOpensTheDiamondLessonOnce) {
    StartWith({{0, 0, 6}, {1, 0, 6}});
    ApplicationModel::SetTutorialDiamondStep(0);
    Drop({{2, 0, 6}});
    host.Advance(1);
    ASSERT_EQ(At(2, 0)->DiceNum(), 7);
    EXPECT_EQ(TopScreen(), "TurorialBoomPopUp");
    EXPECT_EQ(Model().TutorialDiamondStep, 3) << "the overlay named no cells for the lesson";
}

TEST_F(BoardFixture, TwoDiamondsEndTheDiamondLessonSilently) {
    StartWith({{4, 4, 7}, {0, 0, 6}, {1, 0, 6}});
    ApplicationModel::SetTutorialDiamondStep(0);
    Drop({{2, 0, 6}});
    host.Advance(1);
    EXPECT_EQ(TopScreen(), "InGame");
    EXPECT_EQ(Model().TutorialDiamondStep, 3);
}

}  // namespace
