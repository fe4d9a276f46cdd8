#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RectTransform;

// A plain colour over the node's rectangle with rounded-rectangle windows cut out of it: the
// dimming of a lesson that leaves a few places bright. A window is the rectangle of another UI
// node, taken every frame while that node is active in the hierarchy, so the cut-outs follow
// their nodes; overlapping windows merge into one opening. Ray casts pass through the windows,
// so what shows through them also takes the pointer. A window without a rim picture over its
// edge can have a soft edge (`feather`).
class CutoutImage : public Graphic {
  public:
    struct Window {
        Weak<RectTransform> rect;
        float radius = 0;  // corner radius in canvas units; half the shorter side makes a circle
    };
    std::vector<Window> windows;
    // When set (w > 0), the windows open only inside this rectangle of the node's local space.
    Rect bounds{};
    // The width of the windows' soft edge in canvas units, centred on their outlines; 0 draws a
    // hard edge.
    float feather = 0;

    // The open windows in this node's local space (clipped to `bounds`), with their radii
    // clamped to their sides.
    struct Opening {
        Rect rect;
        float radius;
    };
    std::vector<Opening> Openings() const;
    // Whether local point p lies in an open window.
    bool InOpening(Vec2 p) const;

    void EmitUI(DrawList& out, float alpha) const override;
    bool RaycastHits(Vec3 worldPoint) const override;
};

}  // namespace engine
