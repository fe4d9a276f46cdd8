#pragma once
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace engine {

// Where a composed frame goes: a window, a software image, or nowhere. The draw list is in
// screen pixels (origin bottom-left, y up); `clear` fills the frame before drawing.
class RenderOutput {
  public:
    virtual ~RenderOutput() = default;
    virtual void Present(const DrawList& list, Color clear) = 0;
    // Gets a texture ready ahead of its first draw (the window uploads it); false when there was
    // nothing to do.
    virtual bool Prepare(const Texture&) { return false; }
    // The drawable size in pixels, to keep the world's Screen in step.
    virtual int Width() const = 0;
    virtual int Height() const = 0;
};

// Headless runs: keeps a size, draws nothing.
class NullOutput : public RenderOutput {
  public:
    NullOutput(int width = 540, int height = 960) : width_(width), height_(height) {}
    void Present(const DrawList&, Color) override {}
    int Width() const override { return width_; }
    int Height() const override { return height_; }

  private:
    int width_, height_;
};

}  // namespace engine
