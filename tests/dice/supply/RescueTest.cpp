/*
 * Checks when a rescue roll is due and which dice it deals. The setting turns the last and best
 * scores into two score lines, picks a period from the current score and counts rolls against it;
 * the ratio map is there only after StartInit, which also clears the counter. GetRescueDice then
 * runs on boards drawn as text with a seeded random source, so that a twin source can read the
 * same draws ahead and find a seed for the wanted outcome. Scores come from the shared model, and
 * the roll counter lives in the setting.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "dice/supply/ModelFixture.h"
#include "dice/supply/RescueDice.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "support/TestPaths.h"

namespace {

// The expected periods below rest on these defaults: 3 under the easy line and 4..9 for the middle
// range. With no ratios given, no free-cell count has an entry.
RescueSettingSO Setting(int easy = 3, int midMin = 4, int midMax = 9,
                        std::vector<CountRatio> ratios = {}) {
    RescueSettingSO s;
    s._easyRescuePeriod = easy;
    s._midRescueMinPeriod = midMin;
    s._midRescueMaxPeriod = midMax;
    s.RestCountRatioLst = std::move(ratios);
    return s;
}

struct LineCase {
    int last, best, easyLine, hardLine;
};

TEST(RescueSetting, LinesComeFromTheLastAndBestScores) {
    // The rows sit on both sides of each edge. The last score is kept within 400..800 as the easy
    // line, until 1200 drops that line to 0. The best score is kept within 800..1600 as the hard
    // line, and from 3200 on half of it counts, so 5000 gives 2500.
    const LineCase cases[] = {
        {0, 0, 400, 800},       {399, 799, 400, 800},   {400, 800, 400, 800},
        {799, 1599, 799, 1599}, {800, 1600, 800, 1600}, {1199, 3199, 800, 1600},
        {1200, 3200, 0, 1600},  {1500, 5000, 0, 2500},
    };
    for (const auto& c : cases) {
        FreshModel model;
        model->LastFinishedScore = c.last;
        model->HighestScore = c.best;
        RescueSettingSO s = Setting();
        s.StartInit();
        EXPECT_EQ(s.EasyLine(), c.easyLine) << c.last;
        EXPECT_EQ(s.HardLine(), c.hardLine) << c.best;
    }
}

TEST(RescueSetting, ThePeriodFollowsTheScoreAndTheCounterCountsOnlyWithAPeriod) {
    FreshModel model;
    RescueSettingSO s = Setting();
    s.StartInit();
    EXPECT_EQ(s.MidPeriod(), 6) << "a stored 0 lies outside 4..9";
    EXPECT_EQ(model->MidRescuePeriod, 6);
    EXPECT_FALSE(model.store.HasKey("MidRescuePeriod")) << "stored with the game's end";

    // With no scores stored the lines are 400 and 800, so 399 is the last score with the easy
    // period.
    model->CurrentScore = 399;
    EXPECT_EQ(s.CurrentPeroid(), 3);
    EXPECT_FALSE(s.IsRescueStep());
    EXPECT_FALSE(s.IsRescueStep());
    // The third call reaches the period of 3. The fourth is still true because the check itself
    // does not reset the counter; a rescue stays due until something else clears it.
    EXPECT_TRUE(s.IsRescueStep());
    EXPECT_TRUE(s.IsRescueStep());
    model->CurrentScore = 400;
    EXPECT_EQ(s.CurrentPeroid(), 6);
    model->CurrentScore = 800;
    EXPECT_EQ(s.CurrentPeroid(), -1);
    EXPECT_FALSE(s.IsRescueStep());
    EXPECT_EQ(s.CurrenRescueCnt(), 4) << "no counting at the hard line";
    s.StartInit();
    EXPECT_EQ(s.CurrenRescueCnt(), 0);
}

TEST(RescueSetting, RatiosByFreeCellCountLaterEntriesWin) {
    FreshModel model;
    // The free-cell count 2 appears twice, so 0.75 has to replace 0.5. A count without an entry
    // reads as -1, the same answer as before StartInit.
    RescueSettingSO s = Setting(3, 4, 9, {{2, 0.5f}, {3, 0.25f}, {2, 0.75f}});
    EXPECT_EQ(s.GetCountRatio(2), -1) << "no map before the first game";
    s.StartInit();
    EXPECT_EQ(s.GetCountRatio(2), 0.75f);
    EXPECT_EQ(s.GetCountRatio(3), 0.25f);
    EXPECT_EQ(s.GetCountRatio(4), -1);
}

struct SaveCase {
    int stored, score, period;
};

TEST(RescueSetting, AGameBelowTheHardLineMakesMiddleRescuesMoreFrequent) {
    // The best score is 0 here, so the hard line is 800. Below it the stored period drops by one
    // but not under the minimum: 6 becomes 5, while 4 stays 4. A score of 800 or more sets it to
    // the maximum of 9.
    const SaveCase cases[] = {{6, 500, 5}, {6, 799, 5}, {6, 800, 9}, {4, 10, 4}, {9, 1000, 9}};
    for (const auto& c : cases) {
        FreshModel model;
        model->MidRescuePeriod = c.stored;
        RescueSettingSO s = Setting();
        s.StartInit();
        s.SaveRescueStatus(c.score);
        EXPECT_EQ(model.store.GetInt("MidRescuePeriod"), c.period) << c.score;
        EXPECT_EQ(model.store.GetInt("LastFinishedScore"), c.score);
    }
}

TEST(RescueDice, RandomOrderEndsWithZeroAndIsAPermutation) {
    engine::Random random(3);
    EXPECT_TRUE(RescueDice::randomIndexLst(0, random).empty());
    EXPECT_EQ(RescueDice::randomIndexLst(1, random), (std::vector<int>{0}));
    for (int run = 0; run < 50; ++run) {
        // Index 0 is kept for the end, so two entries have just one possible order. Only longer
        // lists leave room for chance, which is why five entries are checked as a sorted
        // permutation.
        EXPECT_EQ(RescueDice::randomIndexLst(2, random), (std::vector<int>{1, 0}));
        auto order = RescueDice::randomIndexLst(5, random);
        EXPECT_EQ(order.back(), 0);
        std::sort(order.begin(), order.end());
        EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    }
}

// A board drawn as text, top row (y = 4) first: digits are dice, '.' free cells. The free-cell
// list is in the board's scan order (x outer, y inner).
RescueBoard Board(const std::array<std::string, 5>& rows) {
    RescueBoard board;
    board.cells.resize(25);
    for (int x = 0; x < 5; ++x) {
        for (int y = 0; y < 5; ++y) {
            // Cells are stored column by column: (2, 1) is cell 11 and takes its character from
            // rows[3][2], because the text starts at y = 4.
            auto& cell = board.cells[x * 5 + y];
            cell.X = x;
            cell.Y = y;
            char c = rows[4 - y][x];
            cell.Status = c == '.' ? RescueBoard::kNone : RescueBoard::kDice;
            cell.DiceNum = c == '.' ? 0 : c - '0';
            // Neighbours are listed above, below, left, right, and those off the board are left
            // out, so a corner has two.
            if (y < 4) cell.RangeLst.push_back(x * 5 + y + 1);
            if (y > 0) cell.RangeLst.push_back(x * 5 + y - 1);
            if (x > 0) cell.RangeLst.push_back((x - 1) * 5 + y);
            if (x < 4) cell.RangeLst.push_back((x + 1) * 5 + y);
            if (c == '.') board.NoDiceCheckPointLst.push_back(x * 5 + y);
        }
    }
    return board;
}

// The draws an attempt makes, read ahead from a twin of the random source.
struct Attempt {
    bool sixes, sevens;
};
// The calls must keep the order and number of draws that GetRescueDice makes, or the two sources
// drift apart. The shuffle depends on the list's length, so freeCount has to equal the free cells
// of the board under test.
Attempt Predict(uint64_t seed, int freeCount) {
    engine::Random twin(seed);
    twin.Value();
    RescueDice::randomIndexLst(freeCount, twin);
    bool sixes = twin.Value() < 0.4f;
    return {sixes, twin.Value() < 0.1f};
}
// The search has no upper limit, so the condition must be one that some seed can meet.
uint64_t SeedWhere(int freeCount, const std::function<bool(Attempt)>& wanted) {
    for (uint64_t seed = 1;; ++seed)
        if (wanted(Predict(seed, freeCount))) return seed;
}

// Every roll is due and tried.
struct RescueDraw : ::testing::Test {
    FreshModel model;
    RescueSettingSO setting = Setting(1, 4, 9, {{1, 1.0f}, {2, 1.0f}});
    RescueDraw() { setting.StartInit(); }
    // Each call starts a new source from the seed, so draws do not depend on earlier calls; the
    // setting and its counter do carry over.
    DiceNumGroup Draw(const RescueBoard& board, uint64_t seed = 1) {
        engine::Random random(seed);
        return RescueDice::GetRescueDice(setting, board, random);
    }
};

struct PairCase {
    const char* rightPair;  // the numbers merging next to the second free cell
    DiceNumGroup dealt;
};

// The left free cell always completes the 3s, and only the right one varies. Numbers one apart
// make a pair in rising order, so 2 and 3 give {2, 3}. Equal numbers give one die, and 3 with 5
// gives nothing.
TEST_F(RescueDraw, NeighbouringMergeNumbersMakeAPairASingleOrNothing) {
    const PairCase cases[] = {{"44", {3, 4}}, {"22", {2, 3}}, {"33", {3}}, {"55", {}}};
    for (const auto& c : cases) {
        std::string y1 = std::string("33..") + c.rightPair[0];
        std::string y0 = std::string("2121") + c.rightPair[1];
        RescueBoard board = Board({"12121", "21212", "12121", y1, y0});
        engine::Log::Capture log;
        for (uint64_t seed = 1; seed <= 4; ++seed) {  // either free cell first, same answer
            EXPECT_EQ(Draw(board, seed), c.dealt) << c.rightPair << " seed " << seed;
            // A deal clears the counter. A failed search leaves it at 1 after each of the four
            // draws instead of letting it climb to 4.
            EXPECT_EQ(setting.CurrenRescueCnt(), c.dealt.empty() ? 1 : 0);
        }
        EXPECT_EQ(log.Contains("no dice point can't Rescue"), c.dealt.empty());
    }
}

TEST_F(RescueDraw, ACellWithNoFreeNeighbourGetsASingleAndTheLastFreeCellIsTriedFirst) {
    // The free cells in scan order are (0, 4), beside two 4s, and (2, 1), beside two 3s. Getting 3
    // and not 4 shows that the second one went first.
    RescueBoard board = Board({".4421", "21212", "12121", "33.12", "21234"});
    for (uint64_t seed = 1; seed <= 4; ++seed) EXPECT_EQ(Draw(board, seed), (DiceNumGroup{3}));
}

TEST_F(RescueDraw, DiamondsAndSixesOnlyWhenTheirDrawAllows) {
    // Only the joined 7s count for the free cell at (2, 1). The separate 1s above and to the right
    // of it earn no die, so a refused diamond leaves the deal empty.
    RescueBoard sevens = Board({"12121", "21212", "12121", "77.12", "21231"});
    EXPECT_EQ(Draw(sevens, SeedWhere(1, [](Attempt a) { return a.sevens; })), (DiceNumGroup{7}));
    EXPECT_EQ(Draw(sevens, SeedWhere(1, [](Attempt a) { return !a.sevens; })), DiceNumGroup{});

    // A pair partner that is a forbidden six leaves the single.
    RescueBoard sixes = Board({"12121", "21212", "12121", "55..6", "21216"});
    uint64_t noSix = SeedWhere(2, [](Attempt a) { return !a.sixes; });
    EXPECT_EQ(Draw(sixes, noSix), (DiceNumGroup{5}));
    uint64_t six = SeedWhere(2, [](Attempt a) { return a.sixes; });
    EXPECT_EQ(Draw(sixes, six), (DiceNumGroup{5, 6}));
}

TEST_F(RescueDraw, NoRatioEntryOrAnUndueRollDealsNothing) {
    RescueBoard board = Board({"12121", "21212", "12121", "33...", "21214"});  // 3 free cells
    engine::Log::Capture log;
    EXPECT_EQ(Draw(board), DiceNumGroup{});
    // The roll was due and counted, although the missing ratio stopped the deal.
    EXPECT_EQ(setting.CurrenRescueCnt(), 1);
    EXPECT_TRUE(log.Contains("Rescue rescurRate: -1 and ranRate: "));

    model->CurrentScore = 800;  // at the hard line: not even counted
    // Counter and log start clean, so the checks below can only see what the next draw does. Its
    // board has one free cell beside two 3s and would otherwise be worth a rescue.
    setting.ResetRescueCnt(0);
    log.Clear();
    EXPECT_EQ(Draw(Board({"12121", "21212", "12121", "33.12", "21234"})), DiceNumGroup{});
    EXPECT_EQ(setting.CurrenRescueCnt(), 0);
    EXPECT_FALSE(log.Contains("rescurRate"));
}

TEST(RescueConfig, TheShippedSettingsLoad) {
    engine::Log::Capture log;
    RescueSettingSO s = LoadRescueSetting(testing_support::SourceDir() / "config" / "rescue.json");
    // An empty log means that loading raised no message. The checks after it guard what the
    // setting relies on: a positive easy period, an ordered middle range and at least one ratio.
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_GT(s._easyRescuePeriod, 0);
    EXPECT_LE(s._midRescueMinPeriod, s._midRescueMaxPeriod);
    EXPECT_FALSE(s.RestCountRatioLst.empty());
}

}  // namespace
