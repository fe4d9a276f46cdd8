// One player's whole loop through the simulator against a content server on a loopback port:
// dice games earn the pieces that unlock a picture the app does not ship, the gallery downloads
// it, the picture is solved, the menu plays the first-completion flourish on return, and a new
// instance on the same store shows the same counters and pages.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/data/Json.h"
#include "support/Programs.h"
#include "support/TestPaths.h"

namespace {

using engine::json::Json;
using testing_support::BuildDir;

// The board of the shipped settings: 10.4 wide, 8 cells tall.
constexpr float kCell = 10.4f / 6;
constexpr float kBiasX = (kCell - 10.4f) / 2, kBiasY = (kCell - 8 * kCell) / 2;

// `pipsaw-content serve` on a port the system picks, until destroyed.
class ContentServer {
  public:
    explicit ContentServer(const std::filesystem::path& folder, const std::filesystem::path& log) {
        pid_ = testing_support::Spawn(testing_support::ProgramPath("pipsaw-content") + " serve '" +
                                      folder.string() + "' --port 0 > '" + log.string() + "' 2>&1");
        const std::string prefix = "http://127.0.0.1:";
        for (int i = 0; i < 200 && pid_ > 0 && url_.empty(); ++i) {
            const std::string text = testing_support::ReadFile(log);
            const size_t at = text.find(prefix);
            const size_t end = text.find_first_not_of("0123456789", at + prefix.size());
            if (at != std::string::npos && end != std::string::npos && end > at + prefix.size())
                url_ = text.substr(at, end - at);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
    }
    ~ContentServer() { testing_support::Stop(pid_); }
    // Empty when the server did not start.
    const std::string& Url() const { return url_; }

  private:
    pid_t pid_ = -1;
    std::string url_;
};

std::vector<Json> JsonLines(const std::string& output) {
    std::vector<Json> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (auto parsed = engine::json::Parse(line); parsed && parsed->is_object())
            lines.push_back(*parsed);
    return lines;
}

void WriteJson(const std::filesystem::path& file, const Json& value) {
    std::ofstream(file) << engine::json::Dump(value);
}

const Json* PageOf(const Json& line, int index) {
    if (!line.contains("menu")) return nullptr;
    for (const Json& page : line["menu"]["pages"])
        if (page["index"] == index) return &page;
    return nullptr;
}

TEST(PieceLoop, GamesUnlockADownloadedPictureThatIsSolvedAndStaysCompleteAfterARestart) {
    testing_support::TempDir root("pipsaw-piece-loop");
    const auto content = root / "content", data = root / "data";
    std::filesystem::create_directories(content);
    ContentServer server(content, root / "serve.log");
    ASSERT_FALSE(server.Url().empty()) << testing_support::ReadFile(root / "serve.log");
    // Eleven pictures: the one beyond the ten the app ships comes only from the server.
    auto published = testing_support::RunProgram(
        "pipsaw-content", "publish '" + (BuildDir() / "pictures").string() + "' --base-url " +
                              server.Url() + " --out '" + content.string() + "' --limit 11");
    ASSERT_EQ(published.code, 0) << published.output;

    auto settings =
        engine::json::Parse(testing_support::ReadFile(BuildDir() / "config/settings.json"));
    ASSERT_TRUE(settings);
    (*settings)["contentServerBaseUrl"] = server.Url();
    WriteJson(root / "settings.json", *settings);
    const std::string common =
        " --data-dir '" + data.string() + "' --config '" + (root / "settings.json").string() + "'";

    // Every built-in picture unlocked and complete; one piece short of the eleventh.
    Json completed = Json::array();
    for (int i = 0; i < 10; ++i) completed.push_back(i);
    WriteJson(root / "store.json", {{"TutorialStep_1_0_16", 6},
                                    {"TutorialDiamondStep", 3},
                                    {"TutorialPighengheng", 1},
                                    {"TutorialSingeBomb", 1},
                                    {"TutorialDiceHand", 1},
                                    {"TutorialJigsawHand", 1},
                                    {"jigsaw_tutorial", 1},
                                    {"jigsawCompleteLstV2", engine::json::Dump(completed)},
                                    {"current_lock_index", 10},
                                    {"piece_out", 14}});
    auto games = testing_support::RunProgram(
        "pipsaw-sim", "autoplay --games 4 --seed 2 --store '" + (root / "store.json").string() +
                          "' --out '" + (root / "games.json").string() + "'" + common);
    ASSERT_EQ(games.code, 0) << games.output.substr(0, 2000);
    auto summary = engine::json::Parse(testing_support::ReadFile(root / "games.json"));
    ASSERT_TRUE(summary);
    ASSERT_GE((*summary)["piecesPerGame"].get<double>(), 0.25) << "no piece in four games";

    // The gallery shows the eleventh picture to download; it downloads, opens and is solved.
    Json steps = Json::array({{{"wait", 1}}, {{"gallery", 10}}, {{"gallery", 10}}});
    const size_t solveFrom = steps.size();
    for (int p = 0; p < 48; ++p)
        steps.push_back(
            {{"pull", p},
             {"to", Json::array({(p % 6) * kCell + kBiasX, (p / 6) * kCell + kBiasY})}});
    steps.push_back({{"wait", 3}});  // the popup's buttons come in after the picture
    steps.push_back({{"press", "JigsawComplete.Home"}});
    const size_t homeAt = steps.size() - 1;
    for (int i = 0; i < 12; ++i) steps.push_back({{"wait", 0.25}});
    steps.push_back({{"quit", true}});
    WriteJson(root / "loop.json", {{"seed", 4}, {"steps", steps}});
    auto run = testing_support::RunProgram(
        "pipsaw-sim", "scenario" + common + " '" + (root / "loop.json").string() + "'");
    ASSERT_EQ(run.code, 0) << run.output.substr(0, 3000);
    const auto lines = JsonLines(run.output);
    ASSERT_EQ(lines.size(), steps.size() + 1);

    const Json& menu = lines[0];
    EXPECT_GE(menu["pieces"]["current_lock_index"].get<int>(), 11);
    ASSERT_NE(PageOf(menu, 10), nullptr) << menu["menu"];
    EXPECT_EQ((*PageOf(menu, 10))["state"], "download");
    EXPECT_EQ((*PageOf(lines[1], 10))["state"], "play") << "downloaded";
    EXPECT_EQ(lines[2]["jigsaw"]["index"], 10);
    EXPECT_EQ(lines[solveFrom + 47]["jigsaw"]["popup"], "JigsawComplete");
    // Back home from a first completion: the picture is lifted over the gallery, then settles
    // into its page, complete.
    bool firstCompleteHome = false, flourish = false;
    for (size_t i = homeAt; i < homeAt + 13; ++i) {
        for (const Json& e : lines[i].value("jigsawEvents", Json::array()))
            if (e["name"] == "OnJigsawCloseInit")
                firstCompleteHome = e["args"][0] == "first_complete_to_home";
        if (lines[i].contains("menu") && lines[i]["menu"]["lifted"] == 10) flourish = true;
    }
    EXPECT_TRUE(firstCompleteHome);
    EXPECT_TRUE(flourish);
    const Json& settled = lines[homeAt + 12];
    ASSERT_TRUE(settled.contains("menu")) << settled;
    EXPECT_EQ(settled["menu"]["lifted"], nullptr);
    ASSERT_NE(PageOf(settled, 10), nullptr) << settled["menu"];
    EXPECT_EQ((*PageOf(settled, 10))["state"], "complete");

    // A new instance on the same store shows the same counters and pages.
    const Json& reopened = lines[homeAt + 13];
    EXPECT_EQ(reopened["pieces"], settled["pieces"]);
    EXPECT_EQ(reopened["menu"], settled["menu"]);
}

}  // namespace
