// A game resumed from a stored board, drawn the way --screenshot draws: the board shows every
// stored die, rockets and diamonds included. The picture is kept in the build tree
// (screenshots/dice-resumed.png) for the docs.
#include <gtest/gtest.h>

#include <filesystem>

#include "dice/board/GameManager.h"
#include "engine/app/HeadlessHost.h"
#include "engine/render/Camera.h"
#include "engine/render/SoftwareOutput.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/FrameComposer.h"
#include "game/GameApp.h"
#include "support/TestPaths.h"

namespace {

TEST(ResumedGame, DrawsTheStoredBoard) {
    testing_support::TempDir data{"pipsaw-resume"};
    std::string storePath = (data / "store.db").string();
    {
        // Every number 1..9 on the lower rows, a diamond on top; tutorials done.
        engine::KeyValueStore store(storePath);
        store.SetString("CurrenDiceNumArray",
                        "[[1,2,3,0,0],[4,5,6,0,0],[7,8,9,0,7],[1,3,5,0,0],[2,4,6,0,0]]");
        store.SetInt("CurrentScore", 1234);
        store.SetInt("TutorialStep_1_0_16", 6);
        store.SetInt("TutorialDiamondStep", 3);
    }
    engine::AppOptions options;
    options.headless = true;
    options.dataDir = data.Path().string();
    engine::HeadlessHost host(options);
    game::GameApp game(
        host.GetApp(),
        {testing_support::BuildDir() / "assets", testing_support::BuildDir() / "config"},
        storePath);
    game.Start();
    host.Advance(1.2f);
    ASSERT_NE(GameManager::Instance(host.GetWorld()), nullptr);
    GameManager::Instance(host.GetWorld())->GameStart();
    host.Advance(0.6f);

    engine::SoftwareOutput out(540, 960);
    engine::FrameComposer composer;
    composer.Render(host.GetWorld(), out);
    auto dir = testing_support::BuildDir() / "screenshots";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(out.SavePng((dir / "dice-resumed.png").string()));

    // Each stored die's face is drawn: its cell centre is the white die body, the empty cells
    // beside them the board's warm cell colour.
    const engine::Camera* camera =
        host.GetWorld().SceneRoot().GetComponentInChildren<engine::Camera>();
    ASSERT_NE(camera, nullptr);
    const engine::Bitmap& frame = out.Frame();
    auto pixelAt = [&](engine::Vec3 world) {
        engine::Vec2 s = camera->WorldToScreenPoint(world);
        int x = static_cast<int>(s.x), y = frame.height - 1 - static_cast<int>(s.y);
        const uint8_t* p = &frame.rgba[(static_cast<size_t>(y) * frame.width + x) * 4];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    engine::Node* board = host.GetWorld().SceneRoot().Find("MainScene/DiceGame/CheckerBoard");
    ASSERT_NE(board, nullptr);
    auto cell = [&](int x, int y) {
        // A point near the top-left of the die face, away from pips and rocket marks.
        return board->TransformPoint({x * 1.62f - 0.45f, y * 1.62f + 0.45f, 0});
    };
    for (int x = 0; x < 5; ++x) {
        auto die = pixelAt(cell(x, 0));
        EXPECT_GT(die[0] + die[1] + die[2], 3 * 235) << "die at (" << x << ", 0)";
        auto empty = pixelAt(cell(x, 3));
        EXPECT_LT(empty[2], 235) << "empty cell at (" << x << ", 3)";
    }
}

}  // namespace
