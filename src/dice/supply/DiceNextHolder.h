#pragma once
#include <memory>
#include <vector>

#include "dice/supply/HolderGroup.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class Dice;

// The second, smaller holder beside the bomb button: it keeps the group that waits while a bomb
// is in the holder, either the group that was in hand or the one that follows the bomb.
class DiceNextHolder : public engine::Component {
  public:
    ~DiceNextHolder() override;

    bool HasNext() const { return group != nullptr; }
    HolderGroup* Group() const { return group.get(); }
    // Two dice make a pair, one a single; any other count parks nothing.
    void Init(std::vector<Dice*> dices);
    // Stops the running moves first, so a placement is never overridden by a late tween.
    void SetPosition(engine::Vec3 pos);
    // Parks a group taken from the holder: turned as it was, its dice under this node, drawn
    // behind a held group.
    void SetGroup(std::unique_ptr<HolderGroup> group);
    // Hands over the parked group and forgets it.
    std::unique_ptr<HolderGroup> ReturnGroup();
    // Drops the parked group and its dice (a new game starts clean).
    void Clear();

    static constexpr int parkedOrder = 490;

  private:
    std::unique_ptr<HolderGroup> group;
};
