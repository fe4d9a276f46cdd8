#pragma once
// The sprites a run produces: each is drawn once into its own surface, then written as
// <name>.png with an entry in sprites.json.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Paint.h"

namespace assetgen {

// Pixels per unit of the two kinds of sprites: world sprites at 100 px per world unit; UI
// sprites at 100 too, which the canvas (100 reference pixels per unit) draws one sprite pixel to
// one reference-screen pixel.
constexpr double kWorldPpu = 100;
constexpr double kUiPpu = 100;

// Nine-slice borders in pixels, in the engine's order (left, bottom, right, top).
struct Border {
    int left = 0, bottom = 0, right = 0, top = 0;
};

struct SpriteInfo {
    std::string name;
    int width = 0, height = 0;
    double pixelsPerUnit = kWorldPpu;
    double pivotX = 0.5, pivotY = 0.5;  // 0..1 of the picture, origin bottom-left
    Border border{};
};

// Draws into a fresh transparent surface of the sprite's size; (0, 0) is the top-left pixel.
using DrawFn = std::function<void(cairo_t* cr, int width, int height)>;

struct Sprite {
    SpriteInfo info;
    Surface pixels;
};

class SpriteSet {
  public:
    void Add(SpriteInfo info, const DrawFn& draw);
    const std::vector<Sprite>& Sprites() const { return sprites_; }
    // Writes every PNG and sprites.json into `folder`; false with a message on the first error.
    bool Write(const std::filesystem::path& folder, std::string& error) const;
    std::string Json() const;

  private:
    std::vector<Sprite> sprites_;
};

// Every sprite generator adds its sprites through one of these.
void AddDiceSprites(SpriteSet& set);
void AddBoardSprites(SpriteSet& set);
void AddEffectSprites(SpriteSet& set);
void AddInterfaceSprites(SpriteSet& set);
void AddIconSprites(SpriteSet& set);
void AddCharacterSprites(SpriteSet& set);
void AddJigsawSprites(SpriteSet& set);
void AddGallerySprites(SpriteSet& set);
void AddOfferSprites(SpriteSet& set);
void AddTutorialSprites(SpriteSet& set);

}  // namespace assetgen
