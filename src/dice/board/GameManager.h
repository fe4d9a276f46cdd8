#pragma once
#include <optional>
#include <vector>

#include "core/FactorySO.h"
#include "core/SpriteRendererPoolSO.h"
#include "core/TimeLogger.h"
#include "dice/board/DiceMaterialSO.h"
#include "dice/board/DicePools.h"
#include "dice/board/DiceTypes.h"
#include "dice/supply/ApplicationModel.h"
#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "services/AnalyticsService.h"

class EventLogChannelSO;
class RescueSettingSO;
class ShowBoardManager;
class TarrowListener;
class TutorialPage;

// The dice game's controller: starts, pauses, resumes, restarts, revives and finishes a game,
// decides when the game in progress is saved and when its analytics events are raised, and is
// the one place every die, rocket, bomb die and cell sprite comes from and goes back to.
class GameManager : public engine::Component {
  public:
    // The world's controller; null before one is created.
    static GameManager* Instance(engine::World& world);

    TutorialPage* tutorial = nullptr;
    RescueSettingSO* rescueSettingSO = nullptr;
    ShowBoardManager* showBorad = nullptr;
    TarrowListener* tarrowListener = nullptr;
    std::vector<DiceMaterialSO*> diceMaterialLst;
    FactorySO<RocketDice*>* _rocketDiceFactorySO = nullptr;
    FactorySO<SingleBombDice*>* _singleBombDiceFactorySO = nullptr;
    DicePoolSO* _dicePoolSO = nullptr;
    SpriteRendererPoolSO* _selectSpriteRendererPool = nullptr;
    SpriteRendererPoolSO* _aoSpriteRendererPool = nullptr;
    SpriteRendererPoolSO* _bombDiceSelectSpriteRendererPool = nullptr;
    SpriteRendererPoolSO* _bombNoneSelectSpriteRendererPool = nullptr;
    EventLogChannelSO* gameStartLogSO = nullptr;
    EventLogChannelSO* gameContinueLogSO = nullptr;
    EventLogChannelSO* gameReviveLogSO = nullptr;
    EventLogChannelSO* gameFinishLogSO = nullptr;
    int LevelCompleteScore = 0;
    // The pieces the finished game collected, for the game-over screen.
    int LevelCompletePiece = 0;

    bool IsGameFinish() const { return isGameFinish; }
    void SetIsGameFinish(bool value) { isGameFinish = value; }
    DiceGameState GameState() const { return gameState; }
    const TimeLogger* GetTimeLogger() const { return timeLogger ? &*timeLogger : nullptr; }

    void GameInit();
    void GameStart();
    void NoPieceToGameStart();
    void TutorialStart();
    void GamePause();
    void GameResume();
    void GameRestart();
    void GameTryRevive();
    void GameRevive();
    void GameFinish(bool success);
    void ShowNewDice(int maxCnt);
    void InsertDice(const DiceNumGroup& diceNumGroup, const std::vector<engine::Vec3>& insertPos);
    void InsertSingleBomb(const DiceNumGroup& diceNumGroup,
                          const std::vector<engine::Vec3>& insertPos);
    // Where a button of the screens shows in the board's world: dice dealt from it start there.
    engine::Vec3 BoardPointOf(const engine::Node& uiNode) const;
    // A bomb may be taken: one is left this game, the board holds a die to blow up, and the
    // holder does not already hold one.
    bool CanShowSingleBomb() const;
    void ShowTutorialDice(int step);
    void TutorialDiamondFirstShow();
    void ShowTutorialDiamondDice(int step);
    void PlayAudioJigsawPieceCollect();
    void PlayAudioJigsawPieceHomeCollect();
    void PlayAudioJigsawSingleBomb();
    // The rescue group for the board as it is; empty when the ordinary draw should deal.
    DiceNumGroup GetRescueDice();
    // The board's dice came to rest after a drop: a pause save made while they were still
    // landing or merging is made again, so the drop and its points are not lost to a crash.
    void BoardSettled();

    // Dice supply.
    Dice* GetDice(int diceType, engine::Node* parent, engine::Vec3 position, float rotation);
    Dice* GetDice(int diceType, engine::Vec3 position, float rotation);
    Dice* GetDice(int diceType);
    void DestoryDice(Dice* dice);
    DiceMaterialSO* GetDiceMaterial(int diceType) const;
    engine::SpriteRenderer* GetSelectSprite(engine::Node* parent, engine::Vec3 position);
    engine::SpriteRenderer* GetAOSprite(engine::Node* parent, engine::Vec3 position);
    engine::SpriteRenderer* GetBombDiceSelectSprite(engine::Node* parent, engine::Vec3 position);
    engine::SpriteRenderer* GetBombNoneSelectSprite(engine::Node* parent, engine::Vec3 position);
    void ReleaseSelectSprite(engine::SpriteRenderer* sprite);
    void ReleaseAOSprite(engine::SpriteRenderer* sprite);
    void ReleaseBombDiceSelectSprite(engine::SpriteRenderer* sprite);
    void ReleaseBombNoneSelectSprite(engine::SpriteRenderer* sprite);

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void startSequence();
    void gameTimePause();
    void logGameFinish();
    // Copies the board into the stored state only while a game is laid out: with none, the
    // board is empty but the stored game is not. `finishedScore` as ApplicationModel takes it.
    void saveGameStatus(std::optional<int> finishedScore = std::nullopt);
    // False, with a warning, when no game is laid out for `operation` to act on.
    bool gameLaidOut(const char* operation) const;
    void startTimer(float spent);
    void raise(EventLogChannelSO* channel, const std::vector<AnalyticsValue>& values);
    void raiseContinue();
    void showUI(int type, bool popUp = false);
    void onAppPause(bool paused);
    void onAppQuit();

    std::optional<TimeLogger> timeLogger;
    bool isGameFinish = false;
    DiceGameState gameState = DiceGameState::Init;
    int pausStage = -1;
    int pauseStep = -1;
    int pauseScore = -1;
    int pauseBombs = -1;
    bool saveWhenSettled = false;
    int pauseHandler = 0;
    int quitHandler = 0;
};
