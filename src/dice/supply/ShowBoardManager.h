#pragma once
#include <vector>

#include "dice/supply/ApplicationModel.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

// The next-dice pipeline, as far as the board needs it so far: it takes the deal requests and
// keeps the last one, so the game's flow runs; the dice themselves are not brought in yet.
class ShowBoardManager : public engine::Component {
  public:
    // Deal after a placement, a start or a revive; `cnt` is the board's room answer.
    void ShowDice(int cnt) {
        ++showCount;
        lastShowCnt = cnt;
    }
    // Deal a given group (tutorial steps, the diamond lesson).
    void ShowAimGroup(const DiceNumGroup& numGroup, bool rotate) {
        lastAimGroup = numGroup;
        lastAimRotate = rotate;
    }
    void InsertDice(const DiceNumGroup& diceNumGroup, const std::vector<engine::Vec3>& insertPos) {
        lastInsertGroup = diceNumGroup;
        lastInsertPos = insertPos;
    }
    void ResetShowBoard() { ++resetCount; }
    bool IsHoldSingleBomb() const { return false; }

    int ShowCount() const { return showCount; }
    int LastShowCnt() const { return lastShowCnt; }
    int ResetCount() const { return resetCount; }
    const DiceNumGroup& LastAimGroup() const { return lastAimGroup; }
    bool LastAimRotate() const { return lastAimRotate; }
    const DiceNumGroup& LastInsertGroup() const { return lastInsertGroup; }

  private:
    int showCount = 0;
    int lastShowCnt = -1;
    int resetCount = 0;
    DiceNumGroup lastAimGroup;
    bool lastAimRotate = false;
    DiceNumGroup lastInsertGroup;
    std::vector<engine::Vec3> lastInsertPos;
};
