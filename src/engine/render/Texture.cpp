#include "engine/render/Texture.h"

namespace engine {

Texture::Texture(Bitmap image, std::string name)
    : image_(std::move(image)), name_(std::move(name)) {}

Texture::~Texture() {
    if (backendHandle && backendRelease) backendRelease(backendHandle);
}

void Texture::SetPixels(Bitmap image) {
    image_ = std::move(image);
    ++version_;
}

}  // namespace engine
