// The dice game played through the pointer from a stored board, drawn at the 1080×1920 reference:
// a game in progress after a merge chain (screenshots/dice-ingame.png) and, once the board is
// full, the rating prompt a first best score brings (screenshots/dice-rating.png) and the game-over
// popup with its new-best cup under it (screenshots/dice-gameover.png); dice with piece
// markers rebuilt from a stored board (screenshots/dice-marked.png); the extra-dice and revive
// offers (screenshots/extra-dice-popup.png, screenshots/revive-popup.png). The pictures
// are kept in the build tree for the docs; a few pixels are checked so a screen that stops
// drawing fails here.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "core/CubeMaskGroup.h"
#include "dice/board/CheckerBoardManager.h"
#include "dice/board/Dice.h"
#include "dice/board/GameManager.h"
#include "dice/supply/ApplicationModel.h"
#include "dice/supply/DiceHolder.h"
#include "dice/supply/ShowBoardManager.h"
#include "dice/supply/TutorialPage.h"
#include "engine/app/HeadlessHost.h"
#include "engine/app/SceneManager.h"
#include "engine/input/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SoftwareOutput.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/FrameComposer.h"
#include "engine/ui/RectTransform.h"
#include "game/GameApp.h"
#include "game/ReferenceGame.h"
#include "jigsaw/JigsawManager.h"
#include "jigsaw/play/JigsawGameChangeAnim.h"
#include "services/FakeRewardProvider.h"
#include "support/TestPaths.h"
#include "ui/UIManager.h"

namespace {

constexpr int kWidth = 1080, kHeight = 1920;

using Rgb = std::array<int, 3>;

struct DiceScreenshots : ::testing::Test {
    testing_support::TempDir data{"pipsaw-shots"};
    std::string storePath = (data / "store.db").string();
    std::unique_ptr<engine::HeadlessHost> host;
    std::unique_ptr<game::GameApp> game;
    engine::SoftwareOutput out{kWidth, kHeight};

    engine::World& World() { return host->GetWorld(); }
    GameManager& Game() { return *GameManager::Instance(World()); }
    CheckerBoardManager& Board() { return *CheckerBoardManager::Instance(World()); }
    DiceHolder* Holder() {
        GameManager* g = GameManager::Instance(World());
        return g && g->showBorad ? g->showBorad->diceHolder : nullptr;
    }
    engine::Camera& Camera() { return *Holder()->mainCamera->GetComponent<engine::Camera>(); }
    std::string Top() {
        auto stack = ZEPT::UIManager::Instance(World())->Stack();
        return stack.empty() ? "" : stack.back()->GetNode().Name();
    }
    engine::Node* Find(const std::string& path) {
        return World().Get<engine::SceneManager>().ActiveSceneRoot()->Find(path);
    }
    bool HoldsGroup() {
        DiceHolder* h = Holder();
        return h && h->CanHold() && h->Group() && !h->Group()->DiceGroup().empty();
    }
    bool StepUntil(const std::function<bool()>& done, float limit) {
        for (float t = 0; t < limit; t += engine::App::kFrameStep) {
            if (done()) return true;
            host->Frames(1);
        }
        return done();
    }

    // A player's store: tutorials and hints done, a game in progress on `board` with `hand` in
    // the holder.
    void Store(const std::string& board, const std::string& hand, const std::string& next) {
        engine::KeyValueStore store(storePath);
        store.SetString("CurrenDiceNumArray", board);
        store.SetString("CurrenDiceNumGroup", hand);
        store.SetString("NextDiceNumGroup", next);
        store.SetInt("CurrentScore", 1260);
        store.SetInt("HighestScore", 1300);
        // The piggy bank about half full once the first drop has scored.
        store.SetInt("NextPigScore", 1620);
        store.SetInt("SingleBombCount", 2);
        store.SetInt("TutorialStep_1_0_16", 6);
        store.SetInt("TutorialDiamondStep", 3);
        store.SetInt("TutorialPighengheng", 1);
        store.SetInt("TutorialSingeBomb", 1);
    }

    // The app on that store at the reference size, the menu's start button pressed, and the
    // game waiting for a drop.
    void StartThroughTheMenu() {
        testing_support::StartReferenceGame(host, game, data.Path(), storePath);
        ASSERT_TRUE(
            StepUntil([&] { return Find("Canvas/MainMenu/Start") && Top() == "MainMenu"; }, 3));
        host->Advance(0.5f);
        ASSERT_TRUE(host->Press(*Find("Canvas/MainMenu/Start")->GetComponent<engine::Button>()));
        ASSERT_TRUE(StepUntil(
            [&] {
                return Top() == "InGame" && HoldsGroup() &&
                       !ZEPT::JigsawManager::Instance(World())->GameChangeAnim()->IsPlaying();
            },
            3));
    }

    engine::Vec2 ToScreen(engine::Vec3 world) { return Camera().WorldToScreenPoint(world); }
    engine::Vec2 HolderPoint() {
        engine::Node* pad = Holder()->GetNode().Parent();
        engine::Vec3 at = pad->Position();
        if (auto* collider = pad->GetComponent<engine::Collider2D>())
            at = pad->TransformPoint({collider->offset.x, collider->offset.y, 0});
        return ToScreen(at);
    }

    // Presses the holder, drags die 0 over cell (x, y) as a quick finger does, releases, and
    // waits until the board has settled and the next group is held (or the game has ended, or
    // the revive is offered).
    void Place(int x, int y, std::vector<int> next) {
        ASSERT_TRUE(HoldsGroup()) << "no group to place on (" << x << ", " << y << ")";
        ApplicationModel::Get().NextDiceNumGroup = std::move(next);
        DiceHolder* holder = Holder();
        const engine::Vec3 target = Board().GetPosition(x, y) + CheckerBoardManager::DiceBias;
        const engine::Vec3 offset =
            holder->Group()->DiceGroup()[0]->GetNode().Position() - holder->GetNode().Position();
        const engine::Vec3 finger = target - DiceHolder::biasPos - offset;
        const engine::Vec2 from = HolderPoint();
        engine::Vec2 end = ToScreen(finger);
        host->PointerDown(from);
        host->Frames(1);
        ASSERT_TRUE(holder->IsDragging()) << "the holder did not take the press";
        for (int i = 1; i <= 8; ++i) {
            host->PointerMove(from + (end - from) * (i / 8.0f));
            host->Frames(1);
        }
        // Correct what the finger's pixel rounding left, so die 0 is over the cell's centre.
        const engine::Vec3 miss = target - holder->Group()->DiceGroup()[0]->GetNode().Position();
        end = ToScreen(finger + miss);
        host->PointerMove(end);
        host->Frames(1);
        host->PointerUp(end);
        host->Frames(1);
        // A full board offering the revive deals nothing.
        StepUntil(
            [&] {
                return Game().GameState() != DiceGameState::Ingame ||
                       (!Board().MergingLock() && HoldsGroup()) || Top() == "RevivePopUp";
            },
            10);
    }

    int At(int x, int y) { return (*Board().GetDiceNumArray())[x][y]; }

    void Shoot(const std::string& name) {
        composer.Render(World(), out);
        auto dir = testing_support::BuildDir() / "screenshots";
        std::filesystem::create_directories(dir);
        ASSERT_TRUE(out.SavePng((dir / name).string()));
    }
    // Pixels in reference coordinates, y down.
    Rgb Pixel(int x, int y) {
        const engine::Bitmap& frame = out.Frame();
        const uint8_t* p = &frame.rgba[(static_cast<size_t>(y) * frame.width + x) * 4];
        return {p[0], p[1], p[2]};
    }
    Rgb PixelAt(engine::Vec3 world) {
        engine::Vec2 s = ToScreen(world);
        return Pixel(static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y));
    }
    Rgb PixelOf(const std::string& path) {
        engine::Node* n = Find(path);
        EXPECT_NE(n, nullptr) << path;
        if (!n) return {};
        engine::Vec2 s = host->ScreenPointOf(*n->GetComponent<engine::RectTransform>());
        return Pixel(static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y));
    }
    static int Sum(Rgb c) { return c[0] + c[1] + c[2]; }

    engine::FrameComposer composer;
};

// Resumed on a board with rockets, a diamond and mixed numbers; a pair of twos dropped beside a
// two sets off a chain of three merges (2, 3, 4 into a 5). Then single dice fill every free
// cell without merging, and the game ends with a new best score.
TEST_F(DiceScreenshots, GameInProgressAndGameOver) {
    Store("[[3,3,1,6,8],[2,0,4,4,5],[5,0,6,7,1],[1,6,2,0,3],[4,9,5,2,0]]", "[2,2]", "[2]");
    StartThroughTheMenu();
    ASSERT_FALSE(HasFatalFailure());
    // No advertisement to revive with: the full board ends the game at once.
    InstallFakeRewards(World()).loaded = false;

    Place(1, 1, {2});
    EXPECT_EQ(At(1, 1), 5) << "the chain ends in a five where the pair's first die landed";
    for (auto [x, y] : {std::pair{2, 1}, {1, 0}, {0, 1}, {0, 0}, {1, 2}, {1, 3}})
        EXPECT_EQ(At(x, y), 0) << "merged away: (" << x << ", " << y << ")";
    const int score = ApplicationModel::Get().CurrentScore;
    EXPECT_GT(score, 1300) << "the chain beats the stored best";
    host->Advance(9);  // the counter rolls one point per 0.05 s
    ASSERT_TRUE(HoldsGroup());

    Shoot("dice-ingame.png");
    const Rgb merged = PixelAt(Board().GetPosition(1, 1) + engine::Vec3{-0.45f, 0.45f, 0});
    EXPECT_GT(Sum(merged), 3 * 235) << "the merged die's face";
    const Rgb freed = PixelAt(Board().GetPosition(1, 3) + engine::Vec3{-0.45f, 0.45f, 0});
    EXPECT_LT(freed[2], 235) << "a freed cell shows the board";
    // Above the face's centre, where no number has a pip.
    const Rgb held = PixelAt(Holder()->Group()->DiceGroup()[0]->GetNode().Position() +
                             engine::Vec3{0, 0.45f, 0});
    EXPECT_GT(Sum(held), 3 * 235) << "the held die under the board";
    const Rgb corner = Pixel(20, 20);

    // Singles that touch no equal number, one on each free cell.
    const std::vector<std::tuple<int, int, int>> fill = {
        {0, 0, 4}, {0, 1, 3}, {1, 0, 1}, {2, 1, 3}, {1, 2, 2}, {1, 3, 4}, {3, 3, 6}, {4, 4, 1}};
    for (auto [x, y, next] : fill) {
        Place(x, y, {next});
        ASSERT_FALSE(HasFatalFailure());
    }
    EXPECT_EQ(ApplicationModel::Get().CurrentScore, 0) << "the finished game is cleared";
    ASSERT_TRUE(StepUntil([&] { return Top() == "LevelComplete"; }, 6)) << Top();
    host->Advance(3);  // the popup's show, the cup's flight and the shake

    // A first best score asks for a rating over the popup.
    ASSERT_EQ(Top(), "RatePopUp");
    Shoot("dice-rating.png");
    {
        engine::Vec2 panel = host->ScreenPointOf(
            *Find("Canvas/RatePopUp/Panel")->GetComponent<engine::RectTransform>());
        // Left of the buttons, on the panel's white body.
        EXPECT_GT(
            Sum(Pixel(static_cast<int>(panel.x) - 330, kHeight - 1 - static_cast<int>(panel.y))),
            3 * 240)
            << "the white panel";
    }
    ASSERT_TRUE(host->Press(*Find("Canvas/RatePopUp/Panel/Later")->GetComponent<engine::Button>()));
    ASSERT_TRUE(StepUntil([&] { return Top() == "LevelComplete"; }, 1)) << Top();
    host->Advance(0.2f);

    Shoot("dice-gameover.png");
    EXPECT_LT(Sum(Pixel(20, 20)), Sum(corner)) << "the backdrop dims the game";
    EXPECT_GT(Sum(PixelOf("Canvas/LevelComplete/Panel")), 3 * 240) << "the white panel";
}

// Resumed on a board whose saved marks put piece badges on four dice, with pieces already
// collected: each marked die shows its badge on the middle of its top edge
// (screenshots/dice-marked.png).
TEST_F(DiceScreenshots, MarkedDice) {
    Store("[[3,3,1,6,8],[2,0,4,4,5],[5,0,6,7,1],[1,6,2,0,3],[4,9,5,2,0]]", "[2,3]", "[2]");
    {
        engine::KeyValueStore store(storePath);
        // (0, 1), (1, 3), (3, 1) and (4, 2); (2, 3) is a diamond, which takes none.
        store.SetString("pieceMarkLst", "[1,8,13,16,22]");
        store.SetInt("piece_ingame", 3);
    }
    StartThroughTheMenu();
    ASSERT_FALSE(HasFatalFailure());
    host->Advance(1);
    Shoot("dice-marked.png");
    for (auto [x, y] : {std::pair{0, 1}, {1, 3}, {3, 1}, {4, 2}}) {
        const Rgb badge = PixelAt(Board().GetPosition(x, y) + CheckerBoardManager::DiceBias +
                                  engine::Vec3{0, 0.72f, 0});
        EXPECT_GT(badge[0], badge[2] + 60) << "the coral badge at (" << x << ", " << y << ")";
    }
    const Rgb bare = PixelAt(Board().GetPosition(0, 0) + CheckerBoardManager::DiceBias +
                             engine::Vec3{0, 0.72f, 0});
    EXPECT_LT(bare[0], bare[2] + 60) << "an unmarked die's corner";
}

// The two offers over a game whose board has one free cell and whose piggy bank is full: the
// extra-dice popup with the diamond chosen (screenshots/extra-dice-popup.png), then, once the
// last cell is filled, the revive popup halfway through its countdown
// (screenshots/revive-popup.png).
TEST_F(DiceScreenshots, OfferPopups) {
    Store("[[1,3,5,2,4],[2,4,1,3,5],[3,5,2,4,1],[4,1,3,5,2],[5,2,4,1,0]]", "[3]", "[1]");
    engine::KeyValueStore(storePath).SetInt("NextPigScore", 1200);
    StartThroughTheMenu();
    ASSERT_FALSE(HasFatalFailure());
    FakeRewardProvider& ads = InstallFakeRewards(World());
    host->Advance(1);
    ASSERT_TRUE(host->Press(*Find("Canvas/InGame/Pig")->GetComponent<engine::Button>()));
    ASSERT_TRUE(StepUntil([&] { return Top() == "ExtraDicePopUp"; }, 1)) << Top();
    host->Advance(1);

    Shoot("extra-dice-popup.png");
    {
        // On the chosen card's glow, just outside its right edge.
        engine::Vec2 card = host->ScreenPointOf(
            *Find("Canvas/ExtraDicePopUp/Panel/Diamond")->GetComponent<engine::RectTransform>());
        const Rgb glow =
            Pixel(static_cast<int>(card.x) + 122, kHeight - 1 - static_cast<int>(card.y));
        EXPECT_GT(glow[1], glow[2] + 60) << "the gold glow of the chosen card";
        engine::Vec2 other = host->ScreenPointOf(
            *Find("Canvas/ExtraDicePopUp/Panel/Vertical")->GetComponent<engine::RectTransform>());
        const Rgb bare =
            Pixel(static_cast<int>(other.x) + 122, kHeight - 1 - static_cast<int>(other.y));
        EXPECT_GT(bare[2], 200) << "none around the others, on the white panel";
    }
    ASSERT_TRUE(
        host->Press(*Find("Canvas/ExtraDicePopUp/Panel/Back")->GetComponent<engine::Button>()));
    ASSERT_TRUE(StepUntil([&] { return Top() == "InGame" && HoldsGroup(); }, 1)) << Top();

    Place(4, 4, {1});
    ASSERT_TRUE(StepUntil([&] { return Top() == "RevivePopUp"; }, 1)) << Top();
    host->Advance(2.3f);  // two of the five seconds gone
    Shoot("revive-popup.png");
    {
        engine::Vec2 ring = host->ScreenPointOf(
            *Find("Canvas/RevivePopUp/Panel/Countdown")->GetComponent<engine::RectTransform>());
        const int cx = static_cast<int>(ring.x), cy = kHeight - 1 - static_cast<int>(ring.y);
        const Rgb left = Pixel(cx + 113, cy), gone = Pixel(cx - 113, cy);
        EXPECT_GT(left[0], left[2] + 60) << "the coral ring where time is left";
        EXPECT_LT(std::abs(gone[0] - gone[2]), 40) << "the bare track where it has run out";
    }
    EXPECT_TRUE(ads.shown.empty());
}

// The first game's second step on a fresh install (screenshots/dice-lesson-step1.png): the
// dimming with the two cells of the pair lit, the ring round the holder, the hint card and the
// hand on its way to the cells.
TEST_F(DiceScreenshots, DiceLessonStepOne) {
    StartThroughTheMenu();
    ASSERT_FALSE(HasFatalFailure());
    Place(2, 2, {});
    ASSERT_EQ(ApplicationModel::GetTutorialStep(), 1);
    TutorialPage& page = *Game().tutorial;
    // Halfway along the hand's drag from the holder to the cells.
    ASSERT_TRUE(StepUntil(
        [&] { return page.HandShown() && page.handTrans->GetChild(1)->ActiveSelf(); }, 3));
    host->Advance(0.7f);
    Shoot("dice-lesson-step1.png");
    const Rgb lit = PixelAt(Board().GetPosition(1, 1) + engine::Vec3{-0.5f, 0.4f, 0});
    const Rgb dim = PixelAt(Board().GetPosition(3, 3) + engine::Vec3{-0.5f, 0.4f, 0});
    EXPECT_GT(Sum(lit), Sum(dim) + 150) << "a lit cell against a dimmed one";
    EXPECT_GT(Sum(PixelOf("Canvas/InGame/Tutorial/Hint")), 3 * 240) << "the white hint card";
    const Rgb holder = PixelAt(Holder()->GetNode().Parent()->Position() + engine::Vec3{0, 1.6f, 0});
    EXPECT_GT(Sum(holder), Sum(dim) + 150) << "the holder shows through its ring";
}

// The diamond hint's popup and, once it is closed, the overlay with the diamond's cells lit
// (screenshots/dice-lesson-diamond-popup.png, dice-lesson-diamond.png).
TEST_F(DiceScreenshots, DiamondHint) {
    Store("[[6,3,0,0,0],[6,2,0,0,0],[0,0,0,0,0],[0,0,0,4,1],[0,0,0,5,3]]", "[6]", "[2]");
    {
        engine::KeyValueStore store(storePath);
        store.SetInt("TutorialDiamondStep", 0);
        // Below 400: a best of 400 counts as past the hints.
        store.SetInt("HighestScore", 200);
        store.SetInt("CurrentScore", 300);
    }
    StartThroughTheMenu();
    ASSERT_FALSE(HasFatalFailure());
    Place(2, 0, {2});
    ASSERT_TRUE(StepUntil([&] { return Top() == "TurorialBoomPopUp"; }, 3));
    host->Advance(1);
    Shoot("dice-lesson-diamond-popup.png");
    ASSERT_TRUE(
        host->Press(*Find("Canvas/TurorialBoomPopUp/Panel/Back")->GetComponent<engine::Button>()));
    ASSERT_TRUE(StepUntil([&] { return Top() == "InGame" && HoldsGroup(); }, 3));
    host->Advance(1.2f);
    Shoot("dice-lesson-diamond.png");
    TutorialPage& page = *Game().tutorial;
    ASSERT_EQ(page.cubeMaskGroup->Shown().size(), 3u);
    const Rgb lit = PixelAt(Board().GetPosition(1, 0) + engine::Vec3{-0.5f, 0.4f, 0});
    const Rgb dim = PixelAt(Board().GetPosition(3, 0) + engine::Vec3{-0.5f, 0.4f, 0});
    EXPECT_GT(Sum(lit), Sum(dim) + 150) << "a lit cell of the hint against a dimmed one";
}

// A full piggy bank after the diamond hint, the first time (screenshots/dice-lesson-pig.png).
TEST_F(DiceScreenshots, PiggyBankHint) {
    Store("[[1,3,0,0,0],[2,0,0,0,0],[0,0,0,0,0],[0,0,0,4,1],[0,0,0,5,3]]", "[2]", "[2]");
    {
        engine::KeyValueStore store(storePath);
        store.SetInt("TutorialPighengheng", 0);
        store.SetInt("HighestScore", 200);
        store.SetInt("CurrentScore", 350);
        store.SetInt("NextPigScore", 340);
    }
    StartThroughTheMenu();
    ASSERT_FALSE(HasFatalFailure());
    TutorialPage& page = *Game().tutorial;
    ASSERT_TRUE(page.TutorialPigShowed);
    host->Advance(0.5f);
    Shoot("dice-lesson-pig.png");
    EXPECT_GT(Sum(PixelOf("Canvas/InGame/Tutorial/PigButton")),
              Sum(PixelOf("Canvas/InGame/Home")) + 100)
        << "the pig bright over the dimming";
}

}  // namespace
