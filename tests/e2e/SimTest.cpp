// The simulator: the bot's reading of the rules, and the real binary playing scenarios and games
// through the player's input.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Bot.h"
#include "engine/data/Json.h"
#include "support/Programs.h"
#include "support/TestPaths.h"

namespace {

using engine::json::Json;

// ---- The bot's rules

sim::Grid GridOf(std::initializer_list<std::initializer_list<int>> columns) {
    sim::Grid g{};
    int x = 0;
    for (auto& column : columns) {
        int y = 0;
        for (int n : column) g[x][y++] = n;
        ++x;
    }
    return g;
}

TEST(SimBot, LegalPlacementsKeepBothDiceOnFreeCells) {
    sim::Grid full{};
    for (auto& column : full) column.fill(1);
    full[4][4] = 0;
    full[4][3] = 0;
    EXPECT_EQ(sim::LegalPlacements(full, {2}), (std::vector<sim::Placement>{{4, 3, 0}, {4, 4, 0}}));
    // Die 1 goes right, below, left, above: off the board or onto a die is no placement.
    EXPECT_EQ(sim::LegalPlacements(full, {2, 3}),
              (std::vector<sim::Placement>{{4, 3, 3}, {4, 4, 1}}));
    EXPECT_EQ(sim::LegalPlacements(full, {10}).size(), 23u) << "a bomb goes onto a die";
    EXPECT_EQ(sim::LegalPlacements(sim::Grid{}, {1, 2}).size(), 80u);
}

TEST(SimBot, ResolveScoresDropsByTheMergeRules) {
    struct Case {
        const char* name;
        sim::Grid grid;
        std::vector<int> group;
        sim::Placement at;
        int points, merges;
        sim::Grid after;
    } cases[] = {
        {"three 1s", GridOf({{1, 1}}), {1}, {0, 2, 0}, 3, 1, GridOf({{0, 0, 2}})},
        {"four 3s", GridOf({{3, 3}, {3}}), {3}, {1, 1, 0}, 12, 1, GridOf({{}, {0, 4}})},
        {"a 2 made from 1s joins two 2s",
         GridOf({{1, 1}, {0, 0, 2}, {0, 0, 2}}),
         {1},
         {0, 2, 0},
         18,
         2,
         GridOf({{0, 0, 3}})},
        {"a chain of 1s, 2s and 3s",
         GridOf({{1, 1, 0, 3, 3}, {0, 0, 2}, {0, 0, 2}}),
         {1},
         {0, 2, 0},
         108,
         3,
         GridOf({{0, 0, 4}})},
        {"no group of three",
         GridOf({{1}}),
         {1},
         {4, 4, 0},
         0,
         0,
         GridOf({{1}, {}, {}, {}, {0, 0, 0, 0, 1}})},
        {"the lower number of a pair merges first, then the pair's lead with the new die",
         GridOf({{2, 0, 1}, {2, 0, 1}}),
         {2, 1},
         {0, 1, 0},
         (3 * 1 + 4 * 2) * 2,
         2,
         GridOf({{0, 3}})},
        {"a row rocket on an empty row scores nothing",
         sim::Grid{},
         {8},
         {2, 0, 0},
         0,
         0,
         sim::Grid{}},
        {"a row rocket on (2, 0) with a 1 and a 3",
         GridOf({{1}, {}, {}, {3}}),
         {8},
         {2, 0, 0},
         22,
         0,
         sim::Grid{}},
        {"three diamonds in a corner explode over the cells of the square on the board",
         GridOf({{0, 7, 5}, {7, 6}}),
         {7},
         {0, 0, 0},
         3 * 7 + 6,
         1,
         GridOf({{0, 0, 5}})},
        {"a bomb scores the die it destroys", GridOf({{5}}), {10}, {0, 0, 0}, 5, 0, sim::Grid{}},
    };
    for (const Case& c : cases) {
        sim::DropOutcome o = sim::Resolve(c.grid, c.group, c.at);
        EXPECT_EQ(o.points, c.points) << c.name;
        EXPECT_EQ(o.merges, c.merges) << c.name;
        EXPECT_EQ(o.after, c.after) << c.name;
    }
}

TEST(SimBot, GreedyTakesThePointsRandomStaysLegal) {
    engine::Random random(3);
    const sim::Grid grid = GridOf({{1, 1}, {4, 0, 4}});
    auto greedy = sim::Choose(sim::Policy::Greedy, grid, {1}, random);
    ASSERT_TRUE(greedy);
    EXPECT_EQ(*greedy, (sim::Placement{0, 2, 0})) << "the only drop that scores";
    auto legal = sim::LegalPlacements(grid, {4, 4});
    for (int i = 0; i < 50; ++i) {
        auto pick = sim::Choose(sim::Policy::Random, grid, {4, 4}, random);
        ASSERT_TRUE(pick);
        EXPECT_NE(std::find(legal.begin(), legal.end(), *pick), legal.end());
    }
    sim::Grid full{};
    for (auto& column : full) column.fill(2);
    EXPECT_FALSE(sim::Choose(sim::Policy::Greedy, full, {1}, random));
}

// ---- The binary

std::vector<Json> JsonLines(const std::string& output) {
    std::vector<Json> lines;
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line)) {
        auto parsed = engine::json::Parse(line);
        if (parsed) lines.push_back(*parsed);
    }
    return lines;
}

std::string Scenario(const std::string& name) {
    return (testing_support::SourceDir() / "tests/e2e/scenarios" / (name + ".json")).string();
}

testing_support::ProgramRun RunSim(const std::string& args) {
    return testing_support::RunProgram("pipsaw-sim", args);
}

// The step reports and the final object of a scenario that ran through.
std::vector<Json> Play(const std::string& name) {
    auto r = RunSim("scenario '" + Scenario(name) + "'");
    EXPECT_EQ(r.code, 0) << r.output;
    auto lines = JsonLines(r.output);
    EXPECT_FALSE(lines.empty()) << r.output;
    if (!lines.empty()) {
        EXPECT_TRUE(lines.back().value("final", false)) << r.output;
    }
    return lines;
}

TEST(SimScenario, RealDropsScoreTheMergeTable) {
    struct Row {
        const char* scenario;
        int score;
        Json board;  // after the drop, x outer
    } rows[] = {
        {"score_three_ones", 3,
         Json::parse("[[0,0,2,0,0],[0,0,0,0,0],[0,0,0,0,0],[0,0,0,0,0],[0,0,0,0,0]]")},
        {"score_four_threes", 12,
         Json::parse("[[0,0,0,0,0],[0,4,0,0,0],[0,0,0,0,0],[0,0,0,0,0],[0,0,0,0,0]]")},
        {"score_ones_join_twos", 18,
         Json::parse("[[0,0,3,0,0],[0,0,0,0,0],[0,0,0,0,0],[0,0,0,0,0],[0,0,0,0,0]]")},
        {"score_chain_of_three", 108,
         Json::parse("[[0,0,4,0,0],[0,0,0,0,0],[0,0,0,0,0],[0,0,0,0,0],[0,0,0,0,0]]")},
        {"score_no_group", 0,
         Json::parse("[[1,0,0,0,0],[0,0,0,0,0],[0,0,0,0,0],[0,0,0,0,0],[0,0,0,0,1]]")},
    };
    for (const Row& row : rows) {
        auto lines = Play(row.scenario);
        ASSERT_EQ(lines.size(), 3u) << row.scenario;
        const Json& start = lines[0];
        const Json& drop = lines[1];
        EXPECT_EQ(start["hand"], start["current"]) << "the stored group is in hand";
        EXPECT_EQ(drop["op"], "place");
        EXPECT_EQ(drop["score"], row.score) << row.scenario;
        EXPECT_EQ(drop["board"], row.board) << row.scenario;
        EXPECT_EQ(drop["gameStep"], 1) << row.scenario;
        EXPECT_EQ(drop["state"], "Ingame") << row.scenario;
        EXPECT_EQ(drop["hand"], Json::parse("[5]")) << "the stored next group is dealt";
        EXPECT_TRUE(drop["events"].empty()) << "a drop raises no analytics";
    }
}

TEST(SimScenario, ASavedGameResumesAfterAQuitAndAfterACrashFromItsLastSave) {
    auto quit = Play("resume_after_quit");
    ASSERT_EQ(quit.size(), 6u);
    const Json& beforeQuit = quit[2];
    EXPECT_EQ(quit[3]["screens"], Json::parse(R"(["MainMenu"])")) << "a new app on its menu";
    const Json& resumed = quit[4];
    for (const char* key : {"board", "hand", "current", "next", "score", "gameStep"})
        EXPECT_EQ(resumed[key], beforeQuit[key]) << key << " survives the quit";
    EXPECT_EQ(resumed["events"][0]["channel"], "gameContinueLogSO");
    EXPECT_EQ(resumed["events"][0]["values"], Json::parse("[2, 40]"));

    // The crash loses the drop made after the pause's save; the game resumes from that save.
    auto kill = Play("resume_after_kill");
    ASSERT_EQ(kill.size(), 8u);
    const Json& paused = kill[2];
    const Json& afterKill = kill[6];
    EXPECT_NE(kill[4]["board"], paused["board"]);
    for (const char* key : {"board", "hand", "current", "next", "score", "gameStep"})
        EXPECT_EQ(afterKill[key], paused[key]) << key << " comes from the last save";
    EXPECT_EQ(kill.back()["store"]["GameStep"], 1);
}

TEST(SimScenario, ABadScenarioOrAnImpossibleStepPrintsOneErrorAndExits2) {
    testing_support::TempDir dir("pipsaw-sim");
    struct Case {
        const char* name;
        std::string text;
        Json step;
        const char* says;
    } cases[] = {
        {"not JSON", "{\"steps\": [", nullptr, "not JSON"},
        {"an unknown action", R"({"steps": [{"start": true}, {"jump": 3}]})", 1, "no known action"},
        {"a cell that is not a pair", R"({"steps": [{"place": [1]}]})", 0, "cell [X, Y]"},
        {"an unknown button", R"({"steps": [{"press": "InGame.Nowhere"}]})", 0, "button name"},
        {"a drop with no group in the holder (still on the menu)",
         R"({"steps": [{"wait": 0.5}, {"place": [2, 2]}]})", 1, "no group to place"},
    };
    for (const Case& c : cases) {
        auto file = dir / "scenario.json";
        std::ofstream(file) << c.text;
        auto r = RunSim("scenario '" + file.string() + "'");
        EXPECT_EQ(r.code, 2) << c.name << ": " << r.output;
        auto lines = JsonLines(r.output);
        ASSERT_FALSE(lines.empty()) << c.name;
        const Json& error = lines.back();
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const Json& l) { return l.contains("error"); }),
                  1)
            << c.name;
        EXPECT_EQ(error["step"], c.step) << c.name;
        EXPECT_NE(error["error"].get<std::string>().find(c.says), std::string::npos)
            << c.name << ": " << error;
    }
}

TEST(SimAutoplay, GreedyOutscoresRandomOverTheSameSeeds) {
    testing_support::TempDir dir("pipsaw-sim");
    double mean[2] = {};
    const char* policies[] = {"random", "greedy"};
    for (int i = 0; i < 2; ++i) {
        auto out = dir / (std::string(policies[i]) + ".json");
        auto plot = dir / (std::string(policies[i]) + ".png");
        auto r = RunSim(std::string("autoplay --games 10 --seed 4 --policy ") + policies[i] +
                        " --out '" + out.string() + "' --plot '" + plot.string() + "'");
        ASSERT_EQ(r.code, 0) << r.output;
        auto parsed = engine::json::Parse(testing_support::ReadFile(out));
        ASSERT_TRUE(parsed) << r.output;
        const Json& s = *parsed;
        EXPECT_EQ(s["games"], 10);
        EXPECT_FALSE(s.contains("stoppedBy")) << s;
        EXPECT_EQ(s["predictionMisses"], 0) << "the bot reads the rules as the game plays them";
        EXPECT_GT(s["dropsPerGame"].get<double>(), 5);
        EXPECT_GT(s["speedup"].get<double>(), 1);
        EXPECT_GE(s["p90"].get<double>(), s["median"].get<double>());
        EXPECT_GE(s["best"].get<double>(), s["p90"].get<double>());
        EXPECT_EQ(testing_support::ReadFile(plot).substr(1, 3), "PNG");
        mean[i] = s["mean"].get<double>();
    }
    EXPECT_GT(mean[1], mean[0]) << "greedy " << mean[1] << " vs random " << mean[0];
}

TEST(SimAutoplay, BadFlagsPrintUsage) {
    for (const char* args : {"autoplay", "autoplay --games 0", "autoplay --games 3 --policy best",
                             "autoplay --games 2 --frobnicate 1", "dance"}) {
        auto r = RunSim(args);
        EXPECT_EQ(r.code, 2) << args;
        EXPECT_NE(r.output.find("usage: pipsaw-sim"), std::string::npos) << args << r.output;
    }
}

}  // namespace
