#pragma once
#include <array>
#include <vector>

namespace engine {
class Node;
class World;
}  // namespace engine
class CheckPoint;
class Dice;

enum class HolderType { Single = 0, Double = 1 };

// A plain object owning the dice of one group in the holder (or parked in the next-holder): it
// knows which cells they would take, marks them while the group is dragged and hands the dice to
// the board when the group lands.
class HolderGroup {
  public:
    // Sorting orders of die 0 and die 1.
    static constexpr std::array<int, 2> diceSort{510, 520};

    explicit HolderGroup(engine::World& world);
    virtual ~HolderGroup();
    HolderGroup(const HolderGroup&) = delete;
    HolderGroup& operator=(const HolderGroup&) = delete;

    HolderType Type() const { return holderType; }
    bool IsSingleBomb() const { return isSingleBomb; }
    int RotateCount() const { return rotateCnt; }
    // Empty once landed or reset.
    const std::vector<Dice*>& DiceGroup() const { return diceGroup; }

    void Init(HolderType type, std::vector<Dice*> dices);
    // A quarter turn clockwise; the base only counts it.
    virtual void Rotate(float time);
    // Aims the group at `checkPoint` and marks its cells; false (nothing marked) when it does
    // not fit there.
    virtual bool checkPointGroup(CheckPoint* checkPoint) = 0;
    // Back to empty: marks cleared, dice still held are destroyed (with a warning).
    void Reset();
    void PickUp();
    void Idle();
    void SetDiceParent(engine::Node* t);
    void ResetScale();
    void setSort();
    void ResetSort();
    void SetOrder(int order);
    void ResetAim();
    // Whether the group may land where die 0 is now; updates the aimed cells' marks.
    bool CanDrop();
    void FlyToCheckerBoard();

    void pointGroupSelectToOrigin();
    void pointGroupNoneToSelect();
    void pointOriginToBombSelect(CheckPoint* checkPoint);

  protected:
    engine::World& World() const { return world; }
    void checkSingleBomb();
    bool inRange(const CheckPoint& point) const;
    bool singleBombCanDrop();

    engine::World& world;
    HolderType holderType = HolderType::Single;
    std::vector<Dice*> diceGroup;
    int rotateCnt = 0;
    bool isSingleBomb = false;
};

// One die.
class HolderSingle : public HolderGroup {
  public:
    using HolderGroup::HolderGroup;
    bool checkPointGroup(CheckPoint* checkPoint) override;
};

// Two dice side by side; rotating turns the pair a quarter clockwise.
class HolderDouble : public HolderGroup {
  public:
    using HolderGroup::HolderGroup;
    void Rotate(float time) override;
    bool checkPointGroup(CheckPoint* checkPoint) override;
};
