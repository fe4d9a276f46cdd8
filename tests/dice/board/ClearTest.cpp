// Rockets, diamond explosions and the bomb, at the fixed frame step.
#include "BoardFixture.h"
#include "engine/ui/Image.h"

namespace {

using Status = CheckPointStatus;

// One rocket drop: number 8 clears the row with its y, number 9 the column with its x.
struct RocketCase {
    const char* name;
    Cell rocket;
    std::vector<Cell> board;
    // Each die in the line counts its number plus 9: the row with 1 and 3 gives 10 + 12 = 22, the
    // column with 2 and 6 gives 11 + 15 = 26.
    int points;
    std::vector<Cell> kept;  // dice that are not in the rocket's line
};

class RocketClear : public BoardFixture, public ::testing::WithParamInterface<RocketCase> {};

TEST_P(RocketClear, ClearsItsLineAtOnceScoresNumberPlusNineAndUnlocksAtLaunch) {
    const RocketCase& c = GetParam();
    StartWith(c.board);
    Drop({c.rocket});
    // The lock closes when the line is cleared, so the checks below see the board at that moment
    // and not after the flight.
    StepUntil([&] { return Board()->MergingLock(); });
    // The line's cells are free from the landing on; the dice are still there, flying off.
    for (const Cell& d : c.board) {
        const bool inLine = c.rocket.n == 8 ? d.y == c.rocket.y : d.x == c.rocket.x;
        // One comparison covers both directions: a die in the line must have freed its cell, and a
        // die outside it must not.
        EXPECT_EQ(At(d.x, d.y)->Status() == Status::None, inLine) << d.x << "," << d.y;
    }
    EXPECT_EQ(Model().CurrentScore, c.points) << "added when the line clears";
    const float unlock = StepUntil([&] { return !Board()->MergingLock(); });
    // The margin of 2.5 frames is about 0.04 s, since the lock can only be seen to open at a
    // frame's end.
    EXPECT_NEAR(unlock, 0.25f, 2.5f * kFrame) << "0.15 s wait, then 0.1 s to the launch";
    EXPECT_EQ(At(c.rocket.x, c.rocket.y)->Status(), Status::None);
    host.Advance(5.5f);
    EXPECT_EQ(Occupied(), static_cast<int>(c.kept.size()));
    for (const Cell& k : c.kept) EXPECT_EQ(At(k.x, k.y)->DiceNum(), k.n);
    // A rocket that hits nothing raises no score event at all, rather than one carrying 0.
    EXPECT_EQ(scoreEvents.empty(), c.points == 0);
}

INSTANTIATE_TEST_SUITE_P(
    Rockets, RocketClear,
    ::testing::Values(
        RocketCase{"RowOfTwo", {2, 0, 8}, {{0, 0, 1}, {4, 0, 3}, {2, 1, 5}}, 22, {{2, 1, 5}}},
        RocketCase{"Column", {1, 2, 9}, {{1, 0, 2}, {1, 4, 6}, {0, 2, 4}}, 26, {{0, 2, 4}}},
        RocketCase{"EmptyRow", {3, 3, 8}, {{0, 0, 2}}, 0, {{0, 0, 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Centred on (0, 0), the 3 by 3 square has only (1, 0), (0, 1) and (1, 1) as neighbours on the
// board. The dice on (2, 0), (0, 2) and (3, 3) lie outside it and must stay.
TEST_F(BoardFixture, DiamondsOnACornerExplodeOverTheThreeCellsOnTheBoard) {
    StartWith({{1, 0, 7}, {0, 1, 7}, {1, 1, 3}, {2, 0, 5}, {0, 2, 4}, {3, 3, 2}});
    Drop({{0, 0, 7}});
    StepUntil([&] { return Board()->MergingLock(); });
    // The diamonds' cells are free at once; the inner die keeps its cell until the spread.
    EXPECT_EQ(At(1, 0)->Status(), Status::None);
    EXPECT_EQ(At(0, 1)->Status(), Status::None);
    EXPECT_EQ(At(1, 1)->Status(), Status::Dice);
    // The three diamonds count 7 each and the inner die its number: 21 + 3 = 24, already added
    // while the lock is closed.
    EXPECT_EQ(Model().CurrentScore, 3 * 7 + 3);
    EXPECT_EQ(Model().BoomRecord, 1);
    StepUntil([&] { return !Board()->MergingLock(); });
    EXPECT_EQ(At(1, 1)->Status(), Status::None);
    EXPECT_FALSE(Board()->boomBgImage->GetNode().ActiveSelf()) << "backdrop hidden at the end";
    host.Advance(1);
    DiceNumArray expected{};
    expected[2][0] = 5;
    expected[0][2] = 4;
    expected[3][3] = 2;
    EXPECT_EQ(Numbers(), expected) << "cells outside the square only feel the shock wave";
    // The position must match exactly, so the shove of the wave may leave no offset on a die that
    // stays.
    EXPECT_EQ(At(3, 3)->GetDice()->GetNode().LocalPosition(),
              At(3, 3)->LocalPos() + CheckerBoardManager::DiceBias)
        << "the shock wave brings every die back";
}

TEST_F(BoardFixture, PendingCellsOfADropAreDiscardedAfterAnExplosion) {
    // The 6 makes a diamond on (1, 1) that joins the dropped diamond on (2, 1) and (3, 1):
    // the explosion centres on (2, 1) while (1, 1) still waits in the pending list.
    StartWith({{1, 2, 6}, {1, 3, 6}, {3, 1, 7}, {3, 2, 1}, {4, 4, 5}});
    // The 6 completes three in column 1, which merge into a 7 on (1, 1); with the 7s on (2, 1) and
    // (3, 1) that makes three diamonds in a row.
    Drop({{1, 1, 6}, {2, 1, 7}});
    StepUntil([&] { return Board()->MergingLock(); });
    StepUntil([&] { return !Board()->MergingLock(); });
    EXPECT_TRUE(Board()->MergeCheckPointLst().empty());
    EXPECT_FALSE(host.Logs().Contains("[1,1] Status None not Status Dice"))
        << "the pending cell is dropped without a merge test";
    // The merge gives 18, the diamonds 21 and the 1 on (3, 2), inside the square around (2, 1),
    // gives 1; the sum of 40 is doubled to 80.
    EXPECT_EQ(Model().CurrentScore, (3 * 6 + 3 * 7 + 1) * 2);
    host.Advance(1);
    DiceNumArray expected{};
    expected[4][4] = 5;
    EXPECT_EQ(Numbers(), expected);
}

TEST_F(BoardFixture, BombDestroysItsDieScoresExactlyItsNumberAndDealsAgain) {
    StartWith({{0, 0, 5}, {1, 0, 1}, {1, 1, 1}});
    Model().CurrentScore = 10;
    Dice* bomb = Game()->GetDice(10, At(0, 0)->Pos() + engine::Vec3{0, -6, 0}, 0);
    ASSERT_NE(dynamic_cast<SingleBombDice*>(bomb), nullptr);
    bomb->SetAimPoint(At(0, 0));
    Board()->OriginToBombSelectDice(bomb);
    EXPECT_EQ(At(0, 0)->Status(), Status::BombDiceSelect);
    // The deal must be armed before the bomb goes off, because the blast itself brings on the next
    // deal.
    ArmDeal();
    Board()->BombSelectToBoomDice(bomb);
    EXPECT_EQ(At(0, 0)->Status(), Status::None);
    EXPECT_FALSE(Board()->MergingLock());
    host.Advance(3);
    // The 10 points set above plus the destroyed 5 make 15, with no bonus and no factor.
    EXPECT_EQ(Model().CurrentScore, 15);
    EXPECT_EQ(Model().GameStep, 0) << "a bomb is not a drop";
    // 2 means the pair was dealt whole, so the deal already counted on the cell the bomb emptied.
    EXPECT_EQ(DealtRoom(), 2);
    // The two 1s remain, though one of them is right next to the blast.
    EXPECT_EQ(Occupied(), 2);
}

TEST_F(BoardFixture, CellsLogAndKeepTheirStatusOnWrongCalls) {
    StartWith({{0, 0, 2}});
    CheckPoint* dice = At(0, 0);
    // The status is forced, so the cell still holds its die while it claims to be marked; the
    // refused call must change neither.
    dice->SetStatus(Status::Mark);
    dice->SelectToOrigin();
    EXPECT_TRUE(host.Logs().Contains(
        "Point [0,0] Status < Mark > Not < Select >, Please Confirm How To Use This Method"));
    EXPECT_EQ(dice->Status(), Status::Mark);
    dice->SetStatus(Status::Dice);
    // Hovering a bomb over a die is undone by the same call as an ordinary selection, and the cell
    // goes back to Dice and not to None.
    dice->OriginToBombSelect();
    dice->SelectToOrigin();
    EXPECT_EQ(dice->Status(), Status::Dice) << "a bomb hover undone keeps the die";
    EXPECT_EQ(dice->DiceNum(), 2);
    At(1, 1)->NoneToSelect();
    At(1, 1)->NoneToSelect();
    EXPECT_TRUE(host.Logs().Contains(
        "Point [1,1] Status has been already Select Yet; Try Not Use This Method"));
    EXPECT_EQ(At(2, 2)->MarkToNone(), nullptr);
    EXPECT_TRUE(host.Logs().Contains("Point [2,2] Status < None > Not < Mark >"));
    // The cell was never selected, so it refuses the die and stays empty.
    At(2, 2)->SelectToDice(Game()->GetDice(1), nullptr);
    EXPECT_TRUE(host.Logs().Contains(
        "ReceiveDice When Point Not In Select!!!\nCurrent Point [2,2] Status: None"));
    EXPECT_EQ(At(2, 2)->Status(), Status::None);
}

}  // namespace

// A rocket hidden while its idle loop waits still gets that wait's "ready", then the loop ends;
// one hidden when the loop would start never loops.
TEST_F(BoardFixture, RocketIdleLoopEndsAfterTheWaitItWasHiddenIn) {
    auto* rocket = dynamic_cast<RocketDice*>(Game()->GetDice(8, {0, -6, 0}, 0));
    ASSERT_NE(rocket, nullptr);
    rocket->SetIdleStatus();
    host.Advance(1.0f);
    rocket->GetNode().SetActive(false);
    // At 1.4 s the loop still runs and at 1.6 s it is over, so the wait it was hidden in ends
    // between the two checks.
    host.Advance(0.4f);
    EXPECT_TRUE(rocket->IdleLoopRunning()) << "the wait it was hidden in runs out";
    host.Advance(0.2f);
    EXPECT_FALSE(rocket->IdleLoopRunning());

    auto* hidden = dynamic_cast<RocketDice*>(Game()->GetDice(9, {0, -6, 0}, 0));
    ASSERT_NE(hidden, nullptr);
    // Hiding comes before the idle call here, so the loop meets a hidden node at its very start
    // and not in the middle of a wait.
    hidden->GetNode().SetActive(false);
    hidden->SetIdleStatus();
    host.Advance(0.1f);
    EXPECT_FALSE(hidden->IdleLoopRunning());
}
