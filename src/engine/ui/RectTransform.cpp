/*
 * Turns anchors, pivot, size delta and anchored position into a rectangle and a local node
 * position. The setters store their fields and then call Apply, which places this node and
 * recurses into its children. Sizes are not stored: LocalRect works them out on demand, climbing
 * through ParentRect until it meets a root rectangle or a parent without a RectTransform.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Node.h"

namespace engine {

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
    Apply();
}
void RectTransform::SetPivot(Vec2 pivot) {
    pivot_ = pivot;
    Apply();
}
void RectTransform::SetAnchoredPosition(Vec2 p) {
    anchoredPosition_ = p;
    Apply();
}
void RectTransform::SetSizeDelta(Vec2 s) {
    sizeDelta_ = s;
    Apply();
}
void RectTransform::Place(Vec2 anchor, Vec2 size, Vec2 position) {
    anchorMin_ = anchorMax_ = pivot_ = anchor;
    sizeDelta_ = size;
    anchoredPosition_ = position;
    Apply();
}
void RectTransform::Stretch(Vec4Border in) {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    // With insets left 10 and right 30 in a parent 200 wide, the size delta is -40 and the
    // position -10, so the rectangle is 160 wide and leaves exactly those gaps.
    sizeDelta_ = {-(in.left + in.right), -(in.bottom + in.top)};
    anchoredPosition_ = {(in.left - in.right) / 2, (in.bottom - in.top) / 2};
    pivot_ = {0.5f, 0.5f};
    Apply();
}

void RectTransform::SetRootSize(Vec2 size) {
    // From here on the anchors no longer affect this rectangle, and Apply leaves the node's
    // position alone and only re-places the children.
    root_ = true;
    rootSize_ = size;
    Apply();
}

Rect RectTransform::ParentRect() const {
    Node* p = GetNode().Parent();
    RectTransform* prt = p ? p->GetComponent<RectTransform>() : nullptr;
    // Without a parent rectangle the anchors span nothing, so the size is the size delta alone.
    return prt ? prt->LocalRect() : Rect{};
}

Rect RectTransform::LocalRect() const {
    Vec2 size = rootSize_;
    if (!root_) {
        Rect pr = ParentRect();
        size = {pr.w * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
                pr.h * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
    }
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::Apply() {
    Node& n = GetNode();
    if (!root_) {
        Rect pr = ParentRect();
        // Anchor reference point in the parent, plus the offset of the pivot inside the anchors.
        float ax = pr.x + pr.w * (anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x);
        float ay = pr.y + pr.h * (anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y);
        // Layout decides x and y only; the depth set on the node is kept.
        Vec3 lp = n.LocalPosition();
        n.SetLocalPosition({ax + anchoredPosition_.x, ay + anchoredPosition_.y, lp.z});
    }
    for (int i = 0; i < n.ChildCount(); ++i)
        if (auto* c = n.GetChild(i)->GetComponent<RectTransform>()) c->Apply();
}

void RectTransform::WorldCorners(Vec3 (&out)[4]) const {
    Rect r = LocalRect();
    const Node& n = GetNode();
    out[0] = n.TransformPoint({r.x, r.y, 0});
    out[1] = n.TransformPoint({r.x + r.w, r.y, 0});
    out[2] = n.TransformPoint({r.x + r.w, r.y + r.h, 0});
    out[3] = n.TransformPoint({r.x, r.y + r.h, 0});
}

bool RectTransform::ContainsWorldPoint(Vec3 p) const {
    // A rect scaled to nothing covers no point; its inverse would map every point onto its pivot.
    const Affine& m = GetNode().LocalToWorld();
    if (m.a * m.d - m.b * m.c == 0) return false;
    Vec3 l = GetNode().InverseTransformPoint(p);
    return LocalRect().Contains({l.x, l.y});
}

}  // namespace engine
