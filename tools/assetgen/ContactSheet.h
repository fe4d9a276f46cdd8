#pragma once
#include "SpriteSet.h"

namespace assetgen {

// Every sprite, scaled to fit a tile, on a neutral background with its name under it.
Surface ContactSheet(const SpriteSet& set);

// Every cell of the piece-shape atlas, the piece that uses it drawn over its own grid cell.
Surface JigsawMaskContactSheet();

}  // namespace assetgen
