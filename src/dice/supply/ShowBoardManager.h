#pragma once
#include <functional>
#include <vector>

#include "core/EventChannelSO.h"
#include "dice/supply/ApplicationModel.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/sequence/Sequence.h"

class AudioCueEventChannelSO;
class AudioCueSO;
class BombButton;
class Dice;
class DiceHolder;
class DiceNextHolder;
class SafeAreaAdaptor;
struct DataSet;

// The next-dice pipeline: decides which number group the player gets next and brings its dice
// into the holder, rising from below after a placement, flying in from a button for an extra die,
// or, for a bomb, flying in while the group in hand waits small at the bomb button. The group in
// hand and the one that follows are kept in the stored game, so a saved game resumes with them.
class ShowBoardManager : public engine::Component {
  public:
    DiceHolder* diceHolder = nullptr;
    DiceNextHolder* nextHolder = nullptr;
    BombButton* singleBombBtn = nullptr;
    DataSet* dataSet = nullptr;
    AudioCueEventChannelSO* audioEventSO = nullptr;
    const AudioCueSO* flyInAudioCueSO = nullptr;
    // Raised when a new group has settled in the holder.
    VoidEventChannelSO* holderChangeChannelSO = nullptr;
    // On tall screens the holder area moves part of the way towards this marker's height.
    engine::Node* diceShowBoardAimTrans = nullptr;
    // Whether the following group is rolled in advance.
    bool hasNextDice = true;

    static constexpr float secondDiceShowWait = 0.08f;
    static constexpr float holdWait = 0.1f;
    static constexpr float insertWaitTime = 0.7f;
    static constexpr float singleBombWaitTime = 0.3f;
    // Added to the sorting of dice flying in from a button, so they pass in front of everything.
    static constexpr int insertSortBoost = 500;
    static constexpr float insertStartScale = 1.12f;
    static constexpr float parkedScale = 0.8f;
    static constexpr float fitShare = 0.6f;

    ~ShowBoardManager() override;

    // Deals after a placement, a start or a revive; `cnt` is the board's room answer (2: two
    // neighbouring free cells exist, 1: only single ones).
    void ShowDice(int cnt);
    // Deals a given group (tutorial steps, the diamond lesson); with `rotate` a pair turns once by
    // itself when its second die has arrived.
    void ShowAimGroup(const DiceNumGroup& numGroup, bool rotate);
    // Puts a group into the holder from a button (an extra die, a bomb); `insertPos` are the world
    // points the dice start from, one per die.
    void InsertDice(const DiceNumGroup& diceNumGroup, const std::vector<engine::Vec3>& insertPos);
    void RollNextDice(int cnt);
    // At every game start: a fresh difficulty draw and an empty holder.
    void ResetShowBoard();
    // A bomb is in the holder or on its way there.
    bool IsHoldSingleBomb() const;
    // The rescue group when the board needs one, else the difficulty tables' draw.
    DiceNumGroup getRandomDiceNum();
    // The dice camera's world point under a UI element (where dice from a button start).
    engine::Vec3 WorldPointOf(const engine::Node& uiNode) const;
    // Dice are on their way into the holder.
    bool IsDealing() const { return !showDiceGroup.empty(); }

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void checkCurrentDiceNumGroupLegal(int maxCnt);
    std::vector<Dice*> generateDice(const DiceNumGroup& group, int addSort);
    engine::Vec3 slotOf(size_t index, size_t count) const;
    void bottomToDiceHolder(bool rotate, bool announce);
    void trySetPiece(const std::vector<Dice*>& dices);
    void centerToDiceHolder(const std::vector<engine::Vec3>& insertPos, float waitTime);
    void singleBombToDiceHolder(const std::vector<engine::Vec3>& insertPos, float waitTime);
    void showNextDiceHolder();
    void nextHolderToDiceHolder(float waitTime);
    // Hands the dice in flight to the holder.
    void holdShownDice(bool announce);
    engine::Vec3 bombButtonPos() const;
    void applySafeArea();
    void playFlyIn();
    void raiseHolderChanged();
    // Runs `step` after `seconds` on the delayed-call host, unless this component is gone or the
    // deal is called off first.
    void later(std::function<void()> step, float seconds);
    // Calls off the steps of a deal still in flight and gives its dice back.
    void dropDeal();

    std::vector<Dice*> showDiceGroup;
    std::vector<engine::SequenceHandle> pending;
    float originY = 0;
    engine::Weak<SafeAreaAdaptor> safeArea;
    int safeAreaHandler = 0;
};
