// The jigsaw tutorial's first step drawn at the 1080 x 1920 reference on a fresh install
// (screenshots/jigsaw-tutorial-step1.png): the veil over the board with windows at the placed
// piece, the piece to move and its target, and the hand halfway through its drag. A few pixels
// are checked so a veil that stops drawing or covers its windows fails here.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/app/HeadlessHost.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageIO.h"
#include "engine/render/SoftwareOutput.h"
#include "engine/ui/CutoutImage.h"
#include "engine/ui/FrameComposer.h"
#include "game/GameApp.h"
#include "game/ReferenceGame.h"
#include "jigsaw/JigsawManager.h"
#include "jigsaw/play/JigsawBoardController.h"
#include "jigsaw/play/JigsawCanvas.h"
#include "jigsaw/play/JigsawClip.h"
#include "jigsaw/play/JigsawGameChangeAnim.h"
#include "jigsaw/play/JigsawTutorial.h"
#include "support/TestPaths.h"

namespace {

using ZEPT::JigsawManager;

constexpr int kWidth = 1080, kHeight = 1920;

TEST(JigsawTutorialScreenshot, TheFirstStepOnAFreshInstall) {
    testing_support::TempDir data{"pipsaw-tutorial-shot"};
    std::unique_ptr<engine::HeadlessHost> host;
    std::unique_ptr<game::GameApp> game;
    testing_support::StartReferenceGame(host, game, data.Path(), (data / "store.db").string());
    engine::World& world = host->GetWorld();
    auto stepUntil = [&](const std::function<bool()>& done, float limit) {
        for (float t = 0; t < limit && !done(); t += engine::App::kFrameStep) host->Frames(1);
        return done();
    };
    ASSERT_TRUE(stepUntil([&] { return JigsawManager::Instance(world) != nullptr; }, 3));
    JigsawManager& jigsaw = *JigsawManager::Instance(world);
    std::shared_ptr<const ZEPT::JigsawViewData> view;
    JigsawManager::FetchViewData(world, 0, [&](auto v) { view = std::move(v); });
    ASSERT_TRUE(stepUntil([&] { return view != nullptr; }, 5)) << "picture not loaded";
    JigsawManager::GameOpen(world, 0);
    ZEPT::JigsawTutorial& tutorial = *jigsaw.Canvas()->jigsawTutorial;
    ASSERT_TRUE(stepUntil([&] { return !jigsaw.GameChangeAnim()->IsPlaying(); }, 3));
    ASSERT_TRUE(tutorial.IsShown());
    // The hand pressed down and on its way to the target.
    ASSERT_TRUE(stepUntil([&] { return tutorial.HandShown(); }, 2));
    host->Advance(1.1f);

    engine::SoftwareOutput out{kWidth, kHeight};
    engine::FrameComposer composer;
    composer.Render(world, out);
    const engine::Bitmap shot = out.Frame();
    // The same frame without the veil: the windows show it unchanged, the rest is darker.
    tutorial.dimming->GetNode().SetActive(false);
    composer.Render(world, out);
    const engine::Bitmap& clear = out.Frame();
    engine::Camera& camera = *JigsawManager::JigsawCamera(world);
    auto darkening = [&](engine::Vec3 at) {
        const engine::Vec2 p = camera.WorldToScreenPoint(at);
        const int x = static_cast<int>(p.x), y = kHeight - 1 - static_cast<int>(p.y);
        const size_t i = (static_cast<size_t>(y) * kWidth + x) * 4;
        int d = 0;
        for (int c = 0; c < 3; ++c) d += clear.rgba[i + c] - shot.rgba[i + c];
        return d;
    };
    engine::Node& complete = *jigsaw.BoardController()->CompleteTrans;
    auto targetOf = [&](int piece) {
        return complete.TransformPoint(jigsaw.AllClips()[piece]->TargetPos());
    };
    EXPECT_EQ(darkening(targetOf(42)), 0) << "the placed piece shows through";
    EXPECT_EQ(darkening(targetOf(43)), 0) << "the target shows through";
    EXPECT_EQ(darkening(jigsaw.AllClips()[43]->GetNode().Position()), 0) << "the piece shows";
    // The middle of the board's lower half, where no window is.
    EXPECT_GT(darkening(jigsaw.BoardController()->GetNode().TransformPoint({0, -4, 0})), 150);

    const auto dir = testing_support::BuildDir() / "screenshots";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(engine::SavePng(shot, (dir / "jigsaw-tutorial-step1.png").string()));
}

}  // namespace
