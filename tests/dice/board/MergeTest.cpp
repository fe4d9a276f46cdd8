// Drops resolved at the fixed frame step: groups, chains, scores, and the room count.
#include "BoardFixture.h"
#include "jigsaw/content/JigsawDiceInGameData.h"
#include "jigsaw/content/JigsawPieceCalculator.h"

namespace {

struct ScoreCase {
    const char* name;
    std::vector<Cell> board;
    std::vector<Cell> drop;
    int points;
    Cell result;  // the die left where the last merge happened (n 0: that cell is empty)
    int maxNum;
};

class ScoreTable : public BoardFixture, public ::testing::WithParamInterface<ScoreCase> {};

// Size times number is summed over the merges and multiplied by the factorial of their count.
// ChainOfThree merges three ones, three twos and three threes: (3 + 6 + 9) * 3! = 108.
// OnesThenTwos gives (3 + 6) * 2! = 18.
TEST_P(ScoreTable, DropScoresGroupSizeTimesNumberTimesFactorialOfMerges) {
    const ScoreCase& c = GetParam();
    StartWith(c.board);
    // Starting from 100 shows that the points are added to the score and that the event carries
    // the new total, not the gain.
    Model().CurrentScore = 100;
    Drop(c.drop);
    host.Advance(3);
    EXPECT_EQ(Model().CurrentScore, 100 + c.points);
    if (c.points > 0)
        EXPECT_EQ(scoreEvents, std::vector<int>{100 + c.points}) << "the total, raised once";
    else
        EXPECT_TRUE(scoreEvents.empty());
    EXPECT_EQ(Numbers()[c.result.x][c.result.y], c.result.n);
    EXPECT_EQ(Model().CurrentMaxDicNum, c.maxNum);
    EXPECT_FALSE(Board()->MergingLock());
    // A whole chain counts as the one step of its drop.
    EXPECT_EQ(Model().GameStep, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Drops, ScoreTable,
    ::testing::Values(
        ScoreCase{"ThreeOnes", {{0, 0, 1}, {1, 0, 1}}, {{2, 0, 1}}, 3, {2, 0, 2}, 2},
        ScoreCase{"FourThrees", {{0, 0, 3}, {1, 0, 3}, {0, 1, 3}}, {{1, 1, 3}}, 12, {1, 1, 4}, 4},
        ScoreCase{"OnesThenTwos",
                  {{0, 0, 1}, {1, 0, 1}, {2, 1, 2}, {3, 0, 2}},
                  {{2, 0, 1}},
                  18,
                  {2, 0, 3},
                  3},
        ScoreCase{"ChainOfThree",
                  {{0, 0, 1}, {1, 0, 1}, {2, 1, 2}, {2, 2, 2}, {3, 0, 3}, {4, 0, 3}},
                  {{2, 0, 1}},
                  108,
                  {2, 0, 4},
                  4},
        ScoreCase{"NoGroup", {{0, 0, 1}}, {{1, 0, 1}}, 0, {1, 0, 1}, 2},
        ScoreCase{"SixesMakeADiamond", {{0, 0, 6}, {1, 0, 6}}, {{2, 0, 6}}, 18, {2, 0, 7}, 7}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoardFixture, ChainedMergesLeaveOnlyTheLastDieAndFlyTheCopiesBackToThePool) {
    StartWith({{0, 0, 1}, {1, 0, 1}, {2, 1, 2}, {2, 2, 2}, {3, 0, 3}, {4, 0, 3}});
    const int idle = Game()->_dicePoolSO->IdleCount();
    Drop({{2, 0, 1}});
    // Every cell the chain emptied is free while its copies still fly.
    StepUntil([&] { return Board()->MergingLock(); });
    // The lock is still open right after the drop, so the test waits for it to close first;
    // waiting for it to open alone would return before the merge.
    StepUntil([&] { return !Board()->MergingLock(); });
    EXPECT_EQ(Occupied(), 1);
    host.Advance(3);
    DiceNumArray expected{};
    expected[2][0] = 4;
    EXPECT_EQ(Numbers(), expected);
    // The dropped die came from the pool too; of the seven only the merged 4 stays out, and
    // every copy went back.
    EXPECT_EQ(Game()->_dicePoolSO->IdleCount(), idle + 5);
}

// The lead die at (0, 0), its partner at (0, 1) and the 2 at (1, 0) form one group worth 3 * 2 =
// 6. The partner's cell is still queued for its own search but is empty by then, so it must be
// dropped from the queue.
TEST_F(BoardFixture, DoubleOfTwosMergesOnTheLeadCellAndDropsTheSwallowedSecondCell) {
    StartWith({{1, 0, 2}});
    Drop({{0, 0, 2}, {0, 1, 2}});
    host.Advance(2);
    DiceNumArray expected{};
    expected[0][0] = 3;
    EXPECT_EQ(Numbers(), expected);
    EXPECT_TRUE(host.Logs().Contains("checkPoints 0 [0,1] Status None not Status Dice, Remove it"));
    EXPECT_EQ(Model().CurrentScore, 6);
}

// The ones at (3, 2), (4, 2) and (4, 1) merge into a 2 at (3, 2). That 2 touches the lead die,
// which makes a group of four twos that ends as a 3 at (2, 2).
TEST_F(BoardFixture, DoubleOfTwoAndOneMergesTheOneFirstThenTheTwosWithTheNewTwo) {
    StartWith({{2, 3, 2}, {2, 4, 2}, {4, 2, 1}, {4, 1, 1}});
    Drop({{2, 2, 2}, {3, 2, 1}});
    host.Advance(3);
    DiceNumArray expected{};
    expected[2][2] = 3;
    EXPECT_EQ(Numbers(), expected);
    EXPECT_EQ(Model().CurrentScore, (3 * 1 + 4 * 2) * 2);
}

TEST_F(BoardFixture, TheFirstMergeMovesOnlyAfterItsDelay) {
    StartWith({{0, 0, 1}, {1, 0, 1}});
    Drop({{2, 0, 1}});
    StepUntil([&] { return Board()->MergingLock(); });
    Dice* outer = At(1, 0)->GetDice();
    ASSERT_EQ(At(1, 0)->Status(), CheckPointStatus::None) << "emptied at the first search";
    EXPECT_EQ(outer, nullptr);
    // The lock is held for about 0.18 s. The tolerance of two and a half frames allows for the
    // frame steps at which both ends are noticed.
    const float settle = StepUntil([&] { return !Board()->MergingLock(); });
    EXPECT_NEAR(settle, 0.18f, 2.5f * kFrame);
    EXPECT_EQ(At(2, 0)->DiceNum(), 2);
}

// The 2 at (4, 4) merges with those at (4, 3) and (3, 4). Counted before the merge the board would
// have no room and the game would end; counted after its cells are freed, there is room for a
// single die.
TEST_F(BoardFixture, RoomIsCountedAtTheFirstSearchSoAFullBoardThatMergesGoesOn) {
    StartWith(FullBoard({{4, 4, 0}, {4, 3, 2}}));
    ArmDeal();
    Drop({{4, 4, 2}});
    host.Advance(2);
    EXPECT_EQ(DealtRoom(), 1) << "two freed cells, not neighbours";
    EXPECT_FALSE(Game()->IsGameFinish());
    EXPECT_EQ(Game()->GameState(), DiceGameState::Ingame);
}

TEST_F(BoardFixture, ADoubleFitsAgainWhenTwoFreeCellsTouch) {
    StartWith({{0, 0, 1}, {1, 0, 1}});
    ArmDeal();
    Drop({{2, 0, 1}});
    host.Advance(1);
    EXPECT_EQ(DealtRoom(), 2);
}

// A merge needs at least three equal dice, so a double that touches nothing else stays as it is.
TEST_F(BoardFixture, APairOfEqualDiceNeverMerges) {
    StartWith({});
    Drop({{0, 0, 3}, {1, 0, 3}});
    host.Advance(1);
    EXPECT_EQ(At(0, 0)->DiceNum(), 3);
    EXPECT_EQ(At(1, 0)->DiceNum(), 3);
    EXPECT_EQ(At(0, 0)->Status(), CheckPointStatus::Dice);
    EXPECT_NE(At(0, 0)->AOSprite(), nullptr) << "shadow shown once the die rests";
}

}  // namespace

namespace {

TEST_F(BoardFixture, PiecesOfMergedDiceAreCollectedAndTheSettledBoardRecordsTheRest) {
    StartWith({{0, 0, 1}, {1, 0, 1}, {4, 4, 5}});
    At(0, 0)->TrySetPiece();
    At(4, 4)->TrySetPiece();
    Drop({{2, 0, 1}});
    host.Advance(2);
    EXPECT_EQ(ZEPT::JigsawPieceCalculator::GetPieceIngame(), 1);
    // A mark is stored as one index with five cells to a column: 4 * 5 + 4 = 24. The merged die's
    // mark is gone from the list and counted as a piece instead.
    EXPECT_EQ(JigsawDiceInGameData::GetMarkLst(), std::vector<int>{4 * 5 + 4});
}

}  // namespace
