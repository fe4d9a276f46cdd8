#pragma once
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace engine {
class KeyValueStore;
class World;
}  // namespace engine

// A number group: one or two die numbers, element 0 the left die of a pair; empty for none.
using DiceNumGroup = std::vector<int>;
// The board's die numbers by [x][y] (column from the left, row from the bottom), 0 = empty.
using DiceNumArray = std::array<std::array<int, 5>, 5>;

// The player's stored state and the dice game in progress. A static store: its values load from
// the bound key-value store the first time any code touches the class after Bind, and are written
// back key by key by the operations below (the game in progress in one commit by
// SaveGameStatus). Unbound, it keeps its values in memory only.
class ApplicationModel {
  public:
    static constexpr int pigPerScore = 400;

    // Every stored value; the key of each is its field name.
    struct Values {
        int AudioOn = 1;
        int HighestScore = 0;
        int RateUsShowed = 0;
        int TutorialStep = 0;  // older installs' tutorial step, read only for the migration
        int TutorialStep_1_0_16 = 0;
        int TutorialDiamondStep = 0;
        int TutorialPighengheng = 0;
        int RotateRecord = 0;
        int BoomRecord = 0;
        int NextPigScore = pigPerScore;
        int CurrentScore = 0;
        int CurrentMaxDicNum = 2;
        int ReviveCount = 0;
        int SingleBombCount = 3;
        DiceNumGroup CurrenDiceNumGroup;
        DiceNumGroup NextDiceNumGroup;
        std::optional<DiceNumArray> CurrenDiceNumArray;  // none when no cell holds a die
        int GameStage = 1;
        int GameStep = 0;
        float GameTime = 0;
        int LastFinishedScore = 0;
        int MidRescuePeriod = 0;
        int EasyDifficultyIndex = 0;
        int DifficultyIndex = 0;
        int TutorialDiceHand = 0;
        int TutorialJigsawHand = 0;
        int TutorialSingeBomb = 0;
    };

    // The store to load from and write to; `world`, when given, is where the sound setting
    // reaches the audio player and user properties reach the statistics controller. The next
    // touch (re)loads every value. Both must stay alive until Unbind.
    static void Bind(engine::KeyValueStore& store, engine::World* world = nullptr);
    // Forgets store and world; the next touch starts again from the defaults, in memory.
    static void Unbind();

    // The values, loaded on first use. Read and write them directly; the operations store.
    static Values& Get();

    // Game in progress.
    // Stores the game keys in one commit. With the score of a game that just finished, the same
    // commit also stores it as the best when it beats it, so a crash before the game-over screen
    // (where SetHighestScore raises the best in memory and reports it) cannot lose it.
    static void SaveGameStatus(std::optional<int> finishedScore = std::nullopt);
    static void ResetGameStatus();
    static bool IsLoadSave();
    static void CheckCurrenDiceNumArray();
    static void NextGamgeStage();
    static void SetNextPigScore();
    static bool IsPigCanShow();

    // Records and settings.
    static void SetHighestScore(int score);
    static bool IsAudioOn();
    static void SetAudioOn(bool isOn);
    // `showRating` shows the rating request and answers whether it could.
    static void TryRateUS(const std::function<bool()>& showRating);
    static void NextDifficulty();
    static void SaveRescueStatus(int score, int peroid);
    static void MarkRotete();
    static void MarkBoom();
    static void SaveMarkStatus();
    static void ConfirmMarkStatusQuit();

    // Tutorial flags.
    static bool ShouldTutorial();
    static int GetTutorialStep();
    static void NextTutorialStep();
    static void TutorialFinished();
    static void SetTutorialDiamondStep(int step);
    static void PighenghengHit();
    static bool NeedTutorialDiceHand();
    static void TutorialDiceHandFinish();
    static bool NeedTutorialJigsawHand();
    static void TutorialJigsawHandFinish();
    static bool NeedTutorialSingeBomb();
    static void TutorialSingeBombFinish();
};
