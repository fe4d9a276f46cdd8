#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace ZEPT {

// The tutorial's dark veil with windows cut into it: one cut-out image per shown position. The
// veil is an image over the whole canvas whose picture is baked here, dark everywhere but inside
// the rounded rectangles of the shown cut-outs (overlapping ones merge into one window), so the
// cut-outs themselves draw nothing and nothing needs a stencil.
class JigsawTutorialMask : public engine::Component {
  public:
    // Scene-configured: the veil (its colour is the dimming) and the cut-outs, whose rectangles
    // are the windows.
    engine::Image* veil = nullptr;
    std::vector<engine::RectTransform*> images;
    float cornerRadius = 30;
    // Added to every position.
    engine::Vec2 bias{0, 6};
    // When set (w > 0), the windows open only inside this rectangle of the veil's local space.
    engine::Rect windowBounds{};

    // Shows the group with image i at posLst[i] + bias; the images beyond the list are hidden.
    void Show(const std::vector<engine::Vec2>& posLst);
    // Hides the group if it shows.
    void Hide();
    // The positions of the last Show.
    const std::vector<engine::Vec2>& Positions() const { return positions; }
    // The windows in the veil's local space, as last baked.
    const std::vector<engine::Rect>& Windows() const { return windows; }

  protected:
    // Re-bakes when a window moved or the veil changed size (a window resize).
    void Update(float dt) override;

  private:
    std::vector<engine::Rect> currentWindows() const;
    // The veil's darkness (0 clear, 1 full) at a point of its local space.
    float darknessAt(engine::Vec2 local) const;
    void bake(const std::vector<engine::Rect>& now, engine::Rect area);

    std::vector<engine::Vec2> positions;
    std::vector<engine::Rect> windows;
    engine::Rect bakedArea{};
    engine::TexturePtr texture;
};

}  // namespace ZEPT
