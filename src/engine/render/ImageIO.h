#pragma once
#include <string>
#include <string_view>

#include "engine/render/ImageHeader.h"
#include "engine/render/Texture.h"

namespace engine {

// Result of reading a picture file: the pixels, or an error text (never both).
struct ImageLoad {
    Bitmap image;
    std::string error;
    bool Ok() const { return error.empty(); }
};

// Decodes a PNG or JPEG file into RGBA8 pixels; any other kind of file is an error, and so is a
// picture whose header declares a size beyond the limits (refused before decoding).
ImageLoad LoadImageFile(const std::string& path, const ImageLimits& limits = {});
// The same from bytes in memory (a package entry, a download); `name` labels errors.
ImageLoad LoadImageBytes(std::string_view bytes, const std::string& name,
                         const ImageLimits& limits = {});
// Only the size the file's header declares: the image's width and height, no pixels.
ImageLoad ReadImageFileSize(const std::string& path);
// Writes RGBA8 pixels as a PNG; false (with a log line) on failure.
bool SavePng(const Bitmap& image, const std::string& path);
// The encoded file's bytes; empty (with a log line) on failure. `quality` is 1..100.
std::string EncodePng(const Bitmap& image);
std::string EncodeJpeg(const Bitmap& image, int quality);
// A sprite over a whole picture file; null (with a log line) when it cannot be read.
SpritePtr LoadSpriteFile(const std::string& path, float pixelsPerUnit = 100,
                         Vec2 pivot = {0.5f, 0.5f});

}  // namespace engine
