#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Layout of a UI node inside its parent's rectangle. Units are canvas units (reference pixels of
// the canvas), y up. The node's local position is derived: changing any field re-places this
// node and its RectTransform descendants at once.
class RectTransform : public Component {
  public:
    Vec2 AnchorMin() const { return anchorMin_; }
    Vec2 AnchorMax() const { return anchorMax_; }
    Vec2 Pivot() const { return pivot_; }
    Vec2 AnchoredPosition() const { return anchoredPosition_; }
    Vec2 SizeDelta() const { return sizeDelta_; }
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 pivot);
    void SetAnchoredPosition(Vec2 p);
    void SetSizeDelta(Vec2 s);
    // Convenience: anchors and pivot at `anchor`, the given size and position.
    void Place(Vec2 anchor, Vec2 size, Vec2 position);
    // Anchors spanning the parent, with the given insets (left, bottom, right, top).
    void Stretch(Vec4Border insets = {});

    // The rectangle in this node's local space (the pivot at the origin).
    Rect LocalRect() const;
    Vec2 Size() const {
        Rect r = LocalRect();
        return {r.w, r.h};
    }
    // Corners in world space: bottom-left, bottom-right, top-right, top-left.
    void WorldCorners(Vec3 (&out)[4]) const;
    bool ContainsWorldPoint(Vec3 p) const;

    // Root rectangles (canvases) set their size directly.
    void SetRootSize(Vec2 size);
    // Re-places this node from its parent's rectangle, then its children.
    void Apply();

  protected:
    void Awake() override { Apply(); }

  private:
    Rect ParentRect() const;
    Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_{0, 0}, sizeDelta_{100, 100};
    bool root_ = false;
    Vec2 rootSize_{0, 0};
};

}  // namespace engine
