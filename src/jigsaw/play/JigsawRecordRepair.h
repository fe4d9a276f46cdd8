#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "jigsaw/content/JigsawProgressData.h"

namespace ZEPT {

// Makes a stored record fit the picture it is opened for, field by field: a piece whose index
// or status is unknown, a loose piece without a place or outside the board, a group index that
// no other loose piece shares. Pieces that fit keep their state.
class JigsawRecordRepair {
  public:
    // `boardRange` is the board's size, `groupFirstOrder` the smallest group index. Returns what
    // was repaired ("piece 3 status", ...), empty when the record fitted.
    static std::vector<std::string> Repair(JigsawProgressData& record, engine::Vec2 boardRange,
                                           int groupFirstOrder);
};

}  // namespace ZEPT
