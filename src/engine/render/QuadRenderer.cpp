#include "engine/render/QuadRenderer.h"

#include <algorithm>

#include "engine/core/Node.h"

namespace engine {

void QuadRenderer::Emit(DrawList& out) const {
    TexturePtr main = material ? material->GetTexture("_MainTex") : nullptr;
    TexturePtr mask = material ? material->GetTexture("_MaskTex") : nullptr;
    float highlight = material ? material->GetFloat("_Highlight") : 0;
    Vec2 uv[4];
    const Texture* texture = main.get();
    if (mask) {
        texture = masked_.Update(main.get(), *mask, mesh.uv[0], mesh.uv[1], uv);
        if (!texture) return;
    } else {
        for (int i = 0; i < 4; ++i) uv[i] = {mesh.uv[0][i].x, 1 - mesh.uv[0][i].y};
    }
    Color c = color;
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
