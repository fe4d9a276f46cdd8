/*
 * Holds a picture whose CPU pixels can be dropped and read again from its file on demand, while
 * the size stays known throughout.
 */
#include "engine/render/Texture.h"

#include "engine/core/Log.h"
#include "engine/render/ImageIO.h"

namespace engine {

// The sizes are read from image_, not the moved-from parameter; this relies on image_ being
// declared first.
Texture::Texture(Bitmap image, std::string name)
    : image_(std::move(image)),
      width_(image_.width),
      height_(image_.height),
      name_(std::move(name)) {}

Texture::~Texture() {
    if (backendHandle && backendRelease) backendRelease(backendHandle);
}

const Bitmap& Texture::Pixels() const {
    if (image_.rgba.empty() && !sourceFile_.empty() && width_ > 0) {
        ImageLoad load = LoadImageFile(sourceFile_);
        if (load.Ok() && load.image.width == width_ && load.image.height == height_) {
            image_ = std::move(load.image);
        } else {
            Log::Error("Texture " + name_ + ": cannot read its pixels from " + sourceFile_);
            image_ = {};
            // Forgetting the path stops later calls from retrying and logging again.
            sourceFile_.clear();
        }
    }
    return image_;
}

void Texture::SetPixels(Bitmap image) {
    image_ = std::move(image);
    width_ = image_.width;
    height_ = image_.height;
    // Marks any earlier upload as stale.
    ++version_;
}

void Texture::DropPixels() const {
    if (sourceFile_.empty()) return;
    image_.rgba.clear();
    image_.rgba.shrink_to_fit();
}

}  // namespace engine
