#pragma once
#include "SpriteSet.h"

namespace assetgen {

// Every sprite, scaled to fit a tile, on a neutral background with its name under it.
Surface ContactSheet(const SpriteSet& set);

}  // namespace assetgen
