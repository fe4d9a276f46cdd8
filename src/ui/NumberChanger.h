#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace ZEPT {

// One rolling digit: two text slots stacked one cell apart; a change slides the shown digit
// out of the cell and the new one in. A change that comes while a roll runs first ends that roll,
// so the digit never lags behind the counter: queued rolls would let the higher digits run ahead
// and the number read backwards (119 before 115). The cell is expected to clip its slots (a
// RectMask2D), so only the part inside it shows.
class NumberChanger : public engine::Component {
  public:
    engine::Text* n1 = nullptr;
    engine::Text* n2 = nullptr;
    bool upMove = true;
    float duration = 0.2f;

    // Takes the roll direction and time; the step is this cell's height.
    void Init(bool up, float time);
    // Shows `num` at once, ending a running roll.
    void SetNum(int num);
    // Ends a running roll where it was going, then rolls to `aim`.
    void ChangeNum(int aim);

    int CurrentNum() const { return currentNum; }
    bool IsComplete() const { return isComplete; }

  private:
    void resetTextPos();
    void animate(int aim);
    // The running roll's end: the rolled-in slot becomes the shown one.
    void endRoll();
    void killTweens();

    int currentNum = 0;
    float step = 0;
    bool reverse = false;
    engine::Text* currentText = nullptr;
    engine::Text* nextText = nullptr;
    bool isComplete = true;
};

}  // namespace ZEPT
