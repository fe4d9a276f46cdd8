// A new player through the simulator, on one kept data folder: the first menu with its hint on
// the dice game, the dice lesson, whole games by the bot until the first picture unlocks, the
// jigsaw lesson on it and the rest of the picture, then a new instance in which no lesson comes
// back. A store whose lessons are done shows none of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/data/Json.h"
#include "support/Programs.h"
#include "support/TestPaths.h"

namespace {

using engine::json::Json;

// The 10.4 width is shared by six columns, so a cell is 10.4 / 6, about 1.733, and the rows use
// the same size.
constexpr float kCell = 10.4f / 6;
// These are the coordinates of piece 0 on a board centred on the origin: x = (1.733 - 10.4) / 2 =
// -4.333 and y = (1.733 - 13.867) / 2 = -6.067.
constexpr float kBiasX = (kCell - 10.4f) / 2, kBiasY = (kCell - 8 * kCell) / 2;
// The order matters, because the lesson's step counter is checked after each drag. Piece 42 is
// absent since the test never moves it.
constexpr int kLessonPieces[] = {43, 44, 36, 30, 37};

// Pieces are numbered row by row, six to a row. Piece 43 is column 1 of row 7, so its place is
// (1.733 - 4.333, 12.133 - 6.067) = (-2.6, 6.067).
Json Target(int piece) {
    return Json::array({(piece % 6) * kCell + kBiasX, (piece / 6) * kCell + kBiasY});
}

struct SimRun {
    int code = 0;
    std::string output;
    std::vector<Json> lines;
};

// Keeps the whole output for failure messages and, in printed order, the lines that parse as JSON
// objects; other text is skipped without failing the run.
SimRun Sim(const std::string& args) {
    auto r = testing_support::RunProgram("pipsaw-sim", args);
    SimRun run{r.code, r.output, {}};
    std::istringstream in(r.output);
    for (std::string line; std::getline(in, line);)
        if (auto parsed = engine::json::Parse(line); parsed && parsed->is_object())
            run.lines.push_back(*parsed);
    return run;
}

// The lines' step reports (all but the final store).
std::vector<Json> Steps(const SimRun& run) {
    // With the final line dropped, index i is the report of scenario step i. The tests check the
    // size first because their indexing relies on this.
    std::vector<Json> steps;
    for (const Json& line : run.lines)
        if (!line.contains("final")) steps.push_back(line);
    return steps;
}

// A substring match over the log of all the given steps, so "Tutorial Start At" matches whatever
// follows it.
bool Logged(const std::vector<Json>& steps, const std::string& text) {
    for (const Json& step : steps)
        for (const Json& line : step["log"])
            if (line.get<std::string>().find(text) != std::string::npos) return true;
    return false;
}

// Looks a page up by its index field, not by its position in the array. The result is null without
// a menu or such a page; otherwise it points into the line and must not outlive it.
const Json* PageOf(const Json& line, int index) {
    if (!line.contains("menu")) return nullptr;
    for (const Json& page : line["menu"]["pages"])
        if (page["index"] == index) return &page;
    return nullptr;
}

class FirstInstall : public ::testing::Test {
  protected:
    // Must stay above data, whose initializer reads it: members are initialized in declaration
    // order.
    testing_support::TempDir root{"pipsaw-first-install"};
    // Every run of one test gets this same folder, so what one run stores is what the next starts
    // from. The leading space lets it be appended straight to a command.
    std::string data = " --data-dir '" + (root / "data").string() + "'";

    SimRun Scenario(const Json& scenario) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the simulator reads it.
        std::ofstream(root / "scenario.json") << engine::json::Dump(scenario);
        SimRun run = Sim("scenario" + data + " '" + (root / "scenario.json").string() + "'");
        EXPECT_EQ(run.code, 0) << run.output.substr(0, 2000);
        return run;
    }
};

TEST_F(FirstInstall, BothLessonsOnceFromTheFirstMenuToAFinishedGameAndAFinishedFirstPicture) {
    // The dice lesson: a single, a pair, a turn, the turned pair, a turn, the turned pair.
    SimRun lesson = Scenario(
        {{"seed", 1}, {"steps", Json::parse(R"([{"wait": 0.5}, {"start": true}, {"place": [2, 2]},
             {"place": [1, 1]}, {"tap": 1}, {"place": [3, 2]}, {"tap": 1}, {"place": [2, 2]}])")}});
    const auto first = Steps(lesson);
    ASSERT_EQ(first.size(), 8u);
    EXPECT_TRUE(first[0]["menu"]["playHand"]) << "the first menu points at the dice game";
    EXPECT_EQ((*PageOf(first[0], 0))["state"], "next") << "the picture its first piece unlocks";
    EXPECT_FALSE((*PageOf(first[0], 0))["hand"]);
    EXPECT_TRUE(Logged(first, "Tutorial Start At 0"));
    // Six placements and taps follow the start, and the stored step is 6.
    EXPECT_EQ(lesson.lines.back()["store"]["TutorialStep_1_0_16"], 6);

    // The bot finishes that game and plays on until the first picture unlocks.
    SimRun games =
        Sim("autoplay --games 3 --seed 2 --out '" + (root / "games.json").string() + "'" + data);
    ASSERT_EQ(games.code, 0) << games.output.substr(0, 2000);

    Json steps = Json::array({{{"wait", 1}}, {{"picture", 0}}});
    for (int piece : kLessonPieces) steps.push_back({{"drag", piece}, {"to", Target(piece)}});
    // Two opening steps and five lesson drags make this 7, the index of the first pull from the
    // tray.
    const size_t trayFrom = steps.size();
    for (int p = 0; p < 48; ++p)
        if (p != 42 && std::find(std::begin(kLessonPieces), std::end(kLessonPieces), p) ==
                           std::end(kLessonPieces))
            steps.push_back({{"pull", p}, {"to", Target(p)}});
    // Leaving out piece 42 and the five lesson pieces gives 42 pulls at indices 7 to 48, so this
    // is 48, the pull that completes the picture.
    const size_t solved = steps.size() - 1;
    steps.push_back({{"wait", 3}});
    steps.push_back({{"press", "JigsawComplete.Home"}});
    steps.push_back({{"wait", 2}});
    // A new instance: no hint, no lesson; the dice game starts as an ordinary one.
    steps.push_back({{"quit", true}});
    steps.push_back({{"start", true}});
    // No store is given here: progress comes from the data folder the two earlier runs used.
    SimRun picture = Scenario({{"seed", 3}, {"steps", steps}});
    const auto second = Steps(picture);
    ASSERT_EQ(second.size(), steps.size());

    const Json& menu = second[0];
    EXPECT_GE(menu["pieces"]["current_lock_index"].get<int>(), 1) << "a picture was unlocked";
    EXPECT_FALSE(menu["menu"]["playHand"]);
    ASSERT_NE(PageOf(menu, 0), nullptr);
    EXPECT_EQ((*PageOf(menu, 0))["state"], "play");
    EXPECT_TRUE((*PageOf(menu, 0))["hand"]) << "the first picture's hint";
    EXPECT_EQ(second[1]["tutorial"]["jigsawStep"], 0);
    // Indices 2 to 5 are the first four drags, which report lesson steps 1 to 4; the fifth drag,
    // at index 6, ends the lesson.
    for (size_t i = 2; i < trayFrom - 1; ++i)
        EXPECT_EQ(second[i]["tutorial"]["jigsawStep"], static_cast<int>(i) - 1);
    EXPECT_FALSE(second[trayFrom - 1].contains("tutorial")) << "over after the fifth piece";
    EXPECT_EQ(second[solved]["jigsaw"]["popup"], "JigsawComplete");
    for (size_t i = trayFrom - 1; i < second.size(); ++i)
        EXPECT_FALSE(second[i].contains("tutorial")) << "step " << i;
    const Json& home = second[solved + 3];
    ASSERT_NE(PageOf(home, 0), nullptr);
    EXPECT_EQ((*PageOf(home, 0))["state"], "complete");
    EXPECT_FALSE((*PageOf(home, 0))["hand"]);
    // Index 52 is the quit itself, whose report already shows the new instance's menu.
    const Json& reopened = second[solved + 4];
    EXPECT_FALSE(reopened["menu"]["playHand"]);
    EXPECT_FALSE((*PageOf(reopened, 0))["hand"]);
    EXPECT_FALSE(Logged(second, "Tutorial Start At")) << "the dice lesson came back";
    EXPECT_EQ(second.back()["state"], "Ingame");
    // A missing key reads as 0 below, so a flag that was never stored fails the comparison.
    const Json& store = picture.lines.back()["store"];
    EXPECT_EQ(store.value("jigsaw_tutorial", 0), 1);
    EXPECT_EQ(store.value("TutorialDiceHand", 0), 1);
}

TEST_F(FirstInstall, AStoreWhoseLessonsAreDoneShowsNone) {
    // Besides the finished lessons, the lock index of 1 matters: it leaves picture 0 unlocked for
    // the scenario to open.
    const Json done = {{"TutorialStep_1_0_16", 6}, {"TutorialDiamondStep", 3},
                       {"TutorialPighengheng", 1}, {"TutorialSingeBomb", 1},
                       {"TutorialDiceHand", 1},    {"TutorialJigsawHand", 1},
                       {"jigsaw_tutorial", 1},     {"current_lock_index", 1}};
    SimRun run = Scenario(
        {{"seed", 1}, {"store", done}, {"steps", Json::parse(R"([{"wait": 1}, {"picture": 0},
                             {"press": "Jigsaw.Home"}, {"wait": 1}, {"start": true}])")}});
    const auto steps = Steps(run);
    ASSERT_EQ(steps.size(), 5u);
    EXPECT_FALSE(steps[0]["menu"]["playHand"]);
    EXPECT_FALSE((*PageOf(steps[0], 0))["hand"]);
    for (const Json& step : steps) EXPECT_FALSE(step.contains("tutorial")) << step["op"];
    ASSERT_TRUE(steps[1].contains("jigsaw")) << steps[1];
    // All 6 x 8 = 48 pieces are still to be placed, so none was put down in advance.
    EXPECT_EQ(steps[1]["jigsaw"]["restClipNumber"], 48) << "the ordinary build";
    EXPECT_FALSE(Logged(steps, "Tutorial Start At"));
    EXPECT_EQ(steps.back()["state"], "Ingame");
}

}  // namespace
