#pragma once
#include "engine/core/Component.h"

namespace ZEPT {

// A jigsaw piece marker of the dice game: the piece icon a die carries and that flies to the
// piece counter when the die merges away. Pooled by the jigsaw controller; placing and flying
// markers come with piece earning.
class JigsawPiece : public engine::Component {};

}  // namespace ZEPT
