#pragma once
#include <string>

#include "engine/data/Result.h"
#include "engine/render/Texture.h"

namespace content {

// `image` scaled to cover w x h and centre-cropped to it (box-averaged when shrinking).
engine::Bitmap CoverResize(const engine::Bitmap& image, int w, int h);
engine::Result<std::string> EncodeJpeg(const engine::Bitmap& image, int quality);
engine::Result<std::string> EncodePng(const engine::Bitmap& image);

}  // namespace content
