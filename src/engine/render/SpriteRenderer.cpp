/*
 * Turns a sprite into one textured quad: its rectangle is laid around the pivot, mirrored if
 * flipped, moved by the node's matrix and appended to the draw list.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Node.h"

namespace engine {

Rect SpriteLocalRect(const Sprite& sprite, Vec2 size) {
    // One non-zero component is enough for `size` to replace both.
    Vec2 s = (size.x != 0 || size.y != 0) ? size : sprite.WorldSize();
    // A 2 by 1 sprite with a centred pivot gives {-1, -0.5, 2, 1}.
    return {-sprite.pivot.x * s.x, -sprite.pivot.y * s.y, s.x, s.y};
}

void SpriteRenderer::Emit(DrawList& out) const {
    if (!sprite || !sprite->texture || sprite->texture->Width() <= 0) return;
    const Texture& tex = *sprite->texture;
    Rect r = SpriteLocalRect(*sprite, size);
    float u0 = sprite->rect.x / tex.Width(), u1 = (sprite->rect.x + sprite->rect.w) / tex.Width();
    // Texture rows count from the top, so the upper corners take the smaller v.
    float vTop = sprite->rect.y / tex.Height();
    float vBottom = (sprite->rect.y + sprite->rect.h) / tex.Height();
    // Flips mirror the geometry about the pivot, as the sprite's own axes turn over.
    float fx = flipX ? -1.0f : 1.0f, fy = flipY ? -1.0f : 1.0f;
    const Affine& m = GetNode().LocalToWorld();
    auto corner = [&](float x, float y, float u, float v) {
        Vec3 p = m.Apply(Vec3{x * fx, y * fy, 0});
        return Vertex{{p.x, p.y}, {u, v}, color};
    };
    Vertex q[4] = {corner(r.x, r.y, u0, vBottom), corner(r.x + r.w, r.y, u1, vBottom),
                   corner(r.x + r.w, r.y + r.h, u1, vTop), corner(r.x, r.y + r.h, u0, vTop)};
    out.AddQuad(&tex, q, blend);
}

}  // namespace engine
