#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/RenderOutput.h"

namespace engine {

// A desktop window drawing frames with the GPU (or SDL's software renderer when there is none).
// Owns its window; textures are uploaded on first draw and again after their pixels change.
class WindowOutput : public RenderOutput {
  public:
    // Opens a resizable window; null (with a log line) when no window can be made.
    static std::unique_ptr<WindowOutput> Create(const std::string& title = "Pipsaw",
                                                int width = 540, int height = 960);
    ~WindowOutput() override;
    WindowOutput(const WindowOutput&) = delete;
    WindowOutput& operator=(const WindowOutput&) = delete;

    void Present(const DrawList& list, Color clear) override;
    bool Prepare(const Texture& texture) override;
    // Drawable size in pixels (may exceed the window size on high-density displays).
    int Width() const override;
    int Height() const override;
    // The id that SDL window events carry, so the app loop can tell resizes of this window.
    uint32_t WindowId() const;

  private:
    struct Impl;
    explicit WindowOutput(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
