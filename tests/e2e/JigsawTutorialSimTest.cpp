// The jigsaw tutorial through the simulator, by the pointer only: a miss that flies back, the
// five pieces dragged onto their places, the tray that follows; and a quit half-way, after
// which the lesson starts again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SimScenarioRun.h"
#include "engine/data/Json.h"

namespace {

using engine::json::Json;

constexpr float kCell = 10.4f / 6;
constexpr float kBiasX = (kCell - 10.4f) / 2, kBiasY = (kCell - 8 * kCell) / 2;
// The tutorial's pieces after the placed one, in their order.
constexpr int kSteps[] = {43, 44, 36, 30, 37};

Json Target(int piece, float dx = 0) {
    return Json::array({(piece % 6) * kCell + kBiasX + dx, (piece / 6) * kCell + kBiasY});
}

std::vector<Json> RunScenario(const Json& scenario) {
    SimRun run = RunSimScenario(scenario);
    EXPECT_EQ(run.code, 0) << run.output.substr(0, 2000);
    return run.lines;
}

// A player whose first picture is unlocked and whose dice lesson is done.
const Json kStore = {{"current_lock_index", 1}, {"TutorialStep_1_0_16", 6}};

TEST(JigsawTutorialSim, AMissFliesBackThenFivePiecesAndTheTrayShows) {
    Json steps = Json::array({{{"picture", 0}}, {{"wait", 1}}});
    steps.push_back({{"drag", 43}, {"to", Target(43, 2.5f)}});
    for (int piece : kSteps) steps.push_back({{"drag", piece}, {"to", Target(piece)}});
    auto lines = RunScenario({{"seed", 1}, {"store", kStore}, {"steps", steps}});
    ASSERT_EQ(lines.size(), steps.size() + 1);

    const Json& start = lines[1]["tutorial"];
    EXPECT_EQ(start["jigsawStep"], 0);
    EXPECT_EQ(start["cutouts"].size(), 3u) << "the placed piece, the piece and its target";
    EXPECT_TRUE(start["hand"].is_array()) << "the hand shows after a second";
    EXPECT_EQ(lines[2]["tutorial"]["jigsawStep"], 0) << "the miss flew back";
    EXPECT_EQ(lines[2]["jigsaw"]["clips"][43]["status"], 1);
    for (int s = 1; s <= 4; ++s) {
        SCOPED_TRACE(s);
        const Json& line = lines[2 + s];
        EXPECT_EQ(line["tutorial"]["jigsawStep"], s);
        EXPECT_EQ(line["tutorial"]["cutouts"].size(), static_cast<size_t>(s + 3));
        EXPECT_EQ(line["jigsaw"]["clips"][kSteps[s - 1]]["status"], 2);
    }
    const Json& last = lines[7];
    EXPECT_FALSE(last.contains("tutorial")) << "the lesson is over";
    EXPECT_EQ(last["jigsaw"]["clips"][37]["status"], 2);
    EXPECT_EQ(lines.back()["store"]["jigsaw_tutorial"], 1);
}

TEST(JigsawTutorialSim, AQuitHalfWayStartsTheLessonAgain) {
    Json steps = Json::array({{{"picture", 0}}});
    steps.push_back({{"drag", 43}, {"to", Target(43)}});
    steps.push_back({{"drag", 44}, {"to", Target(44)}});
    steps.push_back({{"quit", true}});
    steps.push_back({{"picture", 0}});
    auto lines = RunScenario({{"seed", 1}, {"store", kStore}, {"steps", steps}});
    ASSERT_EQ(lines.size(), steps.size() + 1);
    EXPECT_EQ(lines[2]["tutorial"]["jigsawStep"], 2);
    EXPECT_FALSE(lines[3].contains("tutorial"));
    const Json& again = lines[4];
    EXPECT_EQ(again["tutorial"]["jigsawStep"], 0);
    EXPECT_EQ(again["jigsaw"]["clips"][43]["status"], 1);
    EXPECT_NEAR(again["jigsaw"]["clips"][43]["pos"][0].get<float>(), -0.3f, 1e-4f);
    EXPECT_NEAR(again["jigsaw"]["clips"][43]["pos"][1].get<float>(), 2.9f, 1e-4f);
    EXPECT_FALSE(lines.back()["store"].contains("jigsaw_tutorial")) << "never stored";
}

}  // namespace
