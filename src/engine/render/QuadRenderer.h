#pragma once
#include "engine/render/MaskedTexture.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace engine {

// Four corners with four uv channels (origin bottom-left, as mesh data is written).
struct QuadMesh {
    Vec3 vertices[4] = {{-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}};
    Vec2 uv[4][4] = {{{0, 0}, {1, 1}, {1, 0}, {0, 1}},
                     {{0, 0}, {1, 1}, {1, 0}, {0, 1}},
                     {{1, 1}, {1, 1}, {1, 1}, {1, 1}},
                     {{1, 1}, {1, 1}, {1, 1}, {1, 1}}};  // [channel][vertex]
    // Default order of the corners: bottom-left, top-right, bottom-right, top-left.
    int triangles[6] = {0, 2, 1, 0, 1, 3};
};

// A textured quad drawn with a material: "_MainTex" is the picture (first uv channel); a
// "_MaskTex" shows it through that mask (second channel); "_Highlight" darkens the quad for
// negative values (colour modulation) and brightens it for positive ones (an additive pass).
class QuadRenderer : public Renderer {
  public:
    QuadMesh mesh;
    MaterialPtr material = std::make_shared<Material>();
    Color color = Color::White();
    BlendMode blend = BlendMode::Alpha;
    void Emit(DrawList& out) const override;
    // Bakes the masked picture now, so the first frame that draws the quad does not.
    void Prepare();

  private:
    // The texture to draw and the quad's uvs into it; null when there is nothing to draw.
    const Texture* texture(Vec2 (&uv)[4]) const;

    mutable MaskedTexture masked_;
};

}  // namespace engine
