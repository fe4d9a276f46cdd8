// The app as a player meets it: loading screen, main menu, settings popup, and the start button
// that fades into the dice game.
#include <gtest/gtest.h>

#include "dice/board/GameManager.h"
#include "dice/supply/ApplicationModel.h"
#include "engine/app/HeadlessHost.h"
#include "engine/app/SceneManager.h"
#include "engine/core/AppEvents.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SoftwareOutput.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/FrameComposer.h"
#include "engine/ui/Toggle.h"
#include "game/GameApp.h"
#include "jigsaw/JigsawManager.h"
#include "jigsaw/play/JigsawGameChangeAnim.h"
#include "support/TestPaths.h"
#include "ui/UIManager.h"

namespace {

using engine::Button;
using engine::Node;

// Runs the whole app without a window and checks it from outside: which screen is on top of the UI
// stack, the dice game's state, the log and, for the fade, the drawn pixels. Time passes only when
// a test steps the host, so each wait is an exact span of game time. The host is built from the
// temporary directory and the game from the host's app, so the three members must stay in this
// order. Tests that need the menu go through StartAtMenu, which sets the tutorial state before the
// app starts.
struct MainSceneTest : ::testing::Test {
    testing_support::TempDir data{"pipsaw-game"};
    engine::HeadlessHost host{[this] {
        engine::AppOptions o;
        o.headless = true;
        o.dataDir = data.Path().string();
        return o;
    }()};
    game::GameApp game{
        host.GetApp(),
        {testing_support::BuildDir() / "assets", testing_support::BuildDir() / "config"},
        engine::KeyValueStore::kInMemory};

    ZEPT::UIManager* Manager() { return ZEPT::UIManager::Instance(host.GetWorld()); }
    // The last entry of the stack is the screen in front. An empty stack gives an empty name, so a
    // comparison fails cleanly instead of reading past an empty list. The UI manager must exist,
    // so call this after the main scene has loaded.
    std::string Top() {
        auto stack = Manager()->Stack();
        return stack.empty() ? "" : stack.back()->GetNode().Name();
    }
    GameManager& Game() { return *GameManager::Instance(host.GetWorld()); }
    bool Fading() {
        return ZEPT::JigsawManager::Instance(host.GetWorld())->GameChangeAnim()->IsPlaying();
    }
    // Starts the app on a store whose dice tutorial is `tutorialStep` (6: finished) and waits
    // for the menu.
    void StartAtMenu(int tutorialStep = 6) {
        // The app has loaded the player's state already (the sound setting reads it).
        ApplicationModel::Get().TutorialStep_1_0_16 = tutorialStep;
        ApplicationModel::Get().TutorialDiamondStep = 3;
        game.Start();
        host.Advance(1.2f);
        ASSERT_EQ(Top(), "MainMenu");
    }
    // The path starts below the active scene's root. A function that returns a value cannot use
    // ASSERT_NE, so a missing node is only reported here; the path must exist and its node must
    // carry a Button.
    Button& ButtonAt(const std::string& path) {
        Node* n = host.GetWorld().Get<engine::SceneManager>().ActiveSceneRoot()->Find(path);
        EXPECT_NE(n, nullptr) << path;
        return *n->GetComponent<Button>();
    }
};

// Pins the switch between 0.5 s and 1.0 s after the start, which is why the other tests wait 1.2 s
// before they use the menu.
TEST_F(MainSceneTest, LoadingHoldsUntilMinimumTimeThenShowsTheMenu) {
    game.Start();
    host.Advance(0.5f);
    EXPECT_EQ(host.GetWorld().Get<engine::SceneManager>().ActiveSceneName(), "PreLoading");
    host.Advance(0.5f);
    EXPECT_EQ(host.GetWorld().Get<engine::SceneManager>().ActiveSceneName(), "MainScene");
    ASSERT_NE(Manager(), nullptr);
    EXPECT_EQ(Top(), "MainMenu");
}

TEST_F(MainSceneTest, SettingsOpenOverTheMenuAndCloseAfterTheirHideAnimation) {
    game.Start();
    host.Advance(1.2f);
    ASSERT_TRUE(host.Press(ButtonAt("Canvas/MainMenu/Settings")));
    host.Advance(0.4f);
    EXPECT_EQ(Top(), "SettingIAPPopUp");
    EXPECT_FALSE(host.Press(ButtonAt("Canvas/MainMenu/Settings"))) << "covered by the popup";

    // The sound setting is reached through static calls and not through this fixture, so the old
    // value is kept and put back at the end for the tests that follow.
    bool soundWas = ApplicationModel::IsAudioOn();
    ASSERT_TRUE(host.Press(ButtonAt("Canvas/SettingIAPPopUp/Panel/Sound/Toggle")));
    EXPECT_NE(ApplicationModel::IsAudioOn(), soundWas);

    ASSERT_TRUE(host.Press(ButtonAt("Canvas/SettingIAPPopUp/Panel/Back")));
    EXPECT_EQ(Top(), "SettingIAPPopUp") << "leaves the stack when its hide animation ends";
    host.Advance(0.3f);
    EXPECT_EQ(Top(), "MainMenu");
    ApplicationModel::SetAudioOn(soundWas);
}

TEST_F(MainSceneTest, StartFadesIntoTheDiceGameAndASecondPressDuringTheFadeIsBlocked) {
    StartAtMenu();
    ASSERT_TRUE(host.Press(ButtonAt("Canvas/MainMenu/Start")));
    EXPECT_TRUE(Fading());
    EXPECT_EQ(Top(), "MainMenu") << "the game starts once the screen is covered";
    EXPECT_FALSE(host.Press(ButtonAt("Canvas/MainMenu/Start"))) << "the fade takes the press";
    int frames = 0;
    // 0.15 s is 9 frames at 60 a second. The limit of 30 ends the loop if the game screen never
    // comes, and the check below then fails.
    for (; Top() != "InGame" && frames < 30; ++frames) host.Frames(1);
    EXPECT_LE(frames, 9) << "the game starts once the 0.15 s fade-in has covered the screen";
    EXPECT_EQ(Game().GameState(), DiceGameState::Ingame);

    // Covered: the cover is drawn over every canvas, edge to edge (the cream #FFF4E6).
    engine::SoftwareOutput out(108, 192);
    // Drawn without stepping the host first, so the picture shows the very frame in which the game
    // screen came up.
    engine::FrameComposer().Render(host.GetWorld(), out);
    const engine::Bitmap& frame = out.Frame();
    // Two opposite corners, the centre and two points near the ends of the middle column.
    for (auto [x, y] : {std::pair{0, 0}, {107, 191}, {54, 96}, {54, 175}, {54, 20}}) {
        // Four bytes a pixel, row after row: (107, 191) starts at (191 * 108 + 107) * 4 = 82940,
        // the last pixel of the 82944 bytes.
        const uint8_t* p = &frame.rgba[(static_cast<size_t>(y) * frame.width + x) * 4];
        EXPECT_EQ((std::array<int, 3>{p[0], p[1], p[2]}), (std::array<int, 3>{0xFF, 0xF4, 0xE6}))
            << x << ", " << y;
    }

    host.Advance(0.3f);
    EXPECT_FALSE(Fading());
    // The start button was pressed twice, yet the game has started once.
    EXPECT_EQ(host.Logs().Count("GameStart"), 1);
    EXPECT_FALSE(host.Logs().Contains("Tutorial Start At"));
}

TEST_F(MainSceneTest, StartWhilePausedResumesTheGame) {
    StartAtMenu();
    ASSERT_TRUE(host.Press(ButtonAt("Canvas/MainMenu/Start")));
    host.Advance(1);
    ASSERT_EQ(Game().GameState(), DiceGameState::Ingame);
    Game().GamePause();  // what the in-game home button does under its fade
    // Pausing alone brings the menu back on top; the game keeps its state underneath, and the next
    // press on Start picks it up.
    host.Advance(0.5f);
    ASSERT_EQ(Top(), "MainMenu");
    ASSERT_EQ(Game().GameState(), DiceGameState::Pause);

    ASSERT_TRUE(host.Press(ButtonAt("Canvas/MainMenu/Start")));
    host.Advance(0.5f);
    EXPECT_EQ(Top(), "InGame");
    EXPECT_EQ(Game().GameState(), DiceGameState::Ingame);
    EXPECT_EQ(host.Logs().Count("GameStart"), 1) << "resumed, not started again";
}

TEST_F(MainSceneTest, StartWithTheDiceTutorialPendingRunsTheTutorial) {
    // Step 2 is short of the finished step 6, so Start goes into the tutorial and the log names
    // the step it begins at.
    StartAtMenu(2);
    ASSERT_TRUE(host.Press(ButtonAt("Canvas/MainMenu/Start")));
    host.Advance(0.5f);
    EXPECT_TRUE(host.Logs().Contains("Tutorial Start At 2"));
    EXPECT_FALSE(host.Logs().Contains("GameStart"));
    EXPECT_EQ(Top(), "InGame");
    EXPECT_EQ(Game().GameState(), DiceGameState::Ingame);
}

// The dice camera keeps the whole board in view in any window: narrow ones see its full width,
// wide ones its full height.
TEST_F(MainSceneTest, TheDiceCameraFitsTheBoardIntoEveryWindowShape) {
    StartAtMenu();
    ASSERT_TRUE(host.Press(ButtonAt("Canvas/MainMenu/Start")));
    host.Advance(1);
    Node* root = host.GetWorld().Get<engine::SceneManager>().ActiveSceneRoot();
    auto* camera = root->Find("DiceCamera")->GetComponent<engine::Camera>();
    auto* plate = root->Find("DiceGame/CheckerBoard/Plate")->GetComponent<engine::SpriteRenderer>();
    Node* holder = root->Find("DiceGame/ShowBoard/HolderArea");
    ASSERT_TRUE(camera && plate && plate->sprite && holder);
    struct Shape {
        const char* name;
        int width, height;
        float size;
    };
    // The size is half the view's height in world units. At 9:16 half the width is 9.6 * 540 / 960
    // = 5.4; at 9:21 the size grows to 12.6 to keep it, 12.6 * 540 / 1260 = 5.4. The two wider
    // shapes stay at 9.6 and just see more at the sides.
    for (const Shape& shape : {Shape{"9:16", 540, 960, 9.6f}, Shape{"9:21", 540, 1260, 12.6f},
                               Shape{"3:4", 720, 960, 9.6f}, Shape{"16:9", 1280, 720, 9.6f}}) {
        SCOPED_TRACE(shape.name);
        host.GetWorld().Get<engine::Screen>().Resize(shape.width, shape.height);
        // The camera's size is read after one frame has run with the new screen size.
        host.Frames(1);
        EXPECT_NEAR(camera->orthographicSize, shape.size, 1e-3f);
        engine::Vec3 centre = plate->GetNode().Position();
        engine::Vec2 half = plate->sprite->WorldSize() * 0.5f;
        // Viewport coordinates run from 0 to 1 across the view, so two opposite corners inside it
        // mean the whole upright plate is inside. The holder area is checked by its position
        // alone.
        for (engine::Vec3 corner : {centre + engine::Vec3{-half.x, -half.y, 0},
                                    centre + engine::Vec3{half.x, half.y, 0}, holder->Position()}) {
            engine::Vec2 v = camera->WorldToViewportPoint(corner);
            EXPECT_TRUE(v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1)
                << corner.x << ", " << corner.y << " is outside the view";
        }
    }
}

// Escape (or a phone's back button) takes the top screen's way back: a popup closes, the game
// goes home as its home button does, the game-over popup goes on to the menu, and on the menu
// nothing happens.
TEST_F(MainSceneTest, BackClosesThePopupOrLeavesTheGameAndDoesNothingOnTheMenu) {
    StartAtMenu();
    // Raised as an app event, so unlike a button press it does not depend on what covers the
    // screen.
    auto back = [this] { host.GetWorld().Get<engine::AppEvents>().RaiseBack(); };

    back();
    host.Advance(0.5f);
    EXPECT_EQ(Manager()->Stack().size(), 1u);
    EXPECT_EQ(Top(), "MainMenu");
    EXPECT_FALSE(Fading());

    ASSERT_TRUE(host.Press(ButtonAt("Canvas/MainMenu/Settings")));
    host.Advance(0.4f);
    ASSERT_EQ(Top(), "SettingIAPPopUp");
    back();
    host.Advance(0.4f);
    EXPECT_EQ(Top(), "MainMenu");

    ASSERT_TRUE(host.Press(ButtonAt("Canvas/MainMenu/Start")));
    host.Advance(1);
    ASSERT_EQ(Top(), "InGame");
    back();
    EXPECT_TRUE(Fading()) << "home's fade";
    back();  // a second press under the fade starts no second switch
    host.Advance(0.6f);
    EXPECT_EQ(Top(), "MainMenu");
    EXPECT_EQ(Game().GameState(), DiceGameState::Pause);
    EXPECT_FALSE(Fading());

    // The game was left paused above, so this press resumes it before it is ended.
    ASSERT_TRUE(host.Press(ButtonAt("Canvas/MainMenu/Start")));
    host.Advance(1);
    Game().GameFinish(false);
    host.Advance(1.5f);
    ASSERT_EQ(Top(), "LevelComplete");
    back();
    host.Advance(1);
    EXPECT_EQ(Top(), "MainMenu");
    // Going back from the game-over popup must take the game screen off the stack as well, leaving
    // the menu alone.
    EXPECT_EQ(Manager()->Stack().size(), 1u);
}

}  // namespace
