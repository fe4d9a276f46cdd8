/*
 * Picks a quad's texture and uvs from its material, then adds its world-space triangles to the
 * draw list. Prepare and Emit both go through `texture`, so a bake made early is reused while its
 * inputs stay unchanged.
 */
#include "engine/render/QuadRenderer.h"

#include <algorithm>

#include "engine/core/Node.h"

namespace engine {

const Texture* QuadRenderer::texture(Vec2 (&uv)[4]) const {
    TexturePtr main = material ? material->GetTexture("_MainTex") : nullptr;
    TexturePtr mask = material ? material->GetTexture("_MaskTex") : nullptr;
    if (mask) return masked_.Update(main.get(), *mask, mesh.uv[0], mesh.uv[1], uv);
    for (int i = 0; i < 4; ++i) uv[i] = {mesh.uv[0][i].x, 1 - mesh.uv[0][i].y};
    return main.get();
}

void QuadRenderer::Prepare() {
    Vec2 uv[4];
    texture(uv);
}

void QuadRenderer::Emit(DrawList& out) const {
    Vec2 uv[4];
    const Texture* texture = this->texture(uv);
    // Without a mask, null just means an untextured quad; with one, there is no usable bake.
    if (!texture && material && material->GetTexture("_MaskTex")) return;
    float highlight = material ? material->GetFloat("_Highlight") : 0;
    Color c = color;
    // -0.25 scales the colour by 0.75; -1 and below give black with the alpha kept.
    if (highlight < 0) {
        float k = std::max(0.0f, 1 + highlight);
        c = {c.r * k, c.g * k, c.b * k, c.a};
    }
    const Affine& m = GetNode().LocalToWorld();
    Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        Vec3 p = m.Apply(mesh.vertices[i]);
        v[i] = {{p.x, p.y}, uv[i], c};
    }
    out.Add(texture, v, mesh.triangles, blend);
    if (highlight > 0) {
        for (Vertex& e : v) e.color = {highlight, highlight, highlight, c.a};
        out.Add(texture, v, mesh.triangles, BlendMode::Additive);
    }
}

}  // namespace engine
