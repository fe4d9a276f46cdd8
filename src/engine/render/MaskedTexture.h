#pragma once
#include "engine/render/Texture.h"

namespace engine {

// A picture seen through a mask, baked on the CPU into one texture so that drawing needs no
// custom shader. The quad addresses the picture with its first uv channel and the mask with its
// second (both origin bottom-left); the bake covers the picture rectangle the quad spans, and is
// redone only when a texture or a uv changes.
class MaskedTexture {
  public:
    // Returns the baked texture (null when the uvs are degenerate) and the quad's uvs into it
    // (origin top-left, as the draw list wants them).
    const Texture* Update(const Texture* picture, const Texture& mask, const Vec2 (&uv0)[4],
                          const Vec2 (&uv1)[4], Vec2 (&bakedUv)[4]);

  private:
    bool Same(const Texture* picture, const Texture& mask, const Vec2 (&uv0)[4],
              const Vec2 (&uv1)[4]) const;
    void Bake(const Texture* picture, const Texture& mask);

    const Texture* picture_ = nullptr;
    const Texture* mask_ = nullptr;
    unsigned pictureVersion_ = 0, maskVersion_ = 0;
    Vec2 uv0_[4], uv1_[4];
    Rect bounds_;  // of uv0
    TexturePtr baked_;
};

}  // namespace engine
