#pragma once
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "core/AudioCueEventChannelSO.h"
#include "core/EventChannelSO.h"
#include "dice/board/CheckPoint.h"
#include "dice/board/DiceEffects.h"
#include "dice/supply/ApplicationModel.h"
#include "dice/supply/RescueDice.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/sequence/Sequence.h"

namespace engine {
class Image;
}
class Dice;
class TutorialPage;

// The 5 x 5 dice board: its cells, the searches the holder and the dealer use, and the rules
// that resolve a drop (merges, chains, line clears, explosions, the bomb) and clear the board at
// the end of a game or a revive. Every step runs from a tween end, a clip event or a timed step.
class CheckerBoardManager : public engine::Component {
  public:
    static CheckerBoardManager* Instance(engine::World& world);

    static constexpr float DiceStep = 1.62f;
    static constexpr int xCnt = 5;
    static constexpr int yCnt = 5;
    static constexpr float mergeTime = 0.135f;
    static constexpr engine::Vec3 DiceBias{0, 0.22f, 0};
    static constexpr float flyOutSpeed = 22.5f;
    static constexpr float flyOutRange = 1;
    static constexpr float rocketSpeed = 19.44f;

    // Configured by the scene.
    TutorialPage* tutorial = nullptr;
    engine::Image* boomBgImage = nullptr;
    AudioCueEventChannelSO* audioEventSO = nullptr;
    const AudioCueSO* putDownCueSO = nullptr;
    const AudioCueSO* mergeStartCueSO = nullptr;
    const AudioCueSO* mergeFinishCueSO = nullptr;
    const AudioCueSO* dropOutCueSO = nullptr;
    const AudioCueSO* rocketBoomCueSO = nullptr;
    const AudioCueSO* diceBoomCueSO = nullptr;
    const AudioCueSO* failedRemoveCueSO = nullptr;
    IntEventChannelSO* numberCounterChannelSO = nullptr;
    DiceBoomPoolSO* _diceBoomPoolSO = nullptr;
    std::vector<DiceChipEffectPoolSO*> _diceChipEffectPlayerPools;
    engine::Node* flyOutCircleMask = nullptr;
    engine::Node* mainCamera = nullptr;
    engine::Vec3 flyOutPos{-1.5f, 10, 0};

    float XMin() const { return xMin; }
    float XMax() const { return xMax; }
    float YMin() const { return yMin; }
    float YMax() const { return yMax; }
    bool MergingLock() const { return isCheckMergelock; }
    // The dice of a drop are still landing or merging: the board's numbers and the score are not
    // the drop's outcome yet.
    bool IsSettling() const { return isLanding || isCheckMergelock; }
    int CheckNum() const { return checkNum; }
    int MergeCnt() const { return mergeCnt; }
    const std::vector<CheckPoint*>& MergeCheckPointLst() const { return mergeCheckPointLst; }

    // Grid.
    CheckPoint* GetCheckPointByIndex(int x, int y);
    engine::Vec3 GetPosition(int x, int y);
    CheckPoint* GetCanDropPoint(engine::Vec3 pos);
    CheckPoint* GetNearBombPoint(engine::Vec3 pos);
    int GetCanPointNum();
    void freshNoDiceCheckPointLst();
    const std::vector<CheckPoint*>& NoDiceCheckPointLst() const { return noDiceCheckPointLst; }
    bool IsCheckBoardEmpty() const;
    std::optional<DiceNumArray> GetDiceNumArray();
    // The board as the rescue draw reads it.
    RescueBoard GetRescueBoard();
    void Init();
    void TutorialInit(int step);
    void NoneToSelectDiceGroup(const std::vector<Dice*>& dices);
    void SelectToOriginDiceGroup(const std::vector<Dice*>& dices);
    void OriginToBombSelectDice(Dice* bombDice);
    // Where the fly-out mask is, relative to the board; called again when the safe area moves.
    void FreshFlyOutPos();

    // Merges.
    void SelectToDiceDiceGroup(const std::vector<Dice*>& dices);
    void flyPiece(Dice* dice);

    // Clears and explosions.
    void BombSelectToBoomDice(Dice* bombdice);
    void CheckTutorialDiamond();
    std::vector<CheckPoint*> findDiamondPosLst();
    void cameraShake();

    // End of a game and revive.
    void FailedRemove();
    void ReviveRemove();
    // Sends `flyDiceLst` off the board into the fly-out mask, one after another.
    void flyOutDice(std::vector<Dice*> flyDiceLst, float flyOutDelay, float delayTime,
                    std::function<void()> delayTimeCallback);

  protected:
    void Awake() override;
    void Start() override;

  private:
    void buildGrid();
    void resetBoard();
    void play(const AudioCueSO* cue);

    void receiveDiceComplete();
    void checkMerge(float delayTime);
    void sortPointByDiceNum(std::vector<CheckPoint*>& checkPoints);
    void checkMergePoints(float delayTime);
    void mergeMark(CheckPoint* point);
    void removePointsMark();
    void mergePoints(float delayTime);
    void checkMergeDone();
    void addMergeNum();
    void setMarkedPiece();
    void freshDicePiece();

    void clearLine(CheckPoint* rocketPoint, bool horizontal);
    void diceBoom(CheckPoint* center, float delayTime);
    void boomStart(CheckPoint* center, Dice* diamond, std::vector<CheckPoint*> inner);
    void spreadStart(CheckPoint* center, const std::vector<CheckPoint*>& inner,
                     DiceBoomAction* effect);
    void playChip(int diceNum, engine::Vec3 position);
    void checkTutorialDiamondStep0();

    Dice* checkRovmove(int i, int j);
    std::vector<Dice*>& Shuffle(std::vector<Dice*>& list);

    std::array<std::array<std::unique_ptr<CheckPoint>, yCnt>, xCnt> checkPointArray;
    bool gridBuilt = false;
    float xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    std::vector<CheckPoint*> noDiceCheckPointLst;
    std::vector<CheckPoint*> mergeCheckPointLst;
    std::vector<CheckPoint*> mergeMarkedPointLst;
    int checkNum = 0;
    int mergeCnt = 0;
    bool isCheckMergelock = false;
    bool isLanding = false;
};
