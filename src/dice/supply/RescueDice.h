#pragma once
#include <optional>
#include <vector>

#include "dice/supply/ApplicationModel.h"
#include "dice/supply/RescueSettingSO.h"

namespace engine {
class Random;
}

// What the rescue draw reads of the board: every cell by its single index x * 5 + y, and the
// free-cell list in the board's order. The controller fills it from its cells.
struct RescueBoard {
    // Cell statuses as the board numbers them.
    static constexpr int kNone = 0, kSelect = 1, kDice = 2, kMark = 3;
    struct Cell {
        int X = 0, Y = 0;
        int Status = kNone;
        int DiceNum = 0;            // number of the die resting on it
        std::vector<int> RangeLst;  // orthogonal neighbours' indexes, in the board's fixed order
    };
    std::vector<Cell> cells;
    std::vector<int> NoDiceCheckPointLst;  // indexes of the cells that are None or Select
};

// The rescue group: a single die or a pair that would merge at once next to a free cell. The
// controller's GetRescueDice forwards to RescueDice::GetRescueDice; an empty group means the
// ordinary draw is used.
class RescueDice {
  public:
    static DiceNumGroup GetRescueDice(RescueSettingSO& setting, const RescueBoard& board,
                                      engine::Random& random);
    // The number a die on `cell` would need to join two equal neighbouring dice; -1 for none.
    static int getRescueDiceNum(const RescueBoard& board, int cell);
    // A free neighbour of `cell`, tried in random order.
    static std::optional<int> getRangeNoDicePoint(const RescueBoard& board, int cell,
                                                  engine::Random& random);
    // 0 .. count-1, each inserted before a random one of those already there: 0 always ends last.
    static std::vector<int> randomIndexLst(int count, engine::Random& random);
};
