/*
 * Runs a dice game from start to finish: it moves between the states Init, Ingame and Pause, deals
 * dice through the show board, saves the game, and supplies the board with dice and marker
 * sprites. Starting, pausing and finishing share the ApplicationModel record, which must be read
 * for logs and results before a finish resets it. Init means that no game is laid out; pause,
 * revive and finish are then refused, and a save leaves the board out. Dice are handed out by
 * GetDice and come back through DestoryDice, which picks pool or destruction by the die's number.
 */
#include "dice/board/GameManager.h"

#include <algorithm>
#include <string>

#include "core/DelayToInvoke.h"
#include "core/SceneInstances.h"
#include "dice/board/CheckPoint.h"
#include "dice/board/CheckerBoardManager.h"
#include "dice/supply/RescueDice.h"
#include "dice/supply/RescueSettingSO.h"
#include "dice/supply/ShowBoardManager.h"
#include "dice/supply/TutorialPage.h"
#include "engine/core/AppEvents.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "jigsaw/JigsawManager.h"
#include "jigsaw/content/JigsawDiceInGameData.h"
#include "jigsaw/content/JigsawPieceAble.h"
#include "jigsaw/content/TarrowListener.h"
#include "services/EventLogChannelSO.h"
#include "services/ZEPTADCustom.h"
#include "ui/UIManager.h"

using ZEPT::UIType;

namespace {
constexpr int kPrewarmDice = 25;
constexpr float kDealDelay = 0.1f;
constexpr float kFinishBreakDelay = 0.5f;
constexpr float kFinishPopUpDelay = 0.3f;
}  // namespace

GameManager* GameManager::Instance(engine::World& world) {
    return world.Get<SceneInstances>().Get<GameManager>();
}

void GameManager::Awake() {
    GetWorld().Get<SceneInstances>().Register(*this);
    // Every board line is a diagnostic; release builds do not print them.
    engine::Log::SetOutputEnabled(false);
    GetWorld().Get<engine::Input>().multiTouchEnabled = false;
    auto& events = GetWorld().Get<engine::AppEvents>();
    // Both handlers capture this, so OnDestroy has to remove them; otherwise an application event
    // would call into a destroyed manager.
    pauseHandler = events.OnPause([this](bool paused) { onAppPause(paused); });
    quitHandler = events.OnQuit([this] { onAppQuit(); });
}

void GameManager::Start() {
    if (_dicePoolSO) {
        _dicePoolSO->SetParent(GetNode());
        _dicePoolSO->Prewarm(kPrewarmDice);
    }
    GameInit();
}

void GameManager::OnDestroy() {
    auto& events = GetWorld().Get<engine::AppEvents>();
    events.Remove(pauseHandler);
    events.Remove(quitHandler);
}

// A missing UIManager costs only a warning, so callers still finish their state changes and saves
// without a screen.
void GameManager::showUI(int type, bool popUp) {
    ZEPT::UIManager* manager = ZEPT::UIManager::Instance(GetWorld());
    if (!manager) {
        engine::Log::Warning("GameManager: no UIManager to show screen " + std::to_string(type));
        return;
    }
    if (popUp)
        manager->ShowPopUp(static_cast<UIType>(type));
    else
        manager->ShowUI(static_cast<UIType>(type));
}

void GameManager::GameInit() {
    showUI(static_cast<int>(UIType::MainMenu));
}

void GameManager::GameStart() {
    startSequence();
}

void GameManager::NoPieceToGameStart() {
    startSequence();
}

// A paused game is resumed as it stands and nothing is laid out again. To get a new board from
// Pause, the state must leave Pause first, as GameRestart does.
void GameManager::startSequence() {
    if (gameState == DiceGameState::Pause) {
        GameResume();
        return;
    }
    isGameFinish = false;
    // Drops a second save still owed to the previous board, which must not fire for the new one.
    saveWhenSettled = false;
    engine::Log::Info("GameStart");
    showUI(static_cast<int>(UIType::InGame));
    if (rescueSettingSO) rescueSettingSO->StartInit();
    if (showBorad) showBorad->ResetShowBoard();
    CheckerBoardManager* board = CheckerBoardManager::Instance(GetWorld());
    if (board) {
        board->Init();
        board->CheckTutorialDiamond();
    }
    // The deal comes 0.1 s after the board is laid out. The lambda holds a weak reference, so a
    // manager destroyed during the wait is skipped, and it reads the tutorial step when the wait
    // ends, not when it begins.
    DelayToInvoke::DelayToInvokeBySecond(
        [self = engine::Weak<GameManager>(this)] {
            if (!self) return;
            const int step = ApplicationModel::Get().TutorialDiamondStep;
            if (step == 1 || step == 2) {
                self->ShowTutorialDiamondDice(step);
            } else if (CheckerBoardManager* b = CheckerBoardManager::Instance(self->GetWorld())) {
                // The board supplies the limit for the deal, so without a board no dice are dealt
                // here.
                self->ShowNewDice(b->GetCanPointNum());
            }
        },
        kDealDelay);
    showUI(static_cast<int>(UIType::InGame));
    // A loaded save seeds the timer with its stored time and reports a continue; a new game zeroes
    // the time first and reports a start with its stage.
    if (ApplicationModel::IsLoadSave()) {
        startTimer(ApplicationModel::Get().GameTime);
        raiseContinue();
    } else {
        ApplicationModel::Get().GameTime = 0;
        startTimer(0);
        raise(gameStartLogSO, {ApplicationModel::Get().GameStage});
    }
    // Coming from Init, the state stays Init until this line, so a save asked for while the board
    // is being laid out does not copy its dice into the record.
    gameState = DiceGameState::Ingame;
}

// Lays the board out whatever the state was, without the resume branch of startSequence.
void GameManager::TutorialStart() {
    gameState = DiceGameState::Ingame;
    saveWhenSettled = false;
    const int step = ApplicationModel::GetTutorialStep();
    engine::Log::Info("Tutorial Start At " + std::to_string(step));
    if (rescueSettingSO) rescueSettingSO->StartInit();
    if (showBorad) showBorad->ResetShowBoard();
    if (CheckerBoardManager* board = CheckerBoardManager::Instance(GetWorld()))
        board->TutorialInit(step);
    // The step is captured by value, so the dice dealt match the board laid out above even if the
    // stored step changes during the wait.
    DelayToInvoke::DelayToInvokeBySecond(
        [self = engine::Weak<GameManager>(this), step] {
            if (self) self->ShowTutorialDice(step);
        },
        kDealDelay);
    showUI(static_cast<int>(UIType::InGame));
    // Only step 0 counts as a new game. A later step goes on with the stored time and reports a
    // continue.
    if (step != 0) {
        startTimer(ApplicationModel::Get().GameTime);
        raiseContinue();
    } else {
        ApplicationModel::Get().GameTime = 0;
        startTimer(0);
        raise(gameStartLogSO, {ApplicationModel::Get().GameStage});
    }
}

void GameManager::startTimer(float spent) {
    // Replacing the logger destroys the old one with its count, so a time still wanted from it
    // must already be in GameTime, where gameTimePause and logGameFinish put it.
    timeLogger.emplace(GetWorld(), spent);
    timeLogger->StartTimer();
}

void GameManager::raise(EventLogChannelSO* channel, const std::vector<AnalyticsValue>& values) {
    if (channel) channel->RaiseLog(GetWorld(), values);
}

void GameManager::raiseContinue() {
    const auto& v = ApplicationModel::Get();
    raise(gameContinueLogSO, {v.GameStep, v.CurrentScore});
}

bool GameManager::gameLaidOut(const char* operation) const {
    if (gameState != DiceGameState::Init) return true;
    engine::Log::Warning(std::string("GameManager: ") + operation +
                         " with no game laid out, ignored");
    return false;
}

void GameManager::GamePause() {
    if (!gameLaidOut("GamePause")) return;
    gameTimePause();
    // Pause, unlike Init, makes the next GameStart resume this board.
    gameState = DiceGameState::Pause;
    showUI(static_cast<int>(UIType::MainMenu));
}

// Stops the clock and saves, but only if the game has moved since the last pause save. It serves
// both the menu pause and the application going to the background, so it leaves the state alone.
void GameManager::gameTimePause() {
    auto& v = ApplicationModel::Get();
    if (timeLogger) {
        timeLogger->StopTimer();
        v.GameTime = timeLogger->TotalSpend();
    }
    // A bomb moves the board without a step: its points and the bomb it took count as a move.
    if (pausStage == v.GameStage && pauseStep == v.GameStep && pauseScore == v.CurrentScore &&
        pauseBombs == v.SingleBombCount) {
        // The time taken above stays in the record in memory, but this path does not store it.
        engine::Log::Info("pause but not move, do not save game status");
        return;
    }
    // These four values mark what the save covers. After a pause at stage 3, step 12, 240 points
    // and 1 bomb, a second pause with the same values skips the save, while step 13 saves again.
    pausStage = v.GameStage;
    pauseStep = v.GameStep;
    pauseScore = v.CurrentScore;
    pauseBombs = v.SingleBombCount;
    saveGameStatus();
    CheckerBoardManager* board = CheckerBoardManager::Instance(GetWorld());
    // The save above may have read a board still in motion, so BoardSettled must repeat it. With a
    // board at rest this clears the flag.
    saveWhenSettled = board && board->IsSettling();
}

// Does nothing unless a pause save caught the board moving. The flag is cleared before the save,
// so one such pause brings at most one extra save, and none after the game has finished.
void GameManager::BoardSettled() {
    if (!saveWhenSettled) return;
    saveWhenSettled = false;
    if (gameState == DiceGameState::Init) return;
    engine::Log::Info("The board settled after a pause save: save it again");
    saveGameStatus();
}

void GameManager::GameResume() {
    gameState = DiceGameState::Ingame;
    // Restarts the existing logger instead of calling startTimer, so its count is not thrown away.
    if (timeLogger) timeLogger->StartTimer();
    showUI(static_cast<int>(UIType::InGame));
    raiseContinue();
}

void GameManager::GameRestart() {
    // Must come before the reset, because the report reads the score, step and time of the game
    // being dropped.
    logGameFinish();
    ApplicationModel::ResetGameStatus();
    // Stage and difficulty move on before startSequence, which lays out the board and puts the
    // stage in its start report.
    ApplicationModel::NextGamgeStage();
    ApplicationModel::NextDifficulty();
    // The player asked for a new game: a paused board is dropped rather than resumed.
    if (gameState == DiceGameState::Pause) gameState = DiceGameState::Init;
    startSequence();
    // Stored at once: the finish is reported, so the abandoned game must not come back.
    saveGameStatus();
}

void GameManager::GameTryRevive() {
    auto& v = ApplicationModel::Get();
    // Raised before the test: from 0, the first call gives 1 and may offer a revive, and the next
    // gives 2 and goes straight to GameFinish. The count goes up even if the popup cannot be
    // shown.
    v.ReviveCount += 1;
    // A scene without the revive popup cannot offer it: the screen manager would open its first
    // screen instead.
    ZEPT::UIManager* manager = ZEPT::UIManager::Instance(GetWorld());
    if (v.ReviveCount < 2 && manager && manager->IsRegistered(UIType::Revive) &&
        ZEPTADCustom::IsRewardReady(GetWorld(), "game_revive")) {
        showUI(static_cast<int>(UIType::Revive), true);
        return;
    }
    GameFinish(false);
}

void GameManager::GameRevive() {
    if (!gameLaidOut("GameRevive")) return;
    if (CheckerBoardManager* board = CheckerBoardManager::Instance(GetWorld()))
        board->ReviveRemove();
    ShowNewDice(2);
    // Saved after the removal and the deal, so the stored dice are read from the board as the
    // revive leaves it.
    saveGameStatus();
    raise(gameReviveLogSO,
          {ApplicationModel::Get().GameStep, ApplicationModel::Get().CurrentScore});
}

void GameManager::GameFinish(bool /*success*/) {
    if (!gameLaidOut("GameFinish")) return;
    isGameFinish = true;
    saveWhenSettled = false;
    // Set before the save at the end, so that saveGameStatus leaves out the finished board instead
    // of copying it into the reset record. It also makes a repeated GameFinish return at the guard
    // above.
    gameState = DiceGameState::Init;
    if (CheckerBoardManager* board = CheckerBoardManager::Instance(GetWorld()))
        board->FailedRemove();
    // The results are copied to members because the record is reset further down in this same
    // call, while the popup opens 0.5 + 0.3 = 0.8 s later at the earliest.
    LevelCompleteScore = ApplicationModel::Get().CurrentScore;
    LevelCompletePiece = JigsawDiceInGameData::GetGamePieceCount();
    // Nothing cancels these steps: the popup shows even if another screen opened meanwhile.
    DelayToInvoke::DelayToInvokeBySecond(
        [self = engine::Weak<GameManager>(this)] {
            if (!self) return;
            // The bool is ignored, so the popup follows however the ad break ended. The weak
            // reference is copied into the inner delay and tested again, since the manager may be
            // destroyed during the break or the wait.
            auto showPopUp = [self](bool) {
                DelayToInvoke::DelayToInvokeBySecond(
                    [self] {
                        if (self) self->showUI(static_cast<int>(UIType::LevelComplete), true);
                    },
                    kFinishPopUpDelay);
            };
            if (ZEPT::UIManager* manager = ZEPT::UIManager::Instance(self->GetWorld()))
                manager->ADBreakShow("game_finish", showPopUp);
            else
                showPopUp(false);
        },
        kFinishBreakDelay);
    if (rescueSettingSO) rescueSettingSO->SaveRescueStatus(LevelCompleteScore);
    // Same order as in GameRestart: report first, then reset, then the next stage and difficulty.
    logGameFinish();
    ApplicationModel::ResetGameStatus();
    ApplicationModel::NextGamgeStage();
    ApplicationModel::NextDifficulty();
    ZEPT::JigsawManager::MarkGamePieceMergeStatus(GetWorld());
    // The best score goes in the same commit as the reset: the game-over screen that raises it
    // comes 0.8 s later.
    saveGameStatus(LevelCompleteScore);
}

void GameManager::logGameFinish() {
    auto& v = ApplicationModel::Get();
    if (timeLogger) {
        timeLogger->StopTimer();
        v.GameTime = timeLogger->TotalSpend();
    }
    // HighestScore may not include this game yet, and it is not changed here: with a stored 900
    // and a current 1200, the report carries 1200.
    const int best = std::max(v.HighestScore, v.CurrentScore);
    engine::Log::Info(
        "log finish *** current: " + std::to_string(v.CurrentScore) +
        ", highest: " + std::to_string(best) + ", stage: " + std::to_string(v.GameStage) +
        ", step: " + std::to_string(v.GameStep) + ", time: " + std::to_string(v.GameTime) + " ***");
    raise(gameFinishLogSO, {v.GameStage, v.GameStep, v.CurrentScore, best, v.GameTime});
}

// Copies the board's dice into the record only while a game is laid out; in Init the record is
// stored with the array it already holds. GameFinish passes its score along, while the other calls
// here pass none.
void GameManager::saveGameStatus(std::optional<int> finishedScore) {
    engine::Log::Info("Save Game Status !!!");
    CheckerBoardManager* board = CheckerBoardManager::Instance(GetWorld());
    if (board && gameState != DiceGameState::Init)
        ApplicationModel::Get().CurrenDiceNumArray = board->GetDiceNumArray();
    ApplicationModel::SaveGameStatus(finishedScore);
}

void GameManager::onAppPause(bool paused) {
    // In Pause the timer is already stopped, and starting it when the application returns would
    // count time spent in the menu as play.
    if (gameState != DiceGameState::Ingame) return;
    if (paused)
        gameTimePause();
    else if (timeLogger)
        timeLogger->StartTimer();
}

void GameManager::onAppQuit() {
    // On the menu with no game laid out (before the first start, after a finish) the stored
    // game is the truth, and this run has nothing of a game to add to it.
    if (gameState == DiceGameState::Init) {
        engine::Log::Info("Quit with no game laid out: the stored game stays as it is");
        return;
    }
    // Unlike gameTimePause, this saves even without a move, so time played since the last save is
    // stored too.
    if (timeLogger) {
        timeLogger->StopTimer();
        ApplicationModel::Get().GameTime = timeLogger->TotalSpend();
    }
    saveGameStatus();
}

void GameManager::ShowNewDice(int maxCnt) {
    if (showBorad) showBorad->ShowDice(maxCnt);
}

void GameManager::InsertDice(const DiceNumGroup& diceNumGroup,
                             const std::vector<engine::Vec3>& insertPos) {
    if (showBorad) showBorad->InsertDice(diceNumGroup, insertPos);
}

engine::Vec3 GameManager::BoardPointOf(const engine::Node& uiNode) const {
    // Without a show board the node's own position is returned unconverted.
    return showBorad ? showBorad->WorldPointOf(uiNode) : uiNode.Position();
}

void GameManager::InsertSingleBomb(const DiceNumGroup& diceNumGroup,
                                   const std::vector<engine::Vec3>& insertPos) {
    if (showBorad) showBorad->InsertDice(diceNumGroup, insertPos);
}

// Needs a bomb in stock, a board with something on it, and no bomb already held on the show board.
// A missing show board does not count as holding one.
bool GameManager::CanShowSingleBomb() const {
    if (ApplicationModel::Get().SingleBombCount <= 0) return false;
    auto* board = CheckerBoardManager::Instance(GetWorld());
    if (!board || board->IsCheckBoardEmpty()) return false;
    return !(showBorad && showBorad->IsHoldSingleBomb());
}

// Deals a fixed group for steps 0 to 5; 2 and 4 deal the same dice as 3 and 5 but pass a different
// flag. Step 6 ends the tutorial before an ordinary deal. The tutorial page is told the step last,
// after the dice are dealt.
void GameManager::ShowTutorialDice(int step) {
    switch (step) {
        case 0:
            if (showBorad) showBorad->ShowAimGroup({1}, false);
            break;
        case 1:
            if (showBorad) showBorad->ShowAimGroup({2, 1}, false);
            break;
        case 2:
        case 4:
            if (showBorad) showBorad->ShowAimGroup({1, 2}, false);
            break;
        case 3:
        case 5:
            if (showBorad) showBorad->ShowAimGroup({1, 2}, true);
            break;
        case 6:
            ApplicationModel::TutorialFinished();
            ShowNewDice(2);
            break;
        default:
            ShowNewDice(2);
            break;
    }
    if (tutorial) tutorial->ShowStep(step);
}

void GameManager::TutorialDiamondFirstShow() {
    if (!showBorad) return;
    // Resets the show board itself, whereas the diamond deal in startSequence follows a reset made
    // there.
    showBorad->ResetShowBoard();
    showBorad->ShowAimGroup({7}, false);
}

// Steps 1 and 2 deal a single 7. Another step takes the ordinary deal, and without a show board
// neither path deals anything.
void GameManager::ShowTutorialDiamondDice(int step) {
    if ((step == 1 || step == 2) && showBorad)
        showBorad->ShowAimGroup({7}, false);
    else
        ShowNewDice(2);
    if (tutorial) tutorial->ShowDiamondStep(step);
}

void GameManager::PlayAudioJigsawPieceCollect() {
    if (tarrowListener) tarrowListener->PlayJigsawPieceCollect();
}
void GameManager::PlayAudioJigsawPieceHomeCollect() {
    if (tarrowListener) tarrowListener->PlayJigsawPieceHomeCollect();
}
void GameManager::PlayAudioJigsawSingleBomb() {
    if (tarrowListener) tarrowListener->PlaySingleBombBoom();
}

DiceNumGroup GameManager::GetRescueDice() {
    CheckerBoardManager* board = CheckerBoardManager::Instance(GetWorld());
    // The caller gets a default group when the board or the settings are missing, so it must be
    // ready for that.
    if (!board || !rescueSettingSO) return {};
    return RescueDice::GetRescueDice(*rescueSettingSO, board->GetRescueBoard(),
                                     GetWorld().GetRandom());
}

// ---- dice supply

Dice* GameManager::GetDice(int diceType, engine::Node* parent, engine::Vec3 position,
                           float rotation) {
    // Rockets, 8 and 9, are made new by their factory, while 1 to 7 are requested from the pool: a
    // 3 reuses a pooled die.
    Dice* dice = nullptr;
    if (diceType == 8 || diceType == 9) {
        if (_rocketDiceFactorySO) dice = _rocketDiceFactorySO->Create();
    } else if (diceType == 10 && !parent) {
        if (_singleBombDiceFactorySO) dice = _singleBombDiceFactorySO->Create();
    } else if (_dicePoolSO) {
        dice = _dicePoolSO->Request();
    }
    // A pool or factory that is unset or gives nothing ends here, so callers have to check for
    // null.
    if (!dice) {
        engine::Log::Error("GameManager: no die of number " + std::to_string(diceType));
        return nullptr;
    }
    engine::Node& node = dice->GetNode();
    // The parent is set first, so that position, rotation and scale are applied under the new
    // parent.
    node.SetParent(parent ? parent : &GetNode(), false);
    node.SetPosition(position);
    node.SetRotation(rotation);
    dice->SetDiceType(diceType);
    // A reused die must not keep the aim cell or the clip-end callbacks of its last user.
    dice->ReleaseAimPoint();
    node.SetLocalScale(engine::Vec3::One());
    return dice;
}

Dice* GameManager::GetDice(int diceType, engine::Vec3 position, float rotation) {
    return GetDice(diceType, nullptr, position, rotation);
}

Dice* GameManager::GetDice(int diceType) {
    return GetDice(diceType, nullptr, GetNode().Position(), 0);
}

void GameManager::DestoryDice(Dice* dice) {
    if (!dice) return;
    // A marker still on the die goes back uncounted (a board reset, a die set over it): a pooled
    // die must come out bare.
    if (dice->jigsawPieceAble && dice->jigsawPieceAble->HasPiece())
        ZEPT::JigsawManager::ReturnPiece(GetWorld(), dice->ReleasePiece());
    // The die's current number decides, so it must still be the one GetDice gave it: 8 to 10 are
    // destroyed, the rest go on to the pool.
    if (IsMadeNew(dice->GetDiceType())) {
        dice->GetNode().Destroy();
        return;
    }
    // With the callbacks dropped before pooling, a clip that ends late cannot call the former
    // user.
    dice->ReleaseAimPoint();
    dice->Recycle();
    if (_dicePoolSO) _dicePoolSO->Return(dice);
}

DiceMaterialSO* GameManager::GetDiceMaterial(int diceType) const {
    // The list must be in number order from 1: die 7 reads index 6. Number 0 gives -1 and, with
    // ten materials, 11 gives 10; both return null.
    const int index = diceType - 1;
    if (index < 0 || index >= static_cast<int>(diceMaterialLst.size())) return nullptr;
    return diceMaterialLst[index];
}

namespace {
engine::SpriteRenderer* RequestSprite(SpriteRendererPoolSO* pool, engine::Node* parent,
                                      engine::Vec3 position) {
    // An unset pool or a failed request gives null, so the marker getters below can return null
    // too.
    if (!pool) return nullptr;
    engine::SpriteRenderer* sprite = pool->Request();
    if (!sprite) return nullptr;
    sprite->GetNode().SetParent(parent, false);
    sprite->GetNode().SetPosition(position);
    return sprite;
}
void ReturnSprite(SpriteRendererPoolSO* pool, engine::SpriteRenderer* sprite) {
    // A null sprite is ignored, so a caller without a marker may still release.
    if (pool && sprite) pool->Return(sprite);
}
}  // namespace

engine::SpriteRenderer* GameManager::GetSelectSprite(engine::Node* parent, engine::Vec3 p) {
    return RequestSprite(_selectSpriteRendererPool, parent, p);
}
engine::SpriteRenderer* GameManager::GetAOSprite(engine::Node* parent, engine::Vec3 p) {
    return RequestSprite(_aoSpriteRendererPool, parent, p);
}
engine::SpriteRenderer* GameManager::GetBombDiceSelectSprite(engine::Node* parent, engine::Vec3 p) {
    return RequestSprite(_bombDiceSelectSpriteRendererPool, parent, p);
}
engine::SpriteRenderer* GameManager::GetBombNoneSelectSprite(engine::Node* parent, engine::Vec3 p) {
    return RequestSprite(_bombNoneSelectSpriteRendererPool, parent, p);
}
// A sprite must go back through the release method that matches its getter, because each pair
// shares one pool and a mismatch would mix marker looks.
void GameManager::ReleaseSelectSprite(engine::SpriteRenderer* s) {
    ReturnSprite(_selectSpriteRendererPool, s);
}
void GameManager::ReleaseAOSprite(engine::SpriteRenderer* s) {
    ReturnSprite(_aoSpriteRendererPool, s);
}
void GameManager::ReleaseBombDiceSelectSprite(engine::SpriteRenderer* s) {
    ReturnSprite(_bombDiceSelectSpriteRendererPool, s);
}
void GameManager::ReleaseBombNoneSelectSprite(engine::SpriteRenderer* s) {
    ReturnSprite(_bombNoneSelectSpriteRendererPool, s);
}
