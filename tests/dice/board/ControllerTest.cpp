// The controller's game flow: finish, revive, pause and resume, restart, saved boards.
#include <functional>
#include <limits>

#include "BoardFixture.h"
#include "engine/core/AppEvents.h"
#include "engine/data/Json.h"
#include "engine/ui/Button.h"
#include "jigsaw/content/JigsawPieceCalculator.h"
#include "services/EventLogChannelSO.h"

namespace {

// Returns -1 while the channel has no attributes, so an event that was not raised shows up as a
// plain mismatch with the scores and steps expected here. A missing key, or a value held as
// another type than int, throws instead.
int IntAttr(const EventLogChannelSO* channel, const std::string& key) {
    if (!channel->Attrs()) return -1;
    return std::get<int>(channel->Attrs()->at(key));
}

// With the fill that the revive test spells out, (x + 2 * y) % 5 + 1, cell (4, 4) would hold (4 +
// 8) % 5 + 1 = 3. That is the number dropped into the one free cell. Neighbours differ in this
// fill, so nothing merges, no room is left and the drop ends the game.
TEST_F(BoardFixture, AFullBoardFinishesTheGameAndShowsTheGameOverPopupLater) {
    StartWith(FullBoard({{4, 4, 0}}));
    At(2, 2)->TrySetPiece();
    ZEPT::JigsawPiece* marker = Marker(2, 2);
    ASSERT_NE(marker, nullptr);
    Model().CurrentScore = 50;
    Model().HighestScore = 80;
    const int stage = Model().GameStage;
    Drop({{4, 4, 3}});
    // After the drop's die left the pool (the held group keeps one die out of it).
    const int idle = Game()->_dicePoolSO->IdleCount();
    StepUntil([&] { return Game()->IsGameFinish(); });
    EXPECT_EQ(Game()->GameState(), DiceGameState::Init);
    // The finish has already put CurrentScore back to 0 here, so LevelCompleteScore has to carry
    // the 50 on until the popup is up.
    EXPECT_EQ(Game()->LevelCompleteScore, 50);
    EXPECT_EQ(Model().CurrentScore, 0);
    EXPECT_FALSE(Model().CurrenDiceNumArray.has_value()) << "saved while the dice still fly";
    EXPECT_EQ(Board()->GetDiceNumArray(), std::nullopt);
    EXPECT_EQ(Model().GameStage, stage + 1);
    EXPECT_EQ(IntAttr(Game()->gameFinishLogSO, "score"), 50);
    EXPECT_EQ(IntAttr(Game()->gameFinishLogSO, "best_score"), 80);
    // One drop made one step; the dice laid by StartWith do not count as steps.
    EXPECT_EQ(IntAttr(Game()->gameFinishLogSO, "step"), 1);
    // The popup is due between 0.75 s and 0.85 s after the finish: still absent at the first
    // check, on top after another 0.1 s.
    host.Advance(0.75f);
    EXPECT_NE(TopScreen(), "LevelComplete");
    EXPECT_EQ(Game()->LevelCompleteScore, 50);
    host.Advance(0.1f);
    EXPECT_EQ(TopScreen(), "LevelComplete");
    // The extra time lets the last flights end; counting the pool earlier would miss dice still in
    // the air.
    host.Advance(1.5f);
    EXPECT_EQ(Game()->_dicePoolSO->IdleCount(), idle + 25) << "all 25 flew back to the pool";
    EXPECT_TRUE(InPool(marker)) << "a flown-out die's piece goes back";
    EXPECT_EQ(ZEPT::JigsawPieceCalculator::GetPieceIngame(), 0) << "uncounted";
}

// The revive clears 17 cells and keeps 8. Cell (1, 0) is one of the kept ones but starts empty
// here, which leaves the seven dice listed below: 17 + 7 + 1 = 25.
TEST_F(BoardFixture, ReviveEmptiesTheSeventeenCellPatternAndSavesTheKeptDice) {
    StartWith(FullBoard({{1, 0, 0}}));
    Model().CurrentScore = 40;
    Model().GameStep = 9;
    ArmDeal();
    Game()->GameRevive();
    DiceNumArray kept{};
    // The numbers repeat the fill of the full board, for example (3 + 8) % 5 + 1 = 2 at (3, 4), so
    // a kept die that moved or changed its number would fail the comparison.
    for (auto [x, y] : {std::pair{3, 0}, {0, 1}, {4, 1}, {0, 3}, {4, 3}, {1, 4}, {3, 4}})
        kept[x][y] = (x + 2 * y) % 5 + 1;
    EXPECT_EQ(Numbers(), kept) << "an empty kept cell stays empty";
    EXPECT_EQ(Model().CurrenDiceNumArray, kept);
    EXPECT_EQ(IntAttr(Game()->gameReviveLogSO, "step"), 9);
    EXPECT_EQ(IntAttr(Game()->gameReviveLogSO, "score"), 40);
    const int idle = Game()->_dicePoolSO->IdleCount();
    // The dice leave one after another. The seventeenth starts after 16 gaps of 0.04 s, at 0.135 +
    // 0.64 = 0.775 s, and the added second covers its flight.
    host.Advance(0.135f + 16 * 0.04f + 1);
    EXPECT_EQ(Game()->_dicePoolSO->IdleCount(), idle + 17);
    EXPECT_EQ(DealtRoom(), 2) << "the revive deals a pair";
}

// A start has two meanings, and the Pause state picks between them: here it must take up the board
// in play instead of laying out the saved one.
TEST_F(BoardFixture, StartWhilePausedResumesTheSameBoardAndReportsAContinue) {
    StartWith({{0, 0, 2}});
    Drop({{3, 3, 4}});
    host.Advance(1);
    Model().CurrentScore = 30;
    Game()->GamePause();
    EXPECT_EQ(Game()->GameState(), DiceGameState::Pause);
    EXPECT_EQ(TopScreen(), "MainMenu");
    EXPECT_TRUE(Model().CurrenDiceNumArray.has_value()) << "saved at the pause";
    // A board rebuilt from the save would show the same numbers, so the die object itself is
    // remembered and compared.
    Dice* resting = At(0, 0)->GetDice();
    host.Advance(2);
    Game()->GameStart();
    EXPECT_EQ(Game()->GameState(), DiceGameState::Ingame);
    EXPECT_EQ(At(0, 0)->GetDice(), resting) << "the board is not rebuilt";
    EXPECT_EQ(IntAttr(Game()->gameContinueLogSO, "step"), 1);
    EXPECT_EQ(IntAttr(Game()->gameContinueLogSO, "score"), 30);
    EXPECT_EQ(TopScreen(), "InGame");
    ASSERT_NE(Game()->GetTimeLogger(), nullptr);
    EXPECT_TRUE(Game()->GetTimeLogger()->IsRunning());
}

// A restart ends the paused game before it starts the next one: the finish event carries the old
// score of 30, the stage goes up by one, and the start event reports that new stage as its level.
TEST_F(BoardFixture, RestartWhilePausedClearsThePausedBoardAndStartsAFreshGame) {
    StartWith({{0, 0, 2}, {4, 4, 5}});
    Model().CurrentScore = 30;
    const int stage = Model().GameStage;
    Game()->GamePause();
    Game()->GameRestart();
    EXPECT_EQ(Game()->GameState(), DiceGameState::Ingame);
    EXPECT_EQ(Occupied(), 0);
    EXPECT_EQ(Model().CurrentScore, 0);
    EXPECT_EQ(IntAttr(Game()->gameFinishLogSO, "score"), 30);
    EXPECT_EQ(IntAttr(Game()->gameStartLogSO, "level"), stage + 1);
    EXPECT_FLOAT_EQ(Model().GameTime, 0);
}

// The drop is a move, so the first pause saves. Nothing changes before the second pause, which
// must log that it skips the save.
TEST_F(BoardFixture, TwoSystemPausesWithoutAMoveSaveOnce) {
    StartWith({{0, 0, 2}});
    Drop({{1, 1, 3}});
    host.Advance(1);
    // Cleared here so that the counts below cover the three pause events and nothing logged during
    // the drop.
    host.Logs().Clear();
    auto& events = host.GetWorld().Get<engine::AppEvents>();
    events.RaisePause(true);
    events.RaisePause(false);
    events.RaisePause(true);
    EXPECT_EQ(host.Logs().Count("Save Game Status !!!"), 1);
    EXPECT_EQ(host.Logs().Count("pause but not move, do not save game status"), 1);
    // A pause from the system saves but leaves the game state alone, unlike GamePause, which
    // switches to Pause and opens the menu.
    EXPECT_EQ(Game()->GameState(), DiceGameState::Ingame);
}

// A bomb changes the board, the score and the bomb count without making a step. The check that
// skips a save when nothing moved must therefore not go by the step count alone.
TEST_F(BoardFixture, ABombBetweenTwoPausesIsSaved) {
    StartWith({{0, 0, 5}, {2, 2, 1}});
    auto& events = host.GetWorld().Get<engine::AppEvents>();
    // This first pause uses up whatever was waiting to be saved, so the later save can be due to
    // nothing but the bomb.
    events.RaisePause(true);
    events.RaisePause(false);
    // The bomb button takes a bomb; the bomb lands on the 5 and scores it, but no step is made.
    Model().SingleBombCount -= 1;
    // Number 10 makes a bomb die. It starts 6 units below its target and gets its aim point before
    // the two calls that take it from its origin to selected and then to exploding.
    Dice* bomb = Game()->GetDice(10, At(0, 0)->Pos() + engine::Vec3{0, -6, 0}, 0);
    bomb->SetAimPoint(At(0, 0));
    Board()->OriginToBombSelectDice(bomb);
    Board()->BombSelectToBoomDice(bomb);
    host.Advance(3);
    ASSERT_EQ(Model().CurrentScore, 5);
    events.RaisePause(true);
    // The store is read rather than the model, because the model would hold these values even if
    // the pause had skipped the save.
    EXPECT_EQ(app.Store().GetInt("CurrentScore"), 5);
    EXPECT_EQ(app.Store().GetInt("SingleBombCount"), 2);
    EXPECT_EQ(app.Store().GetString("CurrenDiceNumArray"), engine::json::Write(Numbers()));
}

// With a saved board in the model, a start lays that board out and reports a continue with the
// saved step and score. The timer also carries on from the saved 33 s instead of from 0.
TEST_F(BoardFixture, AStartWithASavedBoardLaysItOutAndReportsAContinue) {
    DiceNumArray saved{};
    saved[0][0] = 1;
    saved[2][3] = 8;
    saved[4][4] = 7;
    Model().CurrenDiceNumArray = saved;
    Model().CurrentScore = 120;
    Model().GameStep = 14;
    Model().GameTime = 33;
    ArmDeal();
    Game()->GameStart();
    EXPECT_EQ(Numbers(), saved);
    // An 8 needs a die of its own class, so matching numbers alone would not show that the cell
    // was rebuilt properly.
    EXPECT_NE(dynamic_cast<RocketDice*>(At(2, 3)->GetDice()), nullptr);
    EXPECT_EQ(IntAttr(Game()->gameContinueLogSO, "step"), 14);
    EXPECT_EQ(IntAttr(Game()->gameContinueLogSO, "score"), 120);
    EXPECT_FLOAT_EQ(Game()->GetTimeLogger()->TotalSpend(), 33);
    EXPECT_EQ(DealtRoom(), 0);
    host.Advance(0.2f);
    EXPECT_EQ(DealtRoom(), 2) << "dealt 0.1 s after the start";
}

// The game keys as the store holds them.
std::vector<std::string> StoredGame(engine::KeyValueStore& store) {
    // Strings come first and integers after them, in a fixed order, so two snapshots can be
    // compared as whole vectors.
    std::vector<std::string> values;
    for (const char* key : {"CurrenDiceNumArray", "CurrenDiceNumGroup", "NextDiceNumGroup"})
        values.push_back(store.GetString(key));
    // The default of -1 keeps an absent key apart from a stored 0.
    for (const char* key : {"CurrentScore", "GameStep", "GameStage", "ReviveCount"})
        values.push_back(std::to_string(store.GetInt(key, -1)));
    return values;
}

// Between loading and laying out, the model holds a game while the board is empty. A path that
// saved or reset at that moment would replace the stored board with nothing, so each of the five
// must leave store, model and state as they were.
TEST_F(BoardFixture, NoSavePathTouchesAStoredGameThatIsNotLaidOut) {
    // As a start finds it: the stored game is loaded, the menu shows, the board is empty.
    struct Path {
        const char* name;
        std::function<void()> run;
    } paths[] = {
        {"quit", [&] { host.GetWorld().Get<engine::AppEvents>().RaiseQuit(); }},
        {"focus loss", [&] { host.GetWorld().Get<engine::AppEvents>().RaisePause(true); }},
        {"pause", [&] { Game()->GamePause(); }},
        {"finish", [&] { Game()->GameFinish(false); }},
        {"revive", [&] { Game()->GameRevive(); }},
    };
    for (const Path& path : paths) {
        // The model is filled and stored again for each path, so one path's damage cannot hide in
        // the next comparison.
        DiceNumArray saved{};
        saved[1][2] = 4;
        Model().CurrenDiceNumArray = saved;
        Model().CurrenDiceNumGroup = {3};
        Model().CurrentScore = 120;
        Model().GameStep = 14;
        ApplicationModel::SaveGameStatus();
        const auto stored = StoredGame(app.Store());
        path.run();
        // The second gives delayed work a chance to write, and the resume afterwards ends the
        // pause that the focus loss path raised.
        host.Advance(1);
        host.GetWorld().Get<engine::AppEvents>().RaisePause(false);
        EXPECT_EQ(StoredGame(app.Store()), stored) << path.name;
        // Init is expected even after GamePause, which must not enter Pause without a board in
        // play.
        EXPECT_EQ(Game()->GameState(), DiceGameState::Init) << path.name;
        EXPECT_EQ(Model().CurrentScore, 120) << path.name;
    }
}

// The score of 500 beats the old best of 80. Both the new best and the reset score have to be in
// the store before the popup appears, since the app may end during that wait.
TEST_F(BoardFixture, AFinishStoresTheBestScoreWithTheResetBeforeTheGameOverPopup) {
    StartWith(FullBoard({{4, 4, 0}}));
    Model().CurrentScore = 500;
    Model().HighestScore = 80;
    Drop({{4, 4, 3}});
    StepUntil([&] { return Game()->IsGameFinish(); });
    ASSERT_NE(TopScreen(), "LevelComplete");
    // A crash now keeps both the reset and the new best.
    EXPECT_EQ(app.Store().GetInt("HighestScore"), 500);
    // With -1 as the default, a key that was not written cannot pass for the reset score.
    EXPECT_EQ(app.Store().GetInt("CurrentScore", -1), 0);
    host.Advance(1);
    ASSERT_EQ(TopScreen(), "LevelComplete");
    EXPECT_EQ(Model().HighestScore, 500);
}

struct SettleMoment {
    const char* name;
    int frames;  // after the release, or after the merge started
    bool merging;
    bool focusLoss;  // else the home button's pause
};

class PauseWhileSettling : public BoardFixture,
                           public ::testing::WithParamInterface<SettleMoment> {};

// Three ones in a column merge for 3 * 1 = 3 points. A save made during the landing or the merge
// is too early to hold that result, so the board has to be saved once more when it settles,
// although the game is already paused by then.
TEST_P(PauseWhileSettling, IsSavedAgainOnceTheDiceRest) {
    const SettleMoment& m = GetParam();
    StartWith({{0, 0, 1}, {0, 1, 1}});
    Drop({{0, 2, 1}});
    if (m.merging) StepUntil([&] { return Board()->MergingLock(); });
    for (int i = 0; i < m.frames; ++i) host.Advance(kFrame);
    // These two checks make sure the frames really ended in the intended phase; otherwise a change
    // in timing could let the test pass on a board already at rest.
    ASSERT_TRUE(Board()->IsSettling());
    ASSERT_EQ(Board()->MergingLock(), m.merging);
    if (m.focusLoss)
        host.GetWorld().Get<engine::AppEvents>().RaisePause(true);
    else
        Game()->GamePause();
    StepUntil([&] { return !Board()->IsSettling(); });
    ASSERT_EQ(Model().CurrentScore, 3) << "three ones merged";
    // What a crash now would bring back: the drop with its points.
    EXPECT_EQ(app.Store().GetString("CurrenDiceNumArray"), engine::json::Write(Numbers()));
    EXPECT_EQ(app.Store().GetInt("CurrentScore"), 3);
}

// The landing case pauses one frame after the release, before the merging lock is set. The merging
// cases count their two frames from the moment the lock is seen.
INSTANTIATE_TEST_SUITE_P(
    Moments, PauseWhileSettling,
    ::testing::Values(SettleMoment{"FocusLostWhileTheDiceLand", 1, false, true},
                      SettleMoment{"FocusLostWhileTheyMerge", 2, true, true},
                      SettleMoment{"HomePressedWhileTheyMerge", 2, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoardFixture, RetryInTheSettingsStoresTheNewGameAtOnce) {
    StartWith({{0, 0, 2}});
    Drop({{3, 3, 4}});
    host.Advance(1);
    Model().CurrentScore = 30;
    const int stage = Model().GameStage;
    Game()->GamePause();
    // The old game must really be in the store first, or the zeros checked at the end would prove
    // nothing about the retry.
    ASSERT_EQ(app.Store().GetInt("CurrentScore"), 30);
    ZEPT::UIManager::Instance(host.GetWorld())->ShowSettingPopUp();
    host.Advance(1);
    engine::Node* retry = host.GetWorld().Get<engine::SceneManager>().ActiveSceneRoot()->Find(
        "Canvas/SettingIAPPopUp/Panel/Retry");
    ASSERT_NE(retry, nullptr);
    ASSERT_TRUE(host.Press(*retry->GetComponent<engine::Button>()));
    StepUntil([&] { return Game()->GameState() == DiceGameState::Ingame; });
    ASSERT_EQ(TopScreen(), "InGame");
    // A crash now must not bring the abandoned game back.
    EXPECT_EQ(app.Store().GetInt("CurrentScore", -1), 0);
    EXPECT_EQ(app.Store().GetInt("GameStep", -1), 0);
    // An empty optional board is written as JSON null, which a later start reads as no saved game.
    EXPECT_EQ(app.Store().GetString("CurrenDiceNumArray"), "null");
    EXPECT_EQ(app.Store().GetInt("GameStage"), stage + 1);
}

TEST_F(BoardFixture, AStoredGroupOfThreeIsDealtAfresh) {
    engine::KeyValueStore& store = app.Store();
    store.SetInt("TutorialStep_1_0_16", 6);
    store.SetInt("TutorialDiamondStep", 3);
    // The groups go into the store before Bind, which loads them into the model. A group holds one
    // or two dice, so a stored three must be replaced by a fresh deal instead of reaching the
    // holder.
    store.SetString("CurrenDiceNumGroup", "[1,2,3]");
    store.SetString("NextDiceNumGroup", "[4,5,6]");
    ApplicationModel::Bind(store, &host.GetWorld());
    StartWith({{2, 2, 1}});
    const size_t held = Held().size();
    EXPECT_TRUE(held == 1 || held == 2) << held << " dice in hand";
}

// The drop would add 1 to a step count already at the maximum, and 3 points to a score one below
// it. Signed overflow is undefined behaviour in C++, so both must stop at the limit.
TEST_F(BoardFixture, TheStepAndTheScoreStopAtTheLargestNumber) {
    constexpr int kMax = std::numeric_limits<int>::max();
    StartWith({{0, 0, 1}, {0, 1, 1}});
    Model().GameStep = kMax;
    Model().CurrentScore = kMax - 1;
    Drop({{0, 2, 1}});
    StepUntil([&] { return !Board()->IsSettling(); });
    EXPECT_EQ(Model().GameStep, kMax);
    EXPECT_EQ(Model().CurrentScore, kMax);
}

}  // namespace
