// The simulator: the bot's reading of the rules, and the real binary playing scenarios and games
// through the player's input.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "AppHost.h"
#include "Autoplay.h"
#include "Bot.h"
#include "WatchedRewards.h"
#include "dice/supply/ApplicationModel.h"
#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "engine/store/KeyValueStore.h"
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

// The greedy bot takes the extra die whose best drop scores most: the row rocket along a row of
// dice, the column rocket along a column, the diamond between two diamonds in a crowd.
TEST(SimBot, GreedyTakesTheExtraDieThatScoresMost) {
    engine::Random random(3);
    struct Case {
        sim::Grid grid;
        int die;
    };
    const Case cases[] = {
        {GridOf({{}, {1}, {2}, {3}, {4}}), 8},
        {GridOf({{1, 2, 3, 4}}), 9},
        {GridOf({{6, 6, 6}, {7, 0, 7}, {6, 6, 6}}), 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sim::ChooseExtraDie(sim::Policy::Greedy, c.grid, random), c.die) << c.die;
    for (int i = 0; i < 20; ++i) {
        const int die = sim::ChooseExtraDie(sim::Policy::Random, GridOf({}), random);
        EXPECT_TRUE(die >= 7 && die <= 9) << die;
    }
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

// The free bomb through its lesson's back button, then a reward break closed early: shown in
// the lines while it runs, no bomb after it.
TEST(SimScenario, TheBombLessonAndARewardBreakThroughTheirButtons) {
    auto lines = Play("bomb_lesson_and_break");
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[1]["screens"], Json::parse(R"(["InGame", "TurorialSingleBombPopUp"])"));
    EXPECT_EQ(lines[4]["hand"], Json::parse("[10]")) << "the free bomb";
    EXPECT_EQ(lines[4]["events"][0]["values"], Json::parse(R"(["single_bomb"])"));
    EXPECT_FALSE(lines[6].contains("rewardBreak"));
    EXPECT_EQ(lines[7]["rewardBreak"]["position"], "single_bomb");
    EXPECT_LT(lines[8]["rewardBreak"]["remaining"].get<double>(),
              lines[7]["rewardBreak"]["remaining"].get<double>() - 2.9);
    EXPECT_FALSE(lines[9].contains("rewardBreak")) << "closed";
    EXPECT_EQ(lines[9]["hand"], lines[6]["hand"]) << "closed early: no bomb";
    EXPECT_TRUE(lines[9]["events"].empty());
}

// The app quits in the tenth of a second between the lesson's close and its free bomb: the
// bomb is still due after the restart, with its lesson, and comes once.
TEST(SimScenario, AQuitBeforeTheFreeBombArrivesKeepsItDue) {
    auto lines = Play("bomb_lesson_quit");
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[3]["hand"], Json::parse("[2]")) << "quit before the bomb came";
    EXPECT_EQ(lines[6]["screens"], Json::parse(R"(["InGame", "TurorialSingleBombPopUp"])"))
        << "the lesson again";
    EXPECT_EQ(lines[9]["hand"], Json::parse("[10]")) << "the free bomb";
    EXPECT_EQ(lines[11]["store"]["SingleBombCount"], 2) << "one bomb, kept at the next quit";
    EXPECT_EQ(lines[11]["store"]["CurrenDiceNumGroup"], "[10]");
    EXPECT_EQ(lines[11]["store"]["TutorialSingeBomb"], 1);
}

// A fresh install's first game through the player's input: each step's overlay, the lesson
// quit at its fourth step and resumed on its board with the pair already turned, then the end.
TEST(SimScenario, TheFirstGameTeachesEachStepAndResumesAQuitLessonWithItsPairTurned) {
    auto lines = Play("dice_lesson");
    ASSERT_EQ(lines.size(), 11u);
    struct Expect {
        int line, page;
        size_t cutouts;
    };
    for (const Expect e : {Expect{0, 0, 1},
                           {1, 1, 2},
                           {2, 2, 0},
                           {3, 3, 2},
                           {5, 3, 2},
                           {6, 3, 2},
                           {7, 4, 0},
                           {8, 5, 2}}) {
        SCOPED_TRACE(e.line);
        const Json& t = lines[e.line]["tutorial"];
        ASSERT_TRUE(t.is_object()) << lines[e.line].dump();
        EXPECT_EQ(t["page"], e.page);
        EXPECT_EQ(t["cutouts"].size(), e.cutouts);
        EXPECT_EQ(t["diamondStep"], 0);
        EXPECT_EQ(t["pigShown"], false);
        EXPECT_TRUE(t["jigsawStep"].is_null());
    }
    const Json& turned = lines[3]["tutorial"]["cutouts"];
    EXPECT_EQ(turned[0][0], turned[1][0]) << "step 3 lights two cells of one column";
    EXPECT_EQ(lines[3]["turns"], 1);

    EXPECT_FALSE(lines[4].contains("tutorial")) << "the menu after the quit";
    // The pair of step 3 turns by itself once it has arrived.
    const Json& resumed = lines[6];
    EXPECT_EQ(resumed["hand"], Json::parse("[1, 2]"));
    EXPECT_EQ(resumed["turns"], 1);
    EXPECT_TRUE(resumed["tutorial"]["hand"].is_array()) << "the hand shows the drag";
    EXPECT_EQ(resumed["board"],
              Json::parse("[[0,0,0,0,0],[0,2,0,0,0],[0,1,1,0,0],[0,0,0,0,0],[0,0,0,0,0]]"));
    EXPECT_EQ(resumed["tutorial"]["cutouts"], lines[3]["tutorial"]["cutouts"]);

    EXPECT_FALSE(lines[9].contains("tutorial")) << "the lesson is over: no overlay";
    EXPECT_EQ(lines.back()["store"]["TutorialStep_1_0_16"], 6);
}

// A full piggy bank after the diamond hint: the hint is up at the start and its pig opens the
// offer.
TEST(SimScenario, ThePiggyBankHintsPigOpensTheOffer) {
    auto lines = Play("pig_hint");
    ASSERT_EQ(lines.size(), 3u);
    const Json& hint = lines[0]["tutorial"];
    ASSERT_TRUE(hint.is_object()) << lines[0].dump();
    EXPECT_EQ(hint["pigShown"], true);
    EXPECT_TRUE(hint["page"].is_null()) << "the first game is over";
    EXPECT_EQ(hint["diamondStep"], 3);
    EXPECT_FALSE(lines[1].contains("tutorial"));
    EXPECT_EQ(lines[1]["screens"], Json::parse(R"(["InGame", "ExtraDice"])"));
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

// Every game ends on a full board; with an advertisement always there and watched, the bot takes
// each game's one revive and plays on to the second full board. The first game starts with a full
// piggy bank, whose die the bot takes.
TEST(SimAutoplay, RevivesWheneverOfferedAndTakesTheFullPiggyBanksDie) {
    testing_support::TempDir dir("pipsaw-sim");
    const auto store = dir / "store.json";
    std::ofstream(store) << Json{
        {"TutorialStep_1_0_16", 6},
        {"TutorialDiamondStep", 3},
        {"TutorialPighengheng", 1},
        {"TutorialSingeBomb", 1},
        {"NextPigScore", 0}}.dump();
    std::string error;
    auto options = sim::ParseAutoplay({"--games", "2", "--seed", "4", "--store", store.string(),
                                       "--data-dir", (dir / "data").string()},
                                      error);
    ASSERT_TRUE(options) << error;
    std::ostringstream out;
    const int code = sim::RunAutoplay(
        *options, {testing_support::BuildDir() / "assets", testing_support::BuildDir() / "config"},
        out, WatchEveryAdvertisement);
    ASSERT_EQ(code, 0) << out.str();
    auto summary = engine::json::Parse(out.str());
    ASSERT_TRUE(summary) << out.str();
    EXPECT_EQ((*summary)["reviveOffers"], 2);
    EXPECT_EQ((*summary)["revives"], 2);
    EXPECT_GE((*summary)["extraDice"], 1);
}

TEST(SimAutoplay, BadFlagsPrintUsage) {
    for (const char* args :
         {"autoplay", "autoplay --games 0", "autoplay --games 3 --policy best",
          "autoplay --games 2 --frobnicate 1", "autoplay --games 2 --focus-losses -1",
          "scenario --data-dir", "scenario a.json b.json", "dance"}) {
        auto r = RunSim(args);
        EXPECT_EQ(r.code, 2) << args;
        EXPECT_NE(r.output.find("usage: pipsaw-sim"), std::string::npos) << args << r.output;
    }
}

// ---- Pieces

constexpr const char* kPieceCounters[] = {"piece_ingame", "piece_out", "score_ingame_need",
                                          "piece_merge_status", "current_lock_index"};

// The pictures a home stock of `pieces` unlocks from none at the shipped prices (1, 5, 10, then
// 15 up to the tenth picture), and the stock left.
int UnlockedBy(int pieces, int& left) {
    const int prices[] = {1, 5, 10, 15, 15, 15, 15, 15, 15, 15};
    int unlocked = 0;
    for (int price : prices) {
        if (pieces < price) break;
        pieces -= price;
        ++unlocked;
    }
    left = pieces;
    return unlocked;
}

// The dice scenario with every group dealt able to carry a marker: the counters on each line move
// with the game (a piece collected, the finished game marked for transfer) and the last line's
// counters are what the store holds.
TEST(SimScenario, EveryLineShowsThePieceCounters) {
    testing_support::TempDir dir("pipsaw-sim");
    auto scenario = engine::json::Parse(testing_support::ReadFile(Scenario("normal_game")));
    ASSERT_TRUE(scenario);
    (*scenario)["store"]["score_ingame_need"] = -1;
    const auto file = dir / "pieces.json";
    std::ofstream(file) << scenario->dump();
    auto r = RunSim("scenario '" + file.string() + "'");
    ASSERT_EQ(r.code, 0) << r.output;
    auto lines = JsonLines(r.output);
    ASSERT_GE(lines.size(), 2u) << r.output;
    const Json& store = lines.back()["store"];
    const Json* over = nullptr;  // the first line after the game ended
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        const Json& pieces = lines[i]["pieces"];
        ASSERT_TRUE(pieces.is_object()) << lines[i];
        EXPECT_EQ(pieces.size(), std::size(kPieceCounters)) << pieces;
        for (const char* key : kPieceCounters) EXPECT_TRUE(pieces[key].is_number_integer()) << key;
        if (!over && i > 0 && lines[i]["state"] != "Ingame") over = &lines[i];
    }
    ASSERT_TRUE(over) << "the scenario finishes its game";
    EXPECT_GT((*over)["pieces"]["piece_ingame"], 0) << "merged marked dice were counted";
    EXPECT_EQ((*over)["pieces"]["piece_merge_status"], 1) << "the finished game awaits transfer";
    const Json& last = lines[lines.size() - 2]["pieces"];
    for (const char* key : kPieceCounters)
        EXPECT_EQ(last[key], store.value(key, 0)) << key << " as stored";
}

// One player's games in a row on one store: the pieces collected are transferred after each game
// as the menu does, once, and buy the pictures in order; the summary, the prices and the stored
// counters agree.
TEST(SimAutoplay, CollectedPiecesUnlockPicturesAsTheMenuWould) {
    testing_support::TempDir dir("pipsaw-sim");
    const auto data = dir / "data", out = dir / "summary.json";
    auto r = RunSim("autoplay --games 10 --seed 1 --data-dir '" + data.string() + "' --out '" +
                    out.string() + "'");
    ASSERT_EQ(r.code, 0) << r.output;
    auto parsed = engine::json::Parse(testing_support::ReadFile(out));
    ASSERT_TRUE(parsed) << r.output;
    const Json& s = *parsed;
    const double perGame = s["piecesPerGame"].get<double>();
    EXPECT_GT(perGame, 0) << "dice above the threshold get markers and merges collect them";
    const int collected = static_cast<int>(std::lround(perGame * 10));
    int left = 0;
    const int unlocked = UnlockedBy(collected, left);
    EXPECT_GT(unlocked, 0);
    EXPECT_EQ(s["unlockedAfter"], Json({{"10", unlocked}})) << "only the games played";
    if (unlocked < 10) {
        EXPECT_TRUE(s["gamesToUnlockTen"].is_null());
    }

    engine::KeyValueStore store((data / "store.db").string());
    EXPECT_EQ(store.GetInt("current_lock_index"), unlocked);
    EXPECT_EQ(store.GetInt("piece_out"), left) << "what the prices left of the pieces";
    EXPECT_EQ(store.GetInt("piece_ingame"), 0) << "the last game was transferred";
    EXPECT_EQ(store.GetInt("piece_merge_status"), 0);
}

// ---- Kills

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// pipsaw-sim started with `args`, its output going to `log`; -1 when it could not start.
pid_t Spawn(const std::vector<std::string>& args, const fs::path& log) {
    const std::string program = (testing_support::BuildDir() / "bin" / "pipsaw-sim").string();
    std::vector<std::string> words = {program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// A started program that is killed at the latest when the object goes, so a failed check does not
// leave it running.
struct Child {
    explicit Child(pid_t started) : pid(started) {}
    ~Child() { Kill(); }
    // Each returns the wait status: stopped, killed, or how it ended by itself.
    int Stop() { return Signal(SIGSTOP, WUNTRACED); }
    int Kill() { return Signal(SIGKILL, 0); }

    pid_t pid;
    bool ended = false;

  private:
    int Signal(int signal, int options) {
        int status = 0;
        if (pid <= 0 || ended) return status;
        kill(pid, signal);
        if (waitpid(pid, &status, options) != pid || !WIFSTOPPED(status)) ended = true;
        return status;
    }
};

// The stored game as a starting app reads it.
struct Stored {
    std::string problem;  // empty when the store is sound and every value readable
    int best = 0, score = 0, step = 0, stage = 1;
    bool inProgress = false, full = false;
};

Stored ReadStore(const fs::path& dir) {
    Stored s;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("store.db", 0) == 0 && name != "store.db" && name != "store.db-wal" &&
            name != "store.db-shm")
            s.problem += "a store file was moved aside: " + name + "; ";
    }
    engine::Log::Capture log;
    engine::KeyValueStore store((dir / "store.db").string());
    if (std::string report = store.IntegrityReport(); report != "ok")
        s.problem += "integrity: " + report + "; ";
    // The game's own reading, on a copy: the check must not write into the store it checks.
    engine::KeyValueStore copy;
    engine::KeyValueBatch batch;
    for (const auto& [key, value] : store.Entries()) {
        if (const int* i = std::get_if<int>(&value)) batch.SetInt(key, *i);
        if (const float* f = std::get_if<float>(&value)) batch.SetFloat(key, *f);
        if (const auto* text = std::get_if<std::string>(&value)) batch.SetString(key, *text);
    }
    copy.Commit(batch);
    ApplicationModel::Bind(copy);
    const ApplicationModel::Values& v = ApplicationModel::Get();
    s.best = v.HighestScore;
    s.score = v.CurrentScore;
    s.step = v.GameStep;
    s.stage = v.GameStage;
    s.inProgress = ApplicationModel::IsLoadSave();
    if (v.CurrenDiceNumArray) {
        s.full = true;
        for (const auto& column : *v.CurrenDiceNumArray)
            for (int n : column) s.full = s.full && n != 0;
    }
    ApplicationModel::Unbind();
    for (const std::string& line : log.Lines())
        if (line.find("KeyValueStore") != std::string::npos ||
            line.find("unreadable") != std::string::npos)
            s.problem += line + "; ";
    return s;
}

// The first game the app started after `offset` bytes of its analytics log, as
// {"event": ..., "attributes": {...}}; null when it started none.
Json FirstGameEvent(const fs::path& analytics, size_t offset) {
    const std::string all = testing_support::ReadFile(analytics);
    std::istringstream in(offset < all.size() ? all.substr(offset) : "");
    std::string line;
    while (std::getline(in, line)) {
        auto parsed = engine::json::Parse(line);  // a line cut by the kill does not parse
        if (!parsed || !parsed->contains("event")) continue;
        const std::string event = (*parsed)["event"].get<std::string>();
        if (event == "game_start" || event == "game_continue") return *parsed;
    }
    return nullptr;
}

// The scores of the finished games whose reset is stored, so their best must be too: those a
// fresh game followed, and the last one when the store holds its reset (the next game number, no
// step, no score). A finish cut short by the kill reports its score, but its game comes back.
// (The bot never restarts a game, which reports a finish without keeping its best.)
std::vector<int> StoredFinishes(const fs::path& analytics, const Stored& stored) {
    std::vector<int> scores;
    std::optional<Json> finish;
    std::istringstream in(testing_support::ReadFile(analytics));
    std::string line;
    while (std::getline(in, line)) {
        auto parsed = engine::json::Parse(line);
        if (!parsed || !parsed->contains("event")) continue;
        const std::string event = (*parsed)["event"].get<std::string>();
        if (event == "game_finish") finish = (*parsed)["attributes"];
        if (event == "game_start" && finish) scores.push_back((*finish)["score"].get<int>());
        if (event == "game_start" || event == "game_continue") finish.reset();
    }
    if (finish && !stored.inProgress && stored.step == 0 &&
        stored.stage == (*finish)["level"].get<int>() + 1)
        scores.push_back((*finish)["score"].get<int>());
    return scores;
}

// What the app must report when it starts a game from `stored`.
Json ResumedEvent(const Stored& stored) {
    // A full board counts as a finished game: the next one starts.
    if (stored.inProgress && !stored.full)
        return {{"event", "game_continue"},
                {"attributes", {{"score", stored.score}, {"step", stored.step}}}};
    return {{"event", "game_start"},
            {"attributes", {{"level", stored.stage + (stored.full ? 1 : 0)}}}};
}

// The data folder's store files and analytics log as they are at this moment, in `to`.
void CopyStore(const fs::path& from, const fs::path& to) {
    fs::remove_all(to);
    fs::create_directories(to);
    for (const char* name : {"store.db", "store.db-wal", "analytics.jsonl"})
        if (fs::exists(from / name)) fs::copy_file(from / name, to / name);
}

// Games played by the bot on one kept data folder, with the app losing focus among the drops,
// are ended by SIGKILL at random moments; between the kills, more moments are caught by freezing
// the process (SIGSTOP) and copying its store files, which is what a kill at that instant
// leaves. After each: the store is sound, every stored value reads, the best score never went
// down; after each kill the next app resumes the stored game (its first game event carries the
// stored step and score), and at the end a scenario resumes it with a group in hand.
TEST(SimKills, TheStoredGameSurvivesKillsAtRandomMoments) {
    // Every moment checked is a real kill; some land in the start-up itself.
    constexpr int kApps = 200;
    constexpr int kStartupKills = 20;      // apps killed before their first game starts
    constexpr int kMomentsPerApp = 1;      // frozen moments and the kill of each playing app
    constexpr int kPlayWindowMs = 400;     // after the first game started
    constexpr int kStartupWindowMs = 300;  // after the app was started
    sim::TempFolder base("/dev/shm");
    const fs::path data = base.Path() / "data";
    // Made here: on a loaded machine the first start-up kill can come before the app makes it.
    fs::create_directories(data);
    const fs::path frozen = base.Path() / "frozen";
    const fs::path log = base.Path() / "sim.log";
    std::mt19937 random(20261225);
    int moments = 0, resumes = 0, best = 0;
    Stored stored;  // as the last kill left it; an empty folder before the first app
    auto check = [&](const fs::path& dir, const std::string& when) {
        Stored now = ReadStore(dir);
        ++moments;
        EXPECT_EQ(now.problem, "") << when;
        EXPECT_GE(now.best, best) << when << ": the best score went down";
        best = std::max(best, now.best);
        for (int score : StoredFinishes(dir / "analytics.jsonl", now))
            EXPECT_GE(now.best, score) << when << ": a finished game's score is the best";
        return now;
    };
    for (int app = 0; app < kApps; ++app) {
        const bool startupKill = app % (kApps / kStartupKills) == 0;
        const size_t analyticsSize =
            fs::exists(data / "analytics.jsonl") ? fs::file_size(data / "analytics.jsonl") : 0;
        Child child(Spawn({"autoplay", "--games", "1000000", "--seed", std::to_string(app),
                           "--data-dir", data.string(), "--focus-losses", "120"},
                          log));
        ASSERT_GT(child.pid, 0);
        const auto started = Clock::now();
        std::vector<int> offsets;
        if (startupKill) {
            offsets.push_back(std::uniform_int_distribution<>(0, kStartupWindowMs)(random));
        } else {
            // Wait for the first game: play starts there.
            while (FirstGameEvent(data / "analytics.jsonl", analyticsSize).is_null() &&
                   Clock::now() - started < std::chrono::seconds(60))
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            for (int i = 0; i < kMomentsPerApp; ++i)
                offsets.push_back(std::uniform_int_distribution<>(0, kPlayWindowMs)(random));
            std::sort(offsets.begin(), offsets.end());
        }
        const auto from = Clock::now();
        for (size_t i = 0; i < offsets.size(); ++i) {
            std::this_thread::sleep_until(from + std::chrono::milliseconds(offsets[i]));
            const bool last = i + 1 == offsets.size();
            const int status = last ? child.Kill() : child.Stop();
            if (!last && WIFSTOPPED(status)) {
                CopyStore(data, frozen);
                kill(child.pid, SIGCONT);
                check(frozen, "app " + std::to_string(app) + ", moment " + std::to_string(i));
            } else if (!(last && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) {
                FAIL() << "app " << app << " ended by itself: " << testing_support::ReadFile(log);
            }
        }
        const Json first = FirstGameEvent(data / "analytics.jsonl", analyticsSize);
        if (!first.is_null()) {
            ++resumes;
            EXPECT_EQ(first, ResumedEvent(stored)) << "app " << app << " resumed the stored game";
        }
        stored = check(data, "after killing app " + std::to_string(app));
    }
    EXPECT_GE(moments, 200);
    EXPECT_GE(resumes, kApps - kStartupKills) << "every playing app started from the store";

    // The last kill's game, started by a player.
    const fs::path start = base.Path() / "start.json";
    std::ofstream(start) << R"({"steps": [{"start": true}]})";
    auto r = RunSim("scenario --data-dir '" + data.string() + "' '" + start.string() + "'");
    ASSERT_EQ(r.code, 0) << r.output;
    auto lines = JsonLines(r.output);
    ASSERT_GE(lines.size(), 2u) << r.output;
    const Json& resumed = lines[0];
    EXPECT_EQ(resumed["state"], "Ingame");
    EXPECT_FALSE(resumed["hand"].empty()) << "a group to play";
    if (stored.inProgress && !stored.full) {
        EXPECT_EQ(resumed["score"], stored.score);
        EXPECT_EQ(resumed["gameStep"], stored.step);
    }
}

}  // namespace
