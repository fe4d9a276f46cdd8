#pragma once
#include "engine/data/Json.h"

namespace sim {

// The step report's "pieces" object: the piece counters as they stand.
engine::json::Json PiecesState();

}  // namespace sim
