#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera;

// The root of a UI tree. Its node gets a RectTransform sized to the screen in canvas units: the
// reference resolution scaled to fit (match width or height, as the scaler settings say).
// Overlay canvases draw after every camera, in sorting order; camera-space canvases sit
// `planeDistance` in front of their camera and sort with its sprites by sorting order.
class Canvas : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Camera* worldCamera = nullptr;
    float planeDistance = 100;
    int sortingLayer = 0;
    int sortingOrder = 0;
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;  // 0: match width, 1: match height (log blend between)

    // Canvas units per screen pixel is 1 / ScaleFactor().
    float ScaleFactor() const;
    // Screen pixel (origin bottom-left) to the world position of that point on the canvas plane,
    // and back.
    Vec3 ScreenToWorld(Vec2 screen) const;
    Vec2 WorldToScreen(Vec3 world) const;
    // Re-fits the root rectangle to the current screen; called by the draw pass when it changed.
    void Fit();

protected:
    void Awake() override;

private:
    unsigned fittedVersion_ = 0;
};

}  // namespace engine
