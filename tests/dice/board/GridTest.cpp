// The grid, its searches and snapshots, and the dice supply, on the real scene's board.
#include "BoardFixture.h"

namespace {

using Status = CheckPointStatus;
using engine::Vec3;

TEST_F(BoardFixture, CellsDrawLowerRowsAndTheCentreColumnInFrontAndKnowTheirNeighbours) {
    // The rows are listed from y = 0 up. Each value is 30 * (4 - y) + 10 * (3 - |x - 2|): cell (2,
    // 0) gets 120 + 30 = 150 and cell (0, 4) gets 0 + 10 = 10.
    const int orders[5][5] = {{130, 140, 150, 140, 130},
                              {100, 110, 120, 110, 100},
                              {70, 80, 90, 80, 70},
                              {40, 50, 60, 50, 40},
                              {10, 20, 30, 20, 10}};
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(At(x, y)->SortingOrder(), orders[y][x]);
    // Above, below, left, right; only those on the board.
    const auto& inner = At(2, 2)->RangeLst;
    ASSERT_EQ(inner.size(), 4u);
    EXPECT_EQ(inner[0], At(2, 3));
    EXPECT_EQ(inner[1], At(2, 1));
    EXPECT_EQ(inner[2], At(1, 2));
    EXPECT_EQ(inner[3], At(3, 2));
    // A corner has two neighbours and an edge cell three; the list is shortened rather than filled
    // up with null entries.
    EXPECT_EQ(At(0, 0)->RangeLst.size(), 2u);
    EXPECT_EQ(At(4, 2)->RangeLst.size(), 3u);
    // Off the board, At returns null while GetPosition returns the zero vector, so a caller cannot
    // tell that vector from a real position at the origin.
    EXPECT_EQ(At(0, 5), nullptr);
    EXPECT_EQ(Board()->GetPosition(-1, 0), Vec3{});
}

struct Probe {
    const char* name;
    Vec3 offset;  // from cell (2, 2)'s centre plus the die bias
    bool found;
};

class DropProbe : public BoardFixture, public ::testing::WithParamInterface<Probe> {};

// An offset d on either axis is accepted when -0.81 < d <= 0.81. The half-open range keeps one of
// two opposite edges out, as the four edge cases show.
TEST_P(DropProbe, RangeIncludesItsLowerEdgeOnly) {
    StartWith({});
    // The search takes the position of a die, which sits DiceBias away from the cell's centre, so
    // the bias is added before the offset.
    const Vec3 centre = At(2, 2)->Pos() + CheckerBoardManager::DiceBias;
    CheckPoint* found = Board()->GetCanDropPoint(centre + GetParam().offset);
    // Only a hit on (2, 2) matters here: a miss may come back as null or as another cell.
    EXPECT_EQ(found == At(2, 2), GetParam().found);
}

INSTANTIATE_TEST_SUITE_P(Edges, DropProbe,
                         ::testing::Values(Probe{"Centre", {0, 0, 0}, true},
                                           Probe{"RightEdge", {0.81f, 0, 0}, true},
                                           Probe{"LeftEdge", {-0.81f, 0, 0}, false},
                                           Probe{"TopEdge", {0, 0.81f, 0}, true},
                                           Probe{"BottomEdge", {0, -0.81f, 0}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A die needs a free cell, while a bomb looks for a taken one, so the same point gives null in one
// search and the cell in the other.
TEST_F(BoardFixture, DropSearchSkipsTakenCellsAndPointsOffTheBoard) {
    StartWith({{1, 1, 3}});
    const Vec3 bias = CheckerBoardManager::DiceBias;
    EXPECT_EQ(Board()->GetCanDropPoint(At(1, 1)->Pos() + bias), nullptr);
    EXPECT_EQ(Board()->GetNearBombPoint(At(1, 1)->Pos() + bias), At(1, 1));
    EXPECT_EQ(Board()->GetCanDropPoint({Board()->XMax() + 0.01f, At(4, 0)->Pos().y, 0}), nullptr);
    EXPECT_EQ(Board()->GetCanDropPoint({Board()->XMax(), At(4, 0)->Pos().y + bias.y, 0}), nullptr)
        << "on the board, but no cell's range reaches it";
}

// The tutorial step overrides the usual rule that a cell must be free: step 5 allows (2, 2)
// although a die lies there, step 2 refuses it, and step 1 allows (1, 1).
TEST_F(BoardFixture, TutorialStepsAllowOnlyTheirCell) {
    StartWith({{2, 2, 1}});
    const Vec3 bias = CheckerBoardManager::DiceBias;
    Model().TutorialStep_1_0_16 = 5;
    EXPECT_EQ(Board()->GetCanDropPoint(At(2, 2)->Pos() + bias), At(2, 2)) << "even if taken";
    EXPECT_EQ(Board()->GetCanDropPoint(At(0, 0)->Pos() + bias), nullptr);
    Model().TutorialStep_1_0_16 = 2;
    EXPECT_EQ(Board()->GetCanDropPoint(At(2, 2)->Pos() + bias), nullptr);
    Model().TutorialStep_1_0_16 = 1;
    EXPECT_EQ(Board()->GetCanDropPoint(At(1, 1)->Pos() + bias), At(1, 1));
}

TEST_F(BoardFixture, RoomCountAndFreeListDisagreeOnlyAboutSelectedCells) {
    StartWith({});
    // The result is how many dice the next group may have: 2 while two free cells touch, 1 when
    // the free cells are isolated, 0 when none is left.
    EXPECT_EQ(Board()->GetCanPointNum(), 2);
    // Every free cell isolated.
    std::vector<Cell> checker;
    // Cells with an even x + y make a checkerboard of 13 dice and 12 free cells, no two of them
    // side by side.
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 5; ++y)
            if ((x + y) % 2 == 0) checker.push_back({x, y, 1 + x % 2});
    for (const Cell& c : checker) At(c.x, c.y)->SetDice(c.n);
    EXPECT_EQ(Board()->GetCanPointNum(), 1);
    // Selecting the 12 free cells takes them out of the room count, which drops to 0, but the
    // refreshed free list still holds them. The two must not be used in place of each other.
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 5; ++y)
            if ((x + y) % 2 == 1) At(x, y)->NoneToSelect();
    EXPECT_EQ(Board()->GetCanPointNum(), 0);
    Board()->freshNoDiceCheckPointLst();
    EXPECT_EQ(Board()->NoDiceCheckPointLst().size(), 12u);
    EXPECT_FALSE(Board()->IsCheckBoardEmpty());
}

// Marked cells are left out. With both dice marked the snapshot is nullopt and not an array of
// zeros, so callers can tell that there is nothing to save.
TEST_F(BoardFixture, SnapshotHoldsRestingDiceOnlyAndIsNothingWithoutThem) {
    StartWith({{0, 0, 4}, {3, 1, 9}});
    DiceNumArray expected{};
    expected[0][0] = 4;
    expected[3][1] = 9;
    EXPECT_EQ(Board()->GetDiceNumArray(), expected);
    At(0, 0)->SetStatus(Status::Mark);
    At(3, 1)->SetStatus(Status::Mark);
    EXPECT_EQ(Board()->GetDiceNumArray(), std::nullopt);
}

// A full board would leave the player no move, so the start drops it and begins with an empty one.
TEST_F(BoardFixture, ASavedBoardWithoutAFreeCellIsDiscarded) {
    DiceNumArray full{};
    for (auto& column : full) column.fill(1);
    Model().CurrenDiceNumArray = full;
    Game()->GameStart();
    EXPECT_EQ(Occupied(), 0);
    EXPECT_TRUE(Board()->IsCheckBoardEmpty());
}

TEST_F(BoardFixture, DiceComeFromThePoolOrAreMadeNewByNumber) {
    Dice* die = Game()->GetDice(3);
    const auto face = die->diceRenderer->sprite;
    die->SetDiceType(3);
    EXPECT_EQ(die->diceRenderer->sprite, face) << "the same number keeps its face";
    EXPECT_EQ(die->diceMaterial, Game()->GetDiceMaterial(3));
    Game()->DestoryDice(die);
    // The pool hands back the die just returned and gives it the new number, so a caller must not
    // keep a pointer to a die it has given back.
    EXPECT_EQ(Game()->GetDice(5), die) << "last in, first out";
    EXPECT_NE(dynamic_cast<RocketDice*>(Game()->GetDice(9)), nullptr);
    EXPECT_NE(dynamic_cast<SingleBombDice*>(Game()->GetDice(10)), nullptr);
    // Numbers outside the known range, here 11 and 0, yield null instead of a default material.
    EXPECT_EQ(Game()->GetDiceMaterial(11), nullptr);
    EXPECT_EQ(Game()->GetDiceMaterial(0), nullptr);
}

TEST_F(BoardFixture, FlyOutSendsDiceInOrderWithRisingSortingOrders) {
    StartWith({});
    Dice* a = Game()->GetDice(2, &Board()->GetNode(), At(0, 0)->Pos(), 0);
    Dice* b = Game()->GetDice(8, &Board()->GetNode(), At(1, 0)->Pos(), 0);
    bool called = false;
    Board()->flyOutDice({a, b}, 0.2f, 0, [&] { called = true; });
    EXPECT_TRUE(called) << "with no delay the callback runs at once";
    // The first die starts after 0.135 s and the second 0.2 s later. A die gets its raised sorting
    // order when it starts, 200 and then 210, so later dice draw in front.
    host.Advance(0.135f + kFrame);
    EXPECT_EQ(a->SortingOrder(), 200);
    EXPECT_EQ(b->SortingOrder(), 0) << "the second waits its turn";
    host.Advance(0.2f);
    EXPECT_EQ(b->SortingOrder(), 210);
    // The rocket is destroyed when its flight ends, so the raw pointer would dangle; the weak
    // handle can be asked safely.
    engine::Weak<Dice> rocket(b);
    host.Advance(2);
    EXPECT_FALSE(rocket) << "a flown-out rocket is destroyed, not pooled";
    EXPECT_FALSE(a->GetNode().ActiveSelf()) << "an ordinary die waits hidden in the pool";
}

TEST_F(BoardFixture, TutorialDealsTurnedAndFinishingGroups) {
    Game()->GameStart();
    host.Advance(0.2f);
    Game()->ShowTutorialDice(3);
    host.Advance(1);
    EXPECT_EQ(Held(), (DiceNumGroup{1, 2}));
    EXPECT_EQ(Holder()->Group()->RotateCount(), 1) << "turned once by itself";
    // Step 6 goes back to an ordinary deal, which sees room for two dice on the empty board.
    Model().TutorialStep_1_0_16 = 6;
    ArmDeal();
    Game()->ShowTutorialDice(6);
    host.Advance(0.2f);
    EXPECT_EQ(DealtRoom(), 2);
}

}  // namespace
