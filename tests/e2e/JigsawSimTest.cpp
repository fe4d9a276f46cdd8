// The jigsaw game through the simulator, by the pointer only: a whole picture solved (some pieces
// turned first, some joined into groups before they snap), a quit and a crash in the middle, and
// the screenshots of a picture in progress and of its completion popup.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "AppHost.h"
#include "JigsawPlayer.h"
#include "JigsawView.h"
#include "SimScenarioRun.h"
#include "engine/data/Json.h"
#include "engine/render/SoftwareOutput.h"
#include "engine/ui/FrameComposer.h"
#include "jigsaw/play/JigsawClip.h"
#include "support/Programs.h"
#include "support/TestPaths.h"

namespace {

using engine::json::Json;

// The board of the shipped settings: 10.4 wide, 8 cells tall.
constexpr float kCell = 10.4f / 6;
// Puts piece 0 at (-4.333, -6.067), the lowest left cell of a board centred on the origin.
constexpr float kBiasX = (kCell - 10.4f) / 2, kBiasY = (kCell - 8 * kCell) / 2;

// The offsets move the goal away from the piece's exact place, to test snapping from nearby or to
// leave a piece loose. Target(14) is column 2, row 2, or (-0.867, -2.6).
Json Target(int piece, float dx = 0, float dy = 0) {
    return Json::array({(piece % 6) * kCell + kBiasX + dx, (piece / 6) * kCell + kBiasY + dy});
}

// Picture 1 with every piece in the tray, upright and turnable, except the given turns.
Json Store(const std::vector<std::pair<int, int>>& turned) {
    // Status 0 is a piece in the tray, so it has no board position, and group 0 means it is joined
    // to nothing. The turn counts quarter turns.
    Json data = Json::array();
    for (int i = 0; i < 48; ++i) {
        int rot = 0;
        for (auto [p, r] : turned)
            if (p == i) rot = r;
        data.push_back({{"Index", i},
                        {"Status", 0},
                        {"BoradPosition", nullptr},
                        {"RotateIndex", rot},
                        {"Group", 0}});
    }
    Json record = {{"index", 1},       {"id", "jigsaw_002"}, {"side", {{"X", 6}, {"Y", 8}}},
                   {"isRotate", true}, {"progress", 1},      {"totalSpend", 0},
                   {"data", data}};
    // The finished tutorial flag keeps the lesson from starting, and a lock index of 3 leaves
    // picture 1 open to play.
    return {{"jigsaw_tutorial", 1},
            {"current_lock_index", 3},
            {"jigsawProgressDataLstV2", Json::array({record})}};
}

// A bad exit code is recorded without stopping the test, so callers must assert the number of
// lines before they index them.
std::vector<Json> RunScenario(const Json& scenario) {
    SimRun run = RunSimScenario(scenario);
    EXPECT_EQ(run.code, 0) << run.output.substr(0, 2000);
    return run.lines;
}

// Indexes by position, which relies on the clips being listed in piece order.
const Json& ClipIn(const Json& line, int piece) {
    return line["jigsaw"]["clips"][piece];
}

// Status, turn, group and place of every clip: what a reopened picture must show again.
Json Layout(const Json& line) {
    // Groups are compared only as joined or not, so a reopened picture may number them
    // differently. The position counts only for a loose piece (status 1); for the others it is
    // replaced by null.
    Json out = Json::array();
    for (const Json& c : line["jigsaw"]["clips"])
        out.push_back(Json::array(
            {c["status"], c["rot"], c["group"] != 0, c["status"] == 1 ? c["pos"] : Json(nullptr)}));
    return out;
}

// Null args match an event of that name whatever its arguments.
bool Has(const Json& events, const std::string& name, const Json& args) {
    for (const Json& e : events)
        if (e["name"] == name && (args.is_null() || e["args"] == args)) return true;
    return false;
}

TEST(JigsawSim, AWholePictureSolvedByThePointerWithTurnsAndGroups) {
    Json steps = Json::array({{{"picture", 1}}});
    // Turned pieces: let go on their places they stay loose until tapped upright.
    steps.push_back({{"pull", 7}, {"to", Target(7)}});
    // Piece 7 starts at turn 3, so a single tap brings it round to upright; piece 22 starts at
    // turn 2 and needs two.
    steps.push_back({{"tap_clip", 7}});
    steps.push_back({{"pull", 22}, {"to", Target(22, 0.3f, 0.2f)}});
    steps.push_back({{"tap_clip", 22}});
    steps.push_back({{"tap_clip", 22}});
    // Three neighbours joined away from their places, then dragged home as one.
    steps.push_back({{"pull", 14}, {"to", Target(14, 2.2f, 1.0f)}});
    // Piece 15 is the right-hand neighbour of 14 and 20 the one above it. Their offsets differ
    // from that of 14 by at most 0.15, close enough to join, while all three stay far from their
    // own places.
    steps.push_back({{"pull", 15}, {"to", Target(15, 2.35f, 1.05f)}});
    steps.push_back({{"pull", 20}, {"to", Target(20, 2.3f, 0.9f)}});
    // Only piece 14 is dragged; 15 and 20 must arrive with it through the group.
    steps.push_back({{"drag", 14}, {"to", Target(14)}});
    // One taken back into the tray, the strip scrolled.
    steps.push_back({{"pull", 30}, {"to", Json::array({1.0f, 2.0f})}});
    // Piece 30 goes back to the tray, so the loop below can pull it again like the others.
    steps.push_back({{"drag", 30}, {"to_tray_x", 600}});
    steps.push_back({{"scroll_tray", 2}});
    // This is 13, the index of the first pull in the loop. The loop adds 48 - 5 = 43 pulls, so the
    // last step is 55.
    const size_t placedFrom = steps.size();
    for (int p = 0; p < 48; ++p)
        if (p != 7 && p != 22 && p != 14 && p != 15 && p != 20)
            steps.push_back({{"pull", p}, {"to", Target(p, 0.25f, -0.2f)}});
    auto lines = RunScenario({{"seed", 3}, {"store", Store({{7, 3}, {22, 2}})}, {"steps", steps}});
    ASSERT_EQ(lines.size(), steps.size() + 1);

    // The store already holds a record for picture 1, so opening it counts as continuing.
    EXPECT_EQ(lines[0]["jigsawEvents"][0]["args"], Json::parse(R"(["continue", 1])"));
    EXPECT_EQ(ClipIn(lines[1], 7)["status"], 1) << "turned: stays loose on its place";
    EXPECT_EQ(ClipIn(lines[2], 7)["status"], 2) << "tapped upright: snaps";
    EXPECT_EQ(ClipIn(lines[4], 22)["status"], 1) << "one quarter short";
    EXPECT_EQ(ClipIn(lines[5], 22)["status"], 2);
    const Json& joined = lines[8];
    const int group = ClipIn(joined, 14)["group"];
    // A joined group gets a number of 2000 or more, unlike the 0 of a single piece.
    EXPECT_GE(group, 2000);
    EXPECT_EQ(ClipIn(joined, 15)["group"], group);
    EXPECT_EQ(ClipIn(joined, 20)["group"], group);
    EXPECT_TRUE(Has(joined["jigsawEvents"], "OnClipGroupAdd", nullptr));
    for (int p : {14, 15, 20}) EXPECT_EQ(ClipIn(joined, p)["status"], 1) << p;
    for (int p : {14, 15, 20}) EXPECT_EQ(ClipIn(lines[9], p)["status"], 2) << "snapped as one";
    EXPECT_EQ(ClipIn(lines[11], 30)["status"], 0) << "back in the tray";
    EXPECT_NE(lines[12]["jigsaw"]["shown"], lines[11]["jigsaw"]["shown"]) << "scrolled";
    // Each piece must be complete in the report of its own pull, despite being let go 0.25 and 0.2
    // off its place.
    for (size_t i = placedFrom; i < steps.size(); ++i)
        EXPECT_EQ(ClipIn(lines[i], steps[i]["pull"].get<int>())["status"], 2) << steps[i];

    const Json& last = lines[steps.size() - 1];
    EXPECT_EQ(last["jigsaw"]["restClipNumber"], 0);
    EXPECT_EQ(last["jigsaw"]["popup"], "JigsawComplete");
    EXPECT_TRUE(Has(last["jigsawEvents"], "OnJigsawComplete", nullptr));
    EXPECT_EQ(last["jigsawEvents"].back()["args"][0], "first_complete");
    const Json& store = lines.back()["store"];
    EXPECT_EQ(store["finish_count"], 1);
    // The list of completed pictures is stored as text, so it is compared with a string and not
    // with an array.
    EXPECT_EQ(store["jigsawCompleteLstV2"], "[1]");
}

TEST(JigsawSim, AQuitKeepsEveryClipWhereItWasAndACrashLosesOnlyWhatCameAfterTheLastSave) {
    Json steps = Json::parse(R"([{"picture": 1}])");
    steps.push_back({{"pull", 3}, {"to", Json::array({-1.3f, 2.7f})}});
    steps.push_back({{"pull", 9}, {"to", Json::array({2.1f, -1.4f})}});
    // Piece 10 belongs one cell to the right of 9; being 0.1 and 0.05 off that spot still joins
    // them.
    steps.push_back({{"pull", 10}, {"to", Json::array({2.1f + kCell + 0.1f, -1.35f})}});  // joins 9
    // Let go near its own place, so the saved layout also holds a snapped piece beside loose,
    // joined and turned ones.
    steps.push_back({{"pull", 40}, {"to", Target(40, 0.2f, 0.1f)}});
    steps.push_back({{"pull", 5}, {"to", Json::array({0.4f, 0.4f})}});
    steps.push_back({{"tap_clip", 5}});
    steps.push_back({{"quit", true}});
    steps.push_back({{"picture", 1}});  // 8
    steps.push_back({{"pull", 11}, {"to", Json::array({-2.0f, -3.0f})}});
    steps.push_back({{"pause", true}});  // 10: a save point
    steps.push_back({{"resume", true}});
    steps.push_back({{"pull", 12}, {"to", Json::array({-3.0f, 3.0f})}});
    steps.push_back({{"drag", 3}, {"to", Json::array({1.0f, 1.0f})}});
    steps.push_back({{"kill", true}});
    steps.push_back({{"picture", 1}});  // 15
    auto lines = RunScenario({{"seed", 5}, {"store", Store({})}, {"steps", steps}});
    ASSERT_EQ(lines.size(), steps.size() + 1);
    EXPECT_GE(ClipIn(lines[3], 9)["group"].get<int>(), 2000) << "joined before the quit";
    EXPECT_EQ(ClipIn(lines[6], 5)["rot"], 1);

    EXPECT_EQ(Layout(lines[8]), Layout(lines[6])) << "reopened after the quit as it was left";
    EXPECT_EQ(lines[8]["jigsawEvents"][0]["args"], Json::parse(R"(["continue", 1])"));
    // Without this difference the next check would prove nothing, since there would be no later
    // move to lose.
    EXPECT_NE(Layout(lines[13]), Layout(lines[9])) << "moved after the save";
    EXPECT_EQ(Layout(lines[15]), Layout(lines[9])) << "the crash loses what came after the pause";
}

// Many distinct colours: the scene is drawn, not a cleared surface.
size_t Colours(const engine::SoftwareOutput& out) {
    // Samples every 97th pixel, four bytes each, and stops at 256 colours, which keeps the count
    // cheap and still above the 200 the test asks for.
    std::set<uint32_t> colours;
    const auto& px = out.Frame().rgba;
    for (size_t i = 0; i + 3 < px.size() && colours.size() < 256; i += 4 * 97)
        colours.insert(px[i] << 24 | px[i + 1] << 16 | px[i + 2] << 8 | px[i + 3]);
    return colours.size();
}

TEST(JigsawSim, ScreenshotsOfAPictureInProgressAndItsCompletionPopup) {
    // Declared before the app so that it is destroyed after it: the folder outlives the app that
    // keeps its store there.
    testing_support::TempDir data("pipsaw-jigsaw-shots");
    sim::AppHost app(
        {{testing_support::BuildDir() / "assets", testing_support::BuildDir() / "config"},
         data.Path(),
         (data / "store.db").string(),
         2,
         {}});
    // The store is seeded before the launch, so the app starts with the lesson done and picture 3
    // unlocked.
    app.Seed({{"jigsaw_tutorial", 1}, {"current_lock_index", 3}});
    ASSERT_TRUE(app.Launch());
    // Half the 1080 x 1920 reference, as the docs show it.
    engine::SoftwareOutput out{540, 960};
    engine::FrameComposer composer;
    composer.Render(app.World(), out);
    sim::JigsawPlayer player(app);
    // The player's calls return an error text; empty means success.
    ASSERT_EQ(player.OpenPicture(3), "");
    auto targetOf = [](int p, float dx = 0, float dy = 0) {
        return engine::Vec2{(p % 6) * kCell + kBiasX + dx, (p / 6) * kCell + kBiasY + dy};
    };
    // The lower left corner done, a group of three and some loose pieces.
    for (int p : {0, 1, 2, 6, 7, 8, 12, 13}) ASSERT_EQ(player.Pull(p, targetOf(p)), "") << p;
    // Pieces 28 and 33 belong to the right of and above 27. All three are set exactly one cell
    // apart, away from their places, so they join but do not snap.
    ASSERT_EQ(player.Pull(27, {1.2f, 3.1f}), "");
    ASSERT_EQ(player.Pull(28, {1.2f + kCell, 3.1f}), "");
    ASSERT_EQ(player.Pull(33, {1.2f, 3.1f + kCell}), "");
    // Naming the tuple in the first element gives the list its type; the other two are converted
    // to it.
    for (auto [p, x, y] : {std::tuple{44, -3.0f, 4.8f}, {17, 3.4f, -1.2f}, {40, -2.2f, 1.0f}})
        ASSERT_EQ(player.Pull(p, {x, y}), "") << p;
    app.Host().Frames(30);
    auto dir = testing_support::BuildDir() / "screenshots";
    // Succeeds too when the folder is already there; it has to exist before the picture is
    // written.
    std::filesystem::create_directories(dir);
    composer.Render(app.World(), out);
    EXPECT_GE(Colours(out), 200u);
    ASSERT_TRUE(out.SavePng((dir / "jigsaw-progress.png").string()));

    for (int p = 0; p < 48; ++p) {
        ZEPT::JigsawClip* clip = sim::JigsawClipOf(app.World(), p);
        ASSERT_NE(clip, nullptr);
        // Complete pieces are passed over, including 28 and 33, which go home with 27 when their
        // group is dragged. Nothing is moved once the popup is up.
        if (sim::JigsawPopup(app.World()).empty() && clip->Status() != ZEPT::ClipStatus::Complete) {
            // A piece still in the tray has to be pulled out of it, while a loose one is dragged
            // across the board.
            const std::string error = clip->Status() == ZEPT::ClipStatus::Scroll
                                          ? player.Pull(p, targetOf(p))
                                          : player.Drag(p, targetOf(p));
            ASSERT_EQ(error, "") << p;
        }
    }
    EXPECT_EQ(sim::JigsawPopup(app.World()), "JigsawComplete");
    app.Host().Advance(2.5f);
    composer.Render(app.World(), out);
    EXPECT_GE(Colours(out), 200u);
    ASSERT_TRUE(out.SavePng((dir / "jigsaw-complete-popup.png").string()));
}

}  // namespace
