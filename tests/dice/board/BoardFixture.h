#pragma once
// The real main scene, headless, with a dice game started on an empty board; drops are made as
// the holder makes them: dice aimed at cells put in Select, then SelectToDiceDiceGroup.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dice/board/CheckerBoardManager.h"
#include "dice/board/Dice.h"
#include "dice/board/GameManager.h"
#include "dice/supply/ApplicationModel.h"
#include "dice/supply/DiceHolder.h"
#include "dice/supply/ShowBoardManager.h"
#include "engine/app/HeadlessHost.h"
#include "engine/app/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/GameApp.h"
#include "jigsaw/content/JigsawPiece.h"
#include "jigsaw/content/JigsawPieceAble.h"
#include "services/StatisticsController.h"
#include "support/TestPaths.h"
#include "ui/UIManager.h"

struct Cell {
    int x, y, n;
};

class BoardFixture : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60;

    testing_support::TempDir data{"pipsaw-board"};
    engine::HeadlessHost host{[this] {
        engine::AppOptions o;
        o.headless = true;
        o.dataDir = data.Path().string();
        return o;
    }()};
    game::GameApp app{
        host.GetApp(),
        {testing_support::BuildDir() / "assets", testing_support::BuildDir() / "config"},
        engine::KeyValueStore::kInMemory};
    std::vector<int> scoreEvents;

    void SetUp() override {
        app.Start();
        host.Advance(1.2f);
        ASSERT_NE(Board(), nullptr);
        ASSERT_NE(Game(), nullptr);
        // The scene has no analytics yet; the channels need a controller to report to.
        if (!StatisticsController::Instance(host.GetWorld()))
            host.GetWorld().CreateNode("Statistics").AddComponent<StatisticsController>();
        // Past the lessons and hints: every drop takes the ordinary path, a full pig no hint.
        Model().TutorialStep_1_0_16 = 6;
        ApplicationModel::SetTutorialDiamondStep(3);
        Model().TutorialPighengheng = 1;
        // Asked for a rating before: a game over shows only its own popup.
        Model().RateUsShowed = 1;
        app.Store().SetInt("RateUsShowed", 1);
        Board()->numberCounterChannelSO->Subscribe([this](int s) { scoreEvents.push_back(s); });
    }

    CheckerBoardManager* Board() { return CheckerBoardManager::Instance(host.GetWorld()); }
    GameManager* Game() { return GameManager::Instance(host.GetWorld()); }
    // The scene's node at `path` ("Canvas/InGame/Bomb"), null when there is none.
    engine::Node* Find(const std::string& path) {
        return host.GetWorld().Get<engine::SceneManager>().ActiveSceneRoot()->Find(path);
    }
    // The button at `path`; a missing one fails the test.
    engine::Button& ButtonAt(const std::string& path) {
        engine::Node* n = Find(path);
        EXPECT_NE(n, nullptr) << path;
        return *n->GetComponent<engine::Button>();
    }
    ShowBoardManager* Dealer() { return Game()->showBorad; }
    DiceHolder* Holder() { return Dealer()->diceHolder; }

    // The numbers of the group in the holder, die 0 first; empty when it holds none.
    DiceNumGroup Held() {
        DiceNumGroup numbers;
        if (HolderGroup* group = Holder()->Group())
            for (Dice* d : group->DiceGroup()) numbers.push_back(d->GetDiceType());
        return numbers;
    }
    // The next deal rolls the pair [2, 5] into an empty holder.
    void ArmDeal() {
        Holder()->ResetStatus();
        Model().CurrenDiceNumGroup.clear();
        Model().NextDiceNumGroup = {2, 5};
    }
    // The room the armed deal was made for: 2 dealt the pair, 1 split it, 0 no deal (yet).
    int DealtRoom() {
        if (Held() == DiceNumGroup{2, 5}) return 2;
        if (Held() == DiceNumGroup{2} && Model().NextDiceNumGroup == DiceNumGroup{5}) return 1;
        return 0;
    }
    ApplicationModel::Values& Model() { return ApplicationModel::Get(); }
    CheckPoint* At(int x, int y) { return Board()->GetCheckPointByIndex(x, y); }
    std::string TopScreen() {
        auto stack = ZEPT::UIManager::Instance(host.GetWorld())->Stack();
        return stack.empty() ? "" : stack.back()->GetNode().Name();
    }

    // A started game on the given board (after the start's 0.1 s deal).
    void StartWith(const std::vector<Cell>& cells) {
        Game()->GameStart();
        for (const Cell& c : cells) At(c.x, c.y)->SetDice(c.n);
        Board()->freshNoDiceCheckPointLst();
        host.Advance(0.2f);
    }

    // Every cell filled so that no two neighbours are equal, but for `except`.
    static std::vector<Cell> FullBoard(std::vector<Cell> except = {}) {
        std::vector<Cell> cells;
        for (int x = 0; x < 5; ++x)
            for (int y = 0; y < 5; ++y) {
                int n = (x + 2 * y) % 5 + 1;
                bool skip = false;
                for (const Cell& e : except)
                    if (e.x == x && e.y == y) {
                        n = e.n;
                        skip = e.n == 0;
                    }
                if (!skip) cells.push_back({x, y, n});
            }
        return cells;
    }

    // The holder's drop: every die aimed at its cell, the cells selected, then the landing.
    // With `markFirst` the first die carries a piece marker.
    std::vector<Dice*> Drop(const std::vector<Cell>& group, bool markFirst = false) {
        std::vector<Dice*> dice;
        for (const Cell& c : group) {
            Dice* d = Game()->GetDice(c.n, At(c.x, c.y)->Pos() + engine::Vec3{0, -6, 0}, 0);
            d->SetAimPoint(At(c.x, c.y));
            dice.push_back(d);
        }
        if (markFirst && !dice.empty()) dice[0]->SetPiece();
        Board()->NoneToSelectDiceGroup(dice);
        Board()->SelectToDiceDiceGroup(dice);
        // A landing empties the hand.
        Model().CurrenDiceNumGroup.clear();
        return dice;
    }

    // Steps frame by frame until `done` holds (at most `limit` seconds); the seconds it took.
    template <class F>
    float StepUntil(F done, float limit = 5) {
        float t = 0;
        while (!done() && t < limit) {
            host.Advance(kFrame);
            t += kFrame;
        }
        return t;
    }

    // The board's numbers by [x][y]; 0 for a cell not at rest with a die.
    DiceNumArray Numbers() {
        DiceNumArray numbers{};
        for (int x = 0; x < 5; ++x)
            for (int y = 0; y < 5; ++y)
                if (At(x, y)->Status() == CheckPointStatus::Dice)
                    numbers[x][y] = At(x, y)->DiceNum();
        return numbers;
    }
    // The marker the die on cell (x, y) carries; null when none.
    ZEPT::JigsawPiece* Marker(int x, int y) {
        Dice* dice = At(x, y)->GetDice();
        return dice && dice->jigsawPieceAble ? dice->jigsawPieceAble->Piece() : nullptr;
    }
    // The marker is idle in the jigsaw controller's piece pool.
    static bool InPool(ZEPT::JigsawPiece* marker) {
        engine::Node* parent = marker->GetNode().Parent();
        return !marker->GetNode().ActiveSelf() && parent && parent->Name() == "_jigsaw_piece_pool";
    }
    int Occupied() {
        int n = 0;
        for (const auto& column : Numbers())
            for (int v : column) n += v != 0;
        return n;
    }
};
