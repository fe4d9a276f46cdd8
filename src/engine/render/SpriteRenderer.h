#pragma once
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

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

// Writes its sprite's shape (alpha above `alphaCutoff`) into the mask that renderers with a
// mask interaction read. Only renderers in [backSortingOrder, frontSortingOrder] read it when
// `customRange` is set.
class SpriteMask : public Component {
public:
    SpritePtr sprite;
    float alphaCutoff = 0.2f;
    bool customRange = false;
    int backSortingOrder = 0, frontSortingOrder = 0;
};

}  // namespace engine
