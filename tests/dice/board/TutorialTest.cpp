// The scripted first games: the dice tutorial's presets and deals, and the diamond hint.
#include "BoardFixture.h"
#include "core/CubeMaskGroup.h"
#include "dice/supply/TutorialPage.h"

namespace {

// TutorialStart works from the step already in the model, so step 2 has to be set first. The board
// is compared at once, the held group after a second has passed.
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
    // (3,3) meets the preset 1 at (2,2) at a corner and not along a side, so this 1 joins no
    // group; the drop just moves the script from step 2 to 3.
    Drop({{3, 3, 1}});
    host.Advance(1);
    EXPECT_EQ(Model().TutorialStep_1_0_16, 3);
    EXPECT_EQ(Held(), (DiceNumGroup{1, 2})) << "no room count while the tutorial runs";
    EXPECT_EQ(Holder()->Group()->RotateCount(), 1) << "step 3 deals the pair already turned";
}

// The 6 dropped on (2,0) completes a row of three, which merges into a 7 on the cell of the drop.
// That takes the lesson from step 0 to 1 and locks merging; a second later the pop-up opens and a
// lone 7 is dealt.
TEST_F(BoardFixture, OneDiamondOnASettledBoardStartsTheDiamondLesson) {
    StartWith({{0, 0, 6}, {1, 0, 6}});
    ApplicationModel::SetTutorialDiamondStep(0);
    Drop({{2, 0, 6}});
    host.Advance(0.5f);
    ASSERT_EQ(At(2, 0)->DiceNum(), 7);
    EXPECT_EQ(Model().TutorialDiamondStep, 1);
    EXPECT_TRUE(Board()->MergingLock()) << "a second's pause before the lesson";
    host.Advance(1);
    EXPECT_EQ(TopScreen(), "TurorialBoomPopUp");
    EXPECT_EQ(Held(), (DiceNumGroup{7}));
}

// A game resumed in the middle of the diamond hint: the hint goes on only while its diamond can
// still make a group of three.
class ResumedDiamondHint : public BoardFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(ResumedDiamondHint, GoesOnOnlyWhenItsDiamondHasRoom) {
    const bool room = GetParam();
    DiceNumArray board{};
    board[0][0] = 7;
    board[0][1] = 3;
    // The corner (0,0) has two neighbours, and (0,1) already holds a 3. With (1,0) free the group
    // can run on through (1,0) to a third cell; a 4 there shuts the diamond in.
    if (!room) board[1][0] = 4;
    Model().CurrenDiceNumArray = board;
    ApplicationModel::SetTutorialDiamondStep(1);
    Game()->GameStart();
    host.Advance(0.5f);
    // Step 1 means the hint is still running, 3 that it is over; without room the resumed game
    // goes straight to 3.
    EXPECT_EQ(Model().TutorialDiamondStep, room ? 1 : 3);
    EXPECT_EQ(Game()->tutorial->Shown(), room);
    if (room) {
        EXPECT_EQ(Held(), (DiceNumGroup{7}));
        EXPECT_EQ(Game()->tutorial->cubeMaskGroup->Shown().size(), 3u);
    } else {
        EXPECT_NE(Held(), (DiceNumGroup{7})) << "an ordinary deal";
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, ResumedDiamondHint, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Room" : "NoRoom"; });

// The diamonds are named apart from the board, so a case can hand over a cell that holds something
// other than a 7. An empty group stands for a result without a value.
struct GroupCase {
    const char* name;
    std::vector<Cell> board;                    // laid out first; 7 marks a diamond
    std::vector<std::pair<int, int>> diamonds;  // handed over, in this order
    std::vector<std::pair<int, int>> group;     // empty: none
};

// Free neighbours are tried with y + 1 first, then y - 1, then a change of x: from (2,2) the picks
// are (2,3) and (2,1). The expected cells depend on that order.
TEST_F(BoardFixture, TheDiamondHintPicksThreeCellsForOneTwoOrThreeDiamonds) {
    const std::vector<GroupCase> cases = {
        {"one: it and its first two free neighbours",
         {{2, 2, 7}},
         {{2, 2}},
         {{2, 2}, {2, 3}, {2, 1}}},
        {"one with a single free neighbour: that one's first free neighbour",
         {{0, 0, 7}, {0, 1, 3}},
         {{0, 0}},
         {{0, 0}, {1, 0}, {1, 1}}},
        {"one with no free neighbour", {{0, 0, 7}, {0, 1, 3}, {1, 0, 4}}, {{0, 0}}, {}},
        {"one whose only neighbour is shut in",
         {{0, 0, 7}, {0, 1, 3}, {1, 1, 4}, {2, 0, 5}},
         {{0, 0}},
         {}},
        {"two neighbours: the first one's free neighbour",
         {{2, 2, 7}, {2, 3, 7}},
         {{2, 2}, {2, 3}},
         {{2, 2}, {2, 3}, {2, 1}}},
        {"two neighbours, the first shut in: the second one's",
         {{0, 0, 7}, {1, 0, 7}, {0, 1, 3}},
         {{0, 0}, {1, 0}},
         {{0, 0}, {1, 0}, {1, 1}}},
        {"two apart: the free cell next to both",
         {{1, 1, 7}, {3, 1, 7}},
         {{1, 1}, {3, 1}},
         {{1, 1}, {3, 1}, {2, 1}}},
        {"two apart with no cell between", {{0, 0, 7}, {4, 4, 7}}, {{0, 0}, {4, 4}}, {}},
        {"three diamonds",
         {{0, 0, 7}, {4, 4, 7}, {2, 2, 7}},
         {{0, 0}, {4, 4}, {2, 2}},
         {{0, 0}, {4, 4}, {2, 2}}},
        {"three, one of them no diamond",
         {{0, 0, 7}, {4, 4, 7}, {2, 2, 6}},
         {{0, 0}, {4, 4}, {2, 2}},
         {}},
        {"four",
         {{0, 0, 7}, {4, 4, 7}, {2, 2, 7}, {0, 4, 7}},
         {{0, 0}, {4, 4}, {2, 2}, {0, 4}},
         {}},
        {"none", {}, {}, {}},
    };
    StartWith({});
    TutorialPage& page = *Game()->tutorial;
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one started board, so every cell is emptied before the next layout goes
        // on.
        for (int x = 0; x < 5; ++x)
            for (int y = 0; y < 5; ++y) At(x, y)->Reset();
        for (const Cell& cell : c.board) At(cell.x, cell.y)->SetDice(cell.n);
        std::vector<CheckPoint*> diamonds;
        for (auto [x, y] : c.diamonds) diamonds.push_back(At(x, y));
        page.SetDiamondPointGroup(diamonds);
        const auto group = page.GetDiamondPointGroup();
        ASSERT_EQ(group.has_value(), !c.group.empty());
        if (!group) continue;
        std::vector<std::pair<int, int>> cells;
        // Cells are compared in order: the diamonds as they were handed over, then the free cells
        // that fill the group up to three.
        for (const CheckPoint* p : *group) cells.emplace_back(p->X(), p->Y());
        EXPECT_EQ(cells, c.group);
    }
}

// The 7 waiting at (4,4) and the one merged at (2,0) make two diamonds, so the step jumps from 0
// to 3 and the game screen stays on top.
TEST_F(BoardFixture, TwoDiamondsEndTheDiamondLessonSilently) {
    StartWith({{4, 4, 7}, {0, 0, 6}, {1, 0, 6}});
    ApplicationModel::SetTutorialDiamondStep(0);
    Drop({{2, 0, 6}});
    host.Advance(1);
    EXPECT_EQ(TopScreen(), "InGame");
    EXPECT_EQ(Model().TutorialDiamondStep, 3);
}

}  // namespace
