/*
 * Checks how a rate from 0 to 1 becomes a group of one or two dice, from a single table up to the
 * configured difficulty levels. A table is cumulative: the rate is matched against rising entries,
 * and the index of the match stands for a group. A data group picks the table from the model, by
 * the highest number reached and, once that is 7, by the game step; a data set picks the group by
 * best score and difficulty index. Most tests pass the rate in themselves, so the outcome is
 * fixed, and those that depend on the model set its values before they draw. The last tests read
 * the tables from JSON.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "dice/supply/DataSet.h"
#include "dice/supply/DiceConfig.h"
#include "dice/supply/ModelFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "support/TestPaths.h"

namespace {

using Groups = std::vector<DiceNumGroup>;

// Every outcome of a table, in index order: a draw just above the previous entry selects it.
Groups Outcomes(int n) {
    std::vector<float> table = DiceRateDataBase::initGenerate(n);
    Groups out;
    // For n = 3 the entries lie a sixth apart, so a draw at 1/6 + 0.0001 passes entry 0 and stops
    // at entry 1. The small step stays well below the 1/28 between entries for n = 7.
    for (size_t i = 0; i < table.size(); ++i)
        out.push_back(rate_table::Lookup(table, n, i == 0 ? 0.0f : table[i - 1] + 1e-4f));
    return out;
}

// A table for N has N singles, highest first, and N(N - 1)/2 pairs of different numbers, with the
// larger number falling within each smaller one. That makes 3 + 3 = 6 outcomes for 3 and 7 + 21 =
// 28 for 7.
TEST(RateTable, OutcomesFollowTheLayoutOfSinglesThenPairsBySmallerNumber) {
    EXPECT_EQ(Outcomes(3), (Groups{{3}, {2}, {1}, {1, 3}, {1, 2}, {2, 3}}));
    Groups seven = Outcomes(7);
    ASSERT_EQ(seven.size(), 28u);
    EXPECT_EQ(seven[0], (DiceNumGroup{7}));
    EXPECT_EQ(seven[6], (DiceNumGroup{1}));
    Groups pairs(seven.begin() + 7, seven.end());
    EXPECT_EQ(pairs, (Groups{{1, 7}, {1, 6}, {1, 5}, {1, 4}, {1, 3}, {1, 2}, {2, 7},
                             {2, 6}, {2, 5}, {2, 4}, {2, 3}, {3, 7}, {3, 6}, {3, 5},
                             {3, 4}, {4, 7}, {4, 6}, {4, 5}, {5, 7}, {5, 6}, {6, 7}}));
}

// The first entry that is not below the rate wins. With no such entry the highest single is dealt,
// as 1.0 shows against a last entry of 0.9.
TEST(RateTable, DrawsOnAnEntryOrAboveAllOfThem) {
    std::vector<float> table = {0.25f, 0.5f, 0.9f};
    EXPECT_EQ(rate_table::Lookup(table, 2, 0.0f), (DiceNumGroup{2}));
    EXPECT_EQ(rate_table::Lookup(table, 2, 0.5f), (DiceNumGroup{1})) << "an equal entry is taken";
    EXPECT_EQ(rate_table::Lookup(table, 2, 0.9f), (DiceNumGroup{1, 2}));
    EXPECT_EQ(rate_table::Lookup(table, 2, 1.0f), (DiceNumGroup{2})) << "above every entry";
    // N = 3 has six outcomes, indices 0 to 5. A rate of 0.65 matches index 6, which stands for no
    // group, so the highest single is dealt here too.
    EXPECT_EQ(rate_table::Lookup({0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f}, 3, 0.65f),
              (DiceNumGroup{3}))
        << "an overlong table never deals outside the layout";
}

// Table index i serves N = i + 2, so index 0 has three entries and index 5 has 28. An empty table
// becomes uniform without a word, while one of the wrong size is logged.
TEST(DiceRateData, MissingOrMisshapenTablesAreUniform) {
    FreshModel model;
    DiceRateDataSO so;
    so.database.data2 = {0.5f, 1.0f};  // N = 4 needs ten entries
    engine::Log::Capture log;
    const auto& two = so.database.GetDataArray(0);
    ASSERT_EQ(two.size(), 3u);
    EXPECT_FLOAT_EQ(two[0], 1.0f / 3);
    EXPECT_FLOAT_EQ(two[2], 1.0f);
    EXPECT_EQ(so.database.GetDataArray(2).size(), 10u);
    EXPECT_EQ(log.Count("uniform"), 1);
    so.database.GetDataArray(2);
    EXPECT_EQ(log.Count("uniform"), 1) << "replaced once and kept";
    // Past either end there is no table: the array comes back empty and the optional without a
    // value.
    EXPECT_TRUE(so.database.GetDataArray(6).empty());
    EXPECT_FALSE(so.database.GetData(-1).has_value());
    EXPECT_EQ(so.database.GetData(5)->size(), 28u);

    // The highest number is clamped to the tables there are.
    EXPECT_EQ(so.GetDiceNum(9, 0.0f), (DiceNumGroup{7}));
    // From below, 1 is raised to 2, the smallest table, whose first outcome is the single 2.
    EXPECT_EQ(so.GetDiceNum(1, 0.0f), (DiceNumGroup{2}));
}

TEST(DiceRateData, EmptyOrMisshapenStepTablesDealEveryOutcome) {
    const std::vector<float> tables[] = {{}, {0.2f, 0.5f, 1.0f}};
    for (const auto& table : tables) {
        SCOPED_TRACE(table.size());
        StepDiceRateDataSO step{0, table};
        engine::Log::Capture log;
        std::set<DiceNumGroup> dealt;
        // Each uniform entry covers 1/28, about 0.036, so rates 0.001 apart hit every outcome many
        // times over.
        for (int k = 0; k < 1000; ++k) dealt.insert(step.GetDiceNum(k / 1000.0f));
        EXPECT_EQ(dealt.size(), 28u) << "the uniform table, not diamonds only";
        EXPECT_EQ(step.data.size(), 28u) << "replaced and kept";
        EXPECT_EQ(log.Count("uniform"), table.empty() ? 0 : 1);
    }
}

// The six entries for N = 3 are cut into rows of 3, 2 and 1: the singles, the pairs with 1, and
// the pair of 2 and 3. The mixed form keeps the running sums; the other gives each outcome its own
// share, such as 0.3 - 0.1 = 0.2.
TEST(DiceRateData, InspectionCutsATableIntoRows) {
    DiceRateDataSO so;
    so.database.data1 = {0.1f, 0.3f, 0.6f, 0.7f, 0.9f, 1.0f};
    auto mixed = so.GetMixedDiceData(3);
    ASSERT_EQ(mixed.size(), 3u);
    EXPECT_EQ(mixed[0], (std::vector<float>{0.1f, 0.3f, 0.6f}));
    EXPECT_EQ(mixed[2], (std::vector<float>{1.0f}));
    auto own = so.GetDiceData(3);
    EXPECT_FLOAT_EQ(own[0][1], 0.2f);
    EXPECT_FLOAT_EQ(own[1][1], 0.2f);
    // Tables exist for N from 2 to 7, so 8 and 1 both give no rows.
    EXPECT_TRUE(so.GetDiceData(8).empty());
    EXPECT_TRUE(so.GetMixedDiceData(1).empty());

    engine::Log::Capture log;
    // Inspecting a step without data gives nothing and logs it; unlike a draw, it does not fall
    // back to the uniform table.
    EXPECT_TRUE(StepDiceRateDataSO{}.GetDiceData().empty());
    EXPECT_TRUE(log.Contains("receive no data..."));
}

// A group whose step tables each deal only one known group, so a draw tells which one applies.
DataGroup StepGroup(std::vector<int> begins) {
    DataGroup group;
    int single = 7;
    for (int begin : begins) {
        StepDiceRateDataSO step{begin, std::vector<float>(28, 1.0f)};
        // Zero entries are passed over by any rate above 0, and the first 1.0 catches the rest.
        // Table 1 has one zero, so it lands on index 1, the single 6. A rate of exactly 0 would
        // stop at index 0, so draws must stay above it.
        std::fill(step.data.begin(), step.data.begin() + (7 - single), 0.0f);
        group.stepDiceDataSOLst.push_back(step);
        --single;  // table 0 deals [7], table 1 deals [6], ...
    }
    group.firstDiceRateDataSO.database.data5.assign(28, 0.0f);
    group.firstDiceRateDataSO.database.data5.back() = 1.0f;  // the first table deals [6,7]
    return group;
}

// Step 15 lies past the begins 0 and 10, yet with a highest number of 6 the first tables still
// deal. At 7 the last table already begun takes over: index 1 at step 15, index 2 at step 40.
TEST(DataGroup, StepTablesApplyFromTheirBeginStepOnceADiamondIsMerged) {
    FreshModel model;
    DataGroup group = StepGroup({0, 10, 30});
    model->CurrentMaxDicNum = 6;
    model->GameStep = 15;
    EXPECT_EQ(group.GetNumGroup(1.0f), (DiceNumGroup{5, 6})) << "N = 6 uniform first table";
    EXPECT_EQ(group.Step(), -1);

    model->CurrentMaxDicNum = 7;
    EXPECT_EQ(group.GetNumGroup(0.5f), (DiceNumGroup{6}));
    EXPECT_EQ(group.Step(), 1);
    model->GameStep = 40;
    EXPECT_EQ(group.GetNumGroup(0.5f), (DiceNumGroup{5}));
    EXPECT_EQ(group.Step(), 2);

    model->GameStep = 5;  // the current table has not begun: back to the first tables
    EXPECT_EQ(group.GetNumGroup(0.5f), (DiceNumGroup{6, 7}));
    EXPECT_EQ(group.Step(), -1);
    // The draw before dropped the current table and left the step at -1. Starting over, this one
    // finds table 0 begun at 0 and 10 still ahead of step 5.
    EXPECT_EQ(group.GetNumGroup(0.5f), (DiceNumGroup{7})) << "the next draw scans from 0";

    // Without step tables the first ones stay in use even after a diamond, with 9 brought down to
    // the table for 7.
    model->CurrentMaxDicNum = 9;
    DataGroup firstOnly = StepGroup({});
    EXPECT_EQ(firstOnly.GetNumGroup(0.5f), (DiceNumGroup{6, 7}));
}

// The flag true starts the search over, as for a new game; false goes on from the current table.
// Steps 0 to 4 come before the first begin of 5, so there is no step table yet.
TEST(DataGroup, ALateFirstStepTableLeavesTheFirstTablesInUse) {
    FreshModel model;
    model->CurrentMaxDicNum = 7;
    DataGroup group = StepGroup({5, 20});
    for (int step = 0; step < 5; ++step) {
        model->GameStep = step;
        group.FreshStep(true);
        EXPECT_EQ(group.Step(), -1) << step;
    }
    model->GameStep = 5;
    group.FreshStep(false);
    EXPECT_EQ(group.Step(), 0);
    model->GameStep = 25;
    group.FreshStep(false);
    EXPECT_EQ(group.Step(), 1);
    model->GameStep = 0;
    group.FreshStep(true);
    EXPECT_EQ(group.Step(), -1) << "a new game starts over";
}

struct LevelCase {
    int highest, easyIndex, index;
    bool easy;
    int chosen, storedEasy, stored;
};

// A best score below 800 selects the easy list. The index is wrapped by the three groups in it: 5
// becomes 2, 7 becomes 1, and -1 becomes 2, where a plain % in C++ would leave -1. The wrapped
// index goes back into the model, and the other list's index is left as it was.
TEST(DataSet, TheLevelFollowsTheBestScoreAndWrapsItsIndex) {
    const LevelCase cases[] = {
        {799, 1, 0, true, 1, 1, 0},  {800, 1, 2, false, 2, 1, 2}, {0, 5, 0, true, 2, 2, 0},
        {900, 0, 7, false, 1, 0, 1}, {0, -1, 0, true, 2, 2, 0},
    };
    for (const auto& c : cases) {
        FreshModel model;
        model->HighestScore = c.highest;
        model->EasyDifficultyIndex = c.easyIndex;
        model->DifficultyIndex = c.index;
        DataSet set;
        for (int i = 0; i < 3; ++i) {
            set.easyDataSets.push_back(StepGroup({}));
            set.normalDataSets.push_back(StepGroup({}));
        }
        set.ResetData();
        SCOPED_TRACE(c.highest);
        EXPECT_EQ(set.IsEasy(), c.easy);
        EXPECT_EQ(set.Diff(), c.chosen);
        EXPECT_EQ(model->EasyDifficultyIndex, c.storedEasy);
        EXPECT_EQ(model->DifficultyIndex, c.stored);
        EXPECT_EQ(model.store.HasKey("EasyDifficultyIndex"), false) << "not stored here";
    }
}

TEST(DataSet, ADrawTakesOneUniformRateAndReportsTheStep) {
    FreshModel model;
    DataSet set;
    set.easyDataSets.push_back(DataGroup{});
    set.ResetData();
    // Two generators with the same seed give the same sequence, so the first value of the second
    // one is the rate the draw must have used.
    engine::Random random(7), same(7);
    DiceNumGroup drawn = set.GetRandomNumGroup(random);
    float rate = same.Value();
    EXPECT_FLOAT_EQ(set.Rate(), rate);
    // The model is new, so the highest number is 2, and the group has no tables, so the uniform
    // one for 2 applies.
    EXPECT_EQ(drawn, rate_table::Lookup(DiceRateDataBase::initGenerate(2), 2, rate));
    EXPECT_EQ(set.Step(), -1);

    DataSet empty;  // nothing configured still deals
    engine::Log::Capture log;
    empty.ResetData();
    EXPECT_EQ(empty.GetRandomNumGroup(random).size() > 0, true);
    EXPECT_TRUE(log.Contains("no easy difficulty groups"));
}

TEST(DiceConfig, TheShippedGroupsAreCompleteCumulativeTables) {
    engine::Log::Capture log;
    DataSet set = LoadDataSet(testing_support::SourceDir() / "config" / "dice");
    EXPECT_GE(set.easyDataSets.size(), 3u);
    EXPECT_GE(set.normalDataSets.size(), 3u);
    // An empty log means that no table had to be replaced while loading. The front line is read
    // only on failure, when there is one.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    // Rising entries that end at 1 leave no rate from 0 to 1 without an outcome of its own.
    auto check = [](const std::vector<float>& table, size_t size) {
        ASSERT_EQ(table.size(), size);
        EXPECT_TRUE(std::is_sorted(table.begin(), table.end()));
        EXPECT_FLOAT_EQ(table.back(), 1.0f);
    };
    for (auto* list : {&set.easyDataSets, &set.normalDataSets}) {
        for (auto& group : *list) {
            auto& db = group.firstDiceRateDataSO.database;
            for (auto [table, n] : {std::pair{&db.data0, 2},
                                    {&db.data1, 3},
                                    {&db.data2, 4},
                                    {&db.data3, 5},
                                    {&db.data4, 6},
                                    {&db.data5, 7}})
                check(*table, rate_table::Size(n));
            ASSERT_FALSE(group.stepDiceDataSOLst.empty());
            // Starting at -1 lets the first step table begin at 0 and still count as ascending.
            int begin = -1;
            for (auto& step : group.stepDiceDataSOLst) {
                check(step.data, 28);
                EXPECT_GT(step.beginStep, begin) << "ascending";
                begin = step.beginStep;
            }
        }
    }
}

// Of the four listed names, gone has no file and broken is cut short, so a and b remain, in that
// order. In b a text stands where a list or a number belongs, and just those fields fall back, to
// an empty table and a begin of 0, while the good data1 is kept.
TEST(DiceConfig, UnreadableGroupsAreLeftOutAndFieldsOfTheWrongKindKeepTheirDefaults) {
    testing_support::TempDir dir("dice-config");
    std::ofstream(dir / "groups.json")
        << R"({"easyDataSets":["a","b","gone","broken"],"normalDataSets":[]})";
    std::ofstream(dir / "a.json") << R"({"stepDiceDataSOLst":[{"beginStep":3,"data":[1.0]}]})";
    std::ofstream(dir / "b.json")
        << R"({"firstDiceRateDataSO":{"database":{"data0":"x","data1":[0.5,0.5,0.5,0.5,0.5,1]}},
               "stepDiceDataSOLst":[{"beginStep":"7","data":[]}]})";
    std::ofstream(dir / "broken.json") << R"({"firstDiceRateDataSO":)";
    engine::Log::Capture log;
    DataSet set = LoadDataSet(dir.Path());
    // Stops here on a wrong count, because the lines below index both groups.
    ASSERT_EQ(set.easyDataSets.size(), 2u);
    DiceRateDataBase& b = set.easyDataSets[1].firstDiceRateDataSO.database;
    EXPECT_TRUE(b.data0.empty()) << "dealt from the uniform table";
    EXPECT_EQ(b.data1.size(), 6u);
    EXPECT_EQ(set.easyDataSets[1].stepDiceDataSOLst.at(0).beginStep, 0);
    EXPECT_TRUE(log.Contains("b.json: JSON firstDiceRateDataSO.database.data0: expected an array"));
    EXPECT_TRUE(log.Contains("b.json: JSON stepDiceDataSOLst[0].beginStep: expected an integer"));
    EXPECT_TRUE(log.Contains("Dice group broken left out"));
    EXPECT_EQ(set.easyDataSets[0].stepDiceDataSOLst[0].beginStep, 3);
    EXPECT_TRUE(
        log.Contains("Dice group a: step table from 3 for 7 has 1 entries, using the uniform"));
    // One entry cannot serve 28 outcomes, so the loader has already put the uniform table in its
    // place, while the begin step of 3 is kept.
    EXPECT_EQ(set.easyDataSets[0].stepDiceDataSOLst[0].data.size(), 28u);
    EXPECT_TRUE(log.Contains("Dice group gone left out"));
    // A directory that is not there gives an empty set, and an empty set can still deal.
    EXPECT_TRUE(LoadDataSet(dir / "nowhere").easyDataSets.empty());
}

}  // namespace
