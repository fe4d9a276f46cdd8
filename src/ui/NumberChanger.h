#pragma once
#include <deque>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace ZEPT {

// One rolling digit: two text slots stacked one cell apart; a change slides the shown digit
// out of the cell and the new one in. Several changes queue and roll one after the other. The
// cell is expected to clip its slots (a RectMask2D), so only the part inside it shows.
class NumberChanger : public engine::Component {
  public:
    engine::Text* n1 = nullptr;
    engine::Text* n2 = nullptr;
    bool upMove = true;
    float duration = 0.2f;

    // Takes the roll direction and time; the step is this cell's height.
    void Init(bool up, float time);
    // Shows `num` at once, dropping queued rolls.
    void SetNum(int num);
    // Rolls to `aim` after the queued rolls.
    void ChangeNum(int aim);

    int CurrentNum() const { return currentNum; }
    bool IsComplete() const { return isComplete; }

  private:
    void resetTextPos();
    void animate();
    void killTweens();

    int currentNum = 0;
    float step = 0;
    bool reverse = false;
    engine::Text* currentText = nullptr;
    engine::Text* nextText = nullptr;
    std::deque<int> numQue;
    bool isComplete = true;
};

}  // namespace ZEPT
