#pragma once
#include <optional>
#include <vector>

#include "engine/core/Component.h"

class CheckPoint;

// Stand-in for the dice tutorial overlay until the tutorial itself is built: it records what the
// board and the holder ask of it, shows nothing, and designates no cells for the diamond lesson.
class TutorialPage : public engine::Component {
  public:
    // The pig hint is on screen; the holder takes no press meanwhile.
    bool TutorialPigShowed = false;

    void ShowStep(int step) { lastStep = step; }
    void ShowDiamondStep(int step) { lastDiamondStep = step; }
    void SetDiamondPointGroup(const std::vector<CheckPoint*>& diamonds) { diamondLst = diamonds; }
    // The cells the diamond lesson lets the player use; none designated yet.
    std::optional<std::vector<CheckPoint*>> GetDiamondPointGroup() const { return std::nullopt; }
    // The idle hand hint: closed on a press, timed while the player is not dragging.
    void CloseHandIdle() { ++closeHandIdleCount; }
    void HandIdleCheck(float dt) { handIdleTime += dt; }

    int LastStep() const { return lastStep; }
    int LastDiamondStep() const { return lastDiamondStep; }
    int CloseHandIdleCount() const { return closeHandIdleCount; }
    float HandIdleTime() const { return handIdleTime; }

  private:
    int lastStep = -1;
    int lastDiamondStep = -1;
    std::vector<CheckPoint*> diamondLst;
    int closeHandIdleCount = 0;
    float handIdleTime = 0;
};
