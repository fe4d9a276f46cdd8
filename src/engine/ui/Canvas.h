#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace engine {

class Camera;

// The root of a UI tree. Its node gets a RectTransform sized to the screen in canvas units: the
// reference resolution scaled as the scaler settings say (by default to fit, so the whole
// reference layout stays visible on any window; extra room goes to the stretched anchors).
// Overlay canvases draw after every camera, in sorting order, with canvas world units equal to
// screen pixels; camera-space canvases sit `planeDistance` in front of their camera, fill its
// view, and sort with its sprites by sorting order. A camera-space canvas without a camera draws
// as an overlay. A canvas inside another canvas draws as part of it.
class Canvas : public Component {
  public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };
    // Expand: the reference fits inside the screen; MatchWidthOrHeight: a log blend of the
    // width and height ratios by `matchWidthOrHeight`.
    enum class ScaleMode { Expand, MatchWidthOrHeight };
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Camera* worldCamera = nullptr;
    float planeDistance = 100;
    int sortingLayer = 0;
    int sortingOrder = 0;
    Vec2 referenceResolution{1080, 1920};
    ScaleMode scaleMode = ScaleMode::Expand;
    float matchWidthOrHeight = 0.5f;  // 0: match width, 1: match height (log blend between)

    bool IsOverlay() const { return renderMode == RenderMode::ScreenSpaceOverlay || !worldCamera; }
    // Screen pixels per canvas unit.
    float ScaleFactor() const;
    // Screen pixel (origin bottom-left) to the world position of that point on the canvas plane,
    // and back.
    Vec3 ScreenToWorld(Vec2 screen) const;
    Vec2 WorldToScreen(Vec3 world) const;
    // Re-fits the root rectangle to the current screen and places the canvas in front of its
    // camera; the draw pass calls it every frame, and it only touches what changed.
    void Fit();

  protected:
    void Awake() override;
};

}  // namespace engine
