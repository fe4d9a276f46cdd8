#pragma once
#include <string>

#include "engine/render/RenderOutput.h"
#include "engine/render/Texture.h"

namespace engine {

// Rasterises frames into an RGBA image on the CPU (screenshots and tests; no display needed).
// Textures are sampled bilinearly; shared triangle edges are drawn once.
class SoftwareOutput : public RenderOutput {
  public:
    SoftwareOutput(int width, int height);
    void Resize(int width, int height);
    void Present(const DrawList& list, Color clear) override;
    int Width() const override { return frame_.width; }
    int Height() const override { return frame_.height; }
    // The last presented frame, row 0 at the top.
    const Bitmap& Frame() const { return frame_; }
    bool SavePng(const std::string& path) const;

  private:
    void Triangle(const Vertex& a, const Vertex& b, const Vertex& c, const Texture* texture,
                  BlendMode blend, Rect clip);
    Bitmap frame_;
};

}  // namespace engine
