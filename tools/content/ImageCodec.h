#pragma once
#include <string>

#include "engine/render/Texture.h"

namespace content {

// `image` scaled to cover w x h and centre-cropped to it (box-averaged when shrinking).
engine::Bitmap CoverResize(const engine::Bitmap& image, int w, int h);

}  // namespace content
