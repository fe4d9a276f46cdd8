#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// RGBA8 pixels in CPU memory, row 0 at the top.
struct Bitmap {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4
    bool Empty() const { return width <= 0 || height <= 0; }
};

// A picture the renderer can draw. Keeps its pixels on the CPU (for compositing and the software
// output); the window backend uploads them on first draw. A texture read from a picture file may
// be made with its size only, or let go of its CPU copy once uploaded: the next Pixels() reads
// the file.
class Texture {
  public:
    explicit Texture(Bitmap image, std::string name = {});
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::string& Name() const { return name_; }
    // Empty when the pixels were dropped and the file no longer reads (logged once).
    const Bitmap& Pixels() const;
    // Replaces the pixels; the backend re-uploads on next draw.
    void SetPixels(Bitmap image);
    unsigned Version() const { return version_; }
    // The picture file the pixels came from, which makes DropPixels possible.
    void SetSourceFile(std::string path) { sourceFile_ = std::move(path); }
    // Frees the CPU copy of a texture with a source file (the window holds the pixels now).
    void DropPixels() const;
    // Read by the CPU only, as a mask baked into other textures is: never drawn, so the window
    // never uploads it ahead of a draw.
    bool bakeSource = false;

    // Backend upload slot (an SDL texture in the window output); owned by the backend, which
    // fills it while drawing a const texture.
    mutable void* backendHandle = nullptr;
    mutable unsigned backendVersion = 0;
    mutable void (*backendRelease)(void*) = nullptr;

  private:
    mutable Bitmap image_;
    int width_, height_;
    std::string name_;
    mutable std::string sourceFile_;  // cleared when it no longer reads
    unsigned version_ = 1;
};
using TexturePtr = std::shared_ptr<Texture>;

// A rectangle of a texture with a pivot, sized in world units by pixels per unit.
struct Sprite {
    TexturePtr texture;
    Rect rect;               // pixels in the texture, origin top-left
    Vec2 pivot{0.5f, 0.5f};  // 0..1 of the rect, origin bottom-left
    float pixelsPerUnit = 100;
    Vec4Border border{};  // nine-slice borders in pixels (left, bottom, right, top)
    std::string name;
    Vec2 WorldSize() const { return {rect.w / pixelsPerUnit, rect.h / pixelsPerUnit}; }
};
using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace engine
