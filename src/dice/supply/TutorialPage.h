#pragma once
#include <optional>
#include <vector>

#include "engine/core/Component.h"

class CheckPoint;

// The dice tutorial overlay, as far as the board needs it so far: it keeps the steps it was
// asked to show and designates no cells for the diamond lesson.
class TutorialPage : public engine::Component {
  public:
    void ShowStep(int step) { lastStep = step; }
    void ShowDiamondStep(int step) { lastDiamondStep = step; }
    void SetDiamondPointGroup(const std::vector<CheckPoint*>& diamonds) { diamondLst = diamonds; }
    // The cells the diamond lesson lets the player use; none designated yet.
    std::optional<std::vector<CheckPoint*>> GetDiamondPointGroup() const { return std::nullopt; }

    int LastStep() const { return lastStep; }
    int LastDiamondStep() const { return lastDiamondStep; }

  private:
    int lastStep = -1;
    int lastDiamondStep = -1;
    std::vector<CheckPoint*> diamondLst;
};
