// The reward break over a game in progress, drawn at the 1080×1920 reference with the next
// locked picture on its card. The picture is kept in the build tree
// (screenshots/reward-break.png) for the docs; a few pixels are checked so a break that stops
// drawing fails here.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <vector>

#include "dice/board/GameManager.h"
#include "engine/app/HeadlessHost.h"
#include "engine/app/SceneManager.h"
#include "engine/render/SoftwareOutput.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/FrameComposer.h"
#include "engine/ui/RectTransform.h"
#include "game/GameApp.h"
#include "game/ReferenceGame.h"
#include "services/ZEPTADCustom.h"
#include "support/TestPaths.h"
#include "ui/RewardBreak.h"

namespace {

// Starts the whole game on a stored board, opens a reward break and draws a single frame halfway
// through its countdown. The store has to be filled before the game starts, and the break is asked
// for only once it has loaded or the wait has run out. The frame is saved first and then sampled
// at elements found by their path under the active scene root. Quitting at the end makes the
// pending callback give its answer.
TEST(RewardBreakScreenshot, TheBreakCoversTheGameWithTheNextPictureAndItsCountdown) {
    testing_support::TempDir data{"pipsaw-break"};
    const std::string storePath = (data / "store.db").string();
    {
        // The inner block destroys this store before the game is given the same path.
        engine::KeyValueStore store(storePath);
        store.SetString("CurrenDiceNumArray",
                        "[[1,2,3,0,0],[4,5,6,0,0],[2,1,3,0,0],[1,3,5,0,0],[2,4,6,0,0]]");
        store.SetInt("TutorialStep_1_0_16", 6);
        store.SetInt("TutorialDiamondStep", 3);
        store.SetInt("TutorialSingeBomb", 1);
    }
    // The game is declared after the host whose app it is built on, so it is destroyed first.
    std::unique_ptr<engine::HeadlessHost> host;
    std::unique_ptr<game::GameApp> game;
    testing_support::StartReferenceGame(host, game, data.Path(), storePath);
    engine::World& world = host->GetWorld();
    host->Advance(1.2f);
    ASSERT_NE(GameManager::Instance(world), nullptr);
    GameManager::Instance(world)->GameStart();
    engine::Node* root = world.Get<engine::SceneManager>().ActiveSceneRoot();
    auto& shown = *root->Find("RewardBreak")->GetComponent<ZEPT::RewardBreak>();
    // Steps single frames, at most 1200, and stops as soon as the break has loaded.
    for (int i = 0; i < 60 * 20 && !shown.IsLoaded(); ++i) host->Frames(1);
    // A list rather than a flag tells "no answer yet" from a false answer, and would also show a
    // second call.
    std::vector<bool> answers;
    ZEPTADCustom::ShowReward(world, "single_bomb", [&](bool e) { answers.push_back(e); });
    host->Advance(shown.settings.breakSeconds / 2);
    ASSERT_TRUE(shown.IsShowing());
    EXPECT_TRUE(shown.pictureCard->ActiveSelf()) << "the first picture ships with the game";

    // The output has the size of the reference screen, so screen points serve as pixel positions
    // without scaling.
    engine::SoftwareOutput out(1080, 1920);
    engine::FrameComposer composer;
    composer.Render(world, out);
    auto dir = testing_support::BuildDir() / "screenshots";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(out.SavePng((dir / "reward-break.png").string()));

    const engine::Bitmap& frame = out.Frame();
    // Reference pixels, `dx` right of the element's centre.
    auto pixelOf = [&](const std::string& path, float dx = 0) {
        engine::Node* n = root->Find(path);
        EXPECT_NE(n, nullptr) << path;
        engine::Vec2 s = host->ScreenPointOf(*n->GetComponent<engine::RectTransform>());
        s.x += dx;
        // Screen y counts up from the bottom while bitmap rows count down from the top: in a frame
        // 1920 high, y 0 is row 1919.
        const int x = static_cast<int>(s.x), y = frame.height - 1 - static_cast<int>(s.y);
        const uint8_t* p = &frame.rgba[(static_cast<size_t>(y) * frame.width + x) * 4];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // The countdown badge beside its number is the primary orange.
    const auto badge = pixelOf("RewardBreak/Screen/Countdown", -45);
    // High red with low blue rules out white and grey, where both would be about equal.
    EXPECT_GT(badge[0], 200);
    EXPECT_LT(badge[2], 150);
    const auto picture = pixelOf("RewardBreak/Screen/Card/Picture/Preview");
    const auto hint = pixelOf("RewardBreak/Screen/Card/Picture/Title");
    EXPECT_NE(picture, hint) << "the preview is drawn on the card";
    EXPECT_TRUE(answers.empty());
    host->GetApp().Quit();
    // Comparing the whole list also proves that the callback ran exactly once.
    EXPECT_EQ(answers, std::vector<bool>{false}) << "quitting ends the break unwatched";
}

}  // namespace
