#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "ui/NumberChanger.h"

namespace ZEPT {

// The rolling score: counts up one point every `duration` towards the latest score, rolling each
// digit that changes. It never counts down; ShowInit sets a value outright.
class NumberCounter : public engine::Component {
  public:
    static constexpr int kModulo = 100000;

    bool upMove = true;
    float duration = 0.05f;

    // Takes the digit rollers among the children, in child order (index 0 the units digit).
    void Init();
    // Shows `num` at once, ending a running count.
    void ShowInit(int num);
    // Counts up to `aim` (taken modulo 100000); a lower aim is ignored until the next ShowInit.
    void ChangeNum(int aim);

    int CurrentNum() const { return currentNum; }
    int AimNum() const { return aimNum; }
    bool IsChanging() const { return changing; }

  protected:
    void Update(float dt) override;
    void OnDisable() override;

  private:
    void countOne();

    std::vector<NumberChanger*> ncLst;
    std::vector<int> ncNumLst;
    int currentNum = 0;
    int aimNum = 0;
    bool changing = false;
    float wait = 0;
};

}  // namespace ZEPT
