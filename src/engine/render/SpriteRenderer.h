#pragma once
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

// The sprite's rectangle in its node's space: `size` (or the sprite's own world size) placed so
// that the pivot sits at the origin.
Rect SpriteLocalRect(const Sprite& sprite, Vec2 size = {0, 0});

// Draws a sprite at its node, sized by the sprite's pixels per unit (or `size` when set).
class SpriteRenderer : public Renderer {
  public:
    SpritePtr sprite;
    Color color = Color::White();
    bool flipX = false, flipY = false;
    Vec2 size{0, 0};  // world size; zero: the sprite's own
    BlendMode blend = BlendMode::Alpha;
    void Emit(DrawList& out) const override;
};

// Writes its sprite's shape into the mask that renderers with a mask interaction read. Masking
// is done by clipping to the mask's screen rectangle, so the shape counts by its bounds and
// `alphaCutoff` is kept for scene data only. Only renderers in [backSortingOrder,
// frontSortingOrder] read it when `customRange` is set.
class SpriteMask : public Component {
  public:
    SpritePtr sprite;
    float alphaCutoff = 0.2f;
    bool customRange = false;
    int backSortingOrder = 0, frontSortingOrder = 0;
    bool Affects(int sortingOrder) const {
        return !customRange ||
               (sortingOrder >= backSortingOrder && sortingOrder <= frontSortingOrder);
    }
};

}  // namespace engine
