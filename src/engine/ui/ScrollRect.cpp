/*
 * Moves a content rectangle under a view by drag, glide and spring. Drag events set the position
 * directly from where the drag began, while Update samples the speed during a drag and afterwards
 * runs the glide or the spring from it. Limits are computed in the view's local space by
 * OffsetToFit, and the resulting moves go through SetContentPosition, which reports them to
 * listeners. Ready must hold before the view or the content is used.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Pulling past an end shows less and less of the pull, never more than the view's size.
float Rubber(float overshoot, float viewSize) {
    // A view without size would make the division below fail.
    if (viewSize <= 0) return 0;
    float k = 0.5f * overshoot;
    // The sign of the pull survives. A pull of 100 in a view of 200 gives k = 50 and shows 50 /
    // 1.25 = 40.
    return k / (1 + std::abs(k) / viewSize);
}

// A critically damped spring towards `target` that reaches it in about `smoothTime`.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    return target + (change + temp) * decay;
}

// Lets the per-axis loops read and write x and y by index.
float& Axis(Vec2& v, int a) {
    return a == 0 ? v.x : v.y;
}

}  // namespace

bool ScrollRect::interactionAllowed() const {
    return !needsInteraction || EventSystem::GroupsAllowInteraction(GetNode());
}

bool ScrollRect::Ready() const {
    return content && (viewport || GetNode().GetComponent<RectTransform>());
}

// Dereferences without a check, so callers must have made sure of Ready first.
RectTransform& ScrollRect::View() const {
    return viewport ? *viewport : *GetNode().GetComponent<RectTransform>();
}

Rect ScrollRect::ViewBounds() const {
    return View().LocalRect();
}

Rect ScrollRect::ContentBounds() const {
    Vec3 corners[4];
    content->WorldCorners(corners);
    const Node& view = View().GetNode();
    // The box is taken around all four corners because the content may be scaled or turned
    // relative to the view.
    Vec2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
    for (Vec3 c : corners) {
        Vec3 l = view.InverseTransformPoint(c);
        lo = {std::min(lo.x, l.x), std::min(lo.y, l.y)};
        hi = {std::max(hi.x, l.x), std::max(hi.y, l.y)};
    }
    Rect r{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    // Content smaller than the view rests where its pivot puts it.
    Rect v = ViewBounds();
    Vec2 pivot = content->Pivot();
    // Widening the box makes the fitting code align small content by its pivot. Content 100 wide
    // at x 0 with pivot 0.5, in a view from 0 to 300, counts as -100 to 200; OffsetToFit then
    // returns 100, which centres it.
    if (r.w < v.w) {
        r.x -= (v.w - r.w) * pivot.x;
        r.w = v.w;
    }
    if (r.h < v.h) {
        r.y -= (v.h - r.h) * pivot.y;
        r.h = v.h;
    }
    return r;
}

Vec2 ScrollRect::OffsetToFit(Vec2 delta) const {
    Rect v = ViewBounds(), c = ContentBounds();
    Vec2 offset;
    const bool use[2] = {horizontal, vertical};
    const float vMin[2] = {v.x, v.y}, vMax[2] = {v.x + v.w, v.y + v.h};
    const float cMin[2] = {c.x + delta.x, c.y + delta.y};
    const float cMax[2] = {cMin[0] + c.w, cMin[1] + c.h};
    for (int a = 0; a < 2; ++a) {
        if (!use[a]) continue;
        // The content box is at least as large as the view, so a gap can open at one end only and
        // the two cases exclude each other.
        if (cMin[a] > vMin[a]) {
            Axis(offset, a) = vMin[a] - cMin[a];
        } else if (cMax[a] < vMax[a]) {
            Axis(offset, a) = vMax[a] - cMax[a];
        }
    }
    return offset;
}

bool ScrollRect::ToViewLocal(Vec2 screen, Vec2& out) const {
    auto* canvas = GetNode().GetComponentInParent<Canvas>();
    if (!canvas) return false;
    out = View().GetNode().InverseTransformPoint(canvas->ScreenToWorld(screen)).xy();
    return true;
}

Vec2 ScrollRect::NormalizedPosition() const {
    if (!Ready()) return {};
    Rect v = ViewBounds(), c = ContentBounds();
    // An axis on which the content does not exceed the view has no range to divide by and reports
    // 0.
    return {c.w > v.w ? (v.x - c.x) / (c.w - v.w) : 0, c.h > v.h ? (v.y - c.y) / (c.h - v.h) : 0};
}

void ScrollRect::SetNormalizedPosition(Vec2 n) {
    if (!Ready()) return;
    Rect v = ViewBounds(), c = ContentBounds();
    // The inverse of NormalizedPosition. With a view of 100 starting at 0 and content of 300, n =
    // 0.5 puts the content's left edge at -100.
    Vec2 move{c.w > v.w ? v.x - n.x * (c.w - v.w) - c.x : 0,
              c.h > v.h ? v.y - n.y * (c.h - v.h) - c.y : 0};
    SetContentPosition(content->AnchoredPosition() + move);
    velocity_ = {};
}

void ScrollRect::OnEnable() {
    EventSystem::Of(GetWorld());
    // Starting from the present position keeps the first Update from reporting a move or seeing a
    // false speed.
    if (content) prevPosition_ = notified_ = content->AnchoredPosition();
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
}

// ToViewLocal comes last in the condition, so the start point is recorded only once the other
// checks have passed.
void ScrollRect::OnBeginDrag(const PointerEvent& e) {
    if (!Ready() || !IsActiveAndEnabled() || !interactionAllowed() ||
        !ToViewLocal(e.position, pointerStart_))
        return;
    dragging_ = true;
    contentStart_ = content->AnchoredPosition();
    velocity_ = {};
    onBeginDrag.Invoke(e);
}

void ScrollRect::OnDrag(const PointerEvent& e) {
    Vec2 local;
    if (dragging_ && !interactionAllowed()) {
        // Ending through OnEndDrag lets listeners hear of the end here too.
        OnEndDrag(e);
        return;
    }
    if (!dragging_ || !ToViewLocal(e.position, local)) return;
    Vec2 now = content->AnchoredPosition();
    Vec2 pull = local - pointerStart_;
    // Measured from the drag's start, not from the last event, so the rubber effect does not build
    // up from one event to the next.
    Vec2 pos{horizontal ? contentStart_.x + pull.x : now.x,
             vertical ? contentStart_.y + pull.y : now.y};
    if (movementType != MovementType::Unrestricted) {
        // OffsetToFit measures the content where it is now, hence the difference rather than the
        // position itself.
        Vec2 offset = OffsetToFit(pos - now);
        pos += offset;
        if (movementType == MovementType::Elastic) {
            Rect v = ViewBounds();
            // Gives back part of the pull just removed. Pulled 100 too far in a view of 200, the
            // offset is -100 and the content ends 40 past the end.
            pos -= Vec2{Rubber(offset.x, v.w), Rubber(offset.y, v.h)};
        }
    }
    SetContentPosition(pos);
    onDrag.Invoke(e);
}

void ScrollRect::OnEndDrag(const PointerEvent& e) {
    if (!dragging_) return;
    dragging_ = false;
    onEndDrag.Invoke(e);
}

void ScrollRect::Update(float dt) {
    if (!Ready() || dt <= 0) return;
    Vec2 now = content->AnchoredPosition();
    if (dragging_) {
        if (inertia) {
            Vec2 speed = (now - prevPosition_) / dt;
            // Smooths the speed so that one uneven frame does not decide the glide: at dt 0.02 a
            // fifth of the difference is taken over.
            velocity_ = velocity_ + (speed - velocity_) * std::min(1.0f, dt * 10);
        }
    } else {
        Vec2 offset = OffsetToFit({});
        Vec2 pos = now;
        const bool use[2] = {horizontal, vertical};
        for (int a = 0; a < 2; ++a) {
            float& v = Axis(velocity_, a);
            if (!use[a]) {
                v = 0;
            } else if (movementType == MovementType::Elastic && Axis(offset, a) != 0) {
                // Past an end the spring takes over from the glide and inherits its velocity, with
                // or without inertia.
                float target = Axis(now, a) + Axis(offset, a);
                Axis(pos, a) = SmoothDamp(Axis(now, a), target, v, elasticity, dt);
                // The spring only approaches its target, so the last bit is snapped to let the
                // content come to rest.
                if (std::abs(Axis(pos, a) - target) < 0.01f) {
                    Axis(pos, a) = target;
                    v = 0;
                }
            } else if (inertia) {
                // The power makes the slowing independent of frame rate: at 0.135, two steps of
                // half a second leave the same speed as one of a second.
                v *= std::pow(decelerationRate, dt);
                if (std::abs(v) < 1) v = 0;
                Axis(pos, a) += v * dt;
            } else {
                v = 0;
            }
        }
        // A glide step may overshoot the end; this brings it back before the content is moved.
        if (movementType == MovementType::Clamped) pos += OffsetToFit(pos - now);
        if (pos != now) SetContentPosition(pos);
    }
    prevPosition_ = content->AnchoredPosition();
    NotifyIfMoved();  // also reports moves made by other code
}

void ScrollRect::SetContentPosition(Vec2 p) {
    if (p == content->AnchoredPosition()) return;
    content->SetAnchoredPosition(p);
    NotifyIfMoved();
}

void ScrollRect::NotifyIfMoved() {
    Vec2 now = content->AnchoredPosition();
    if (now == notified_) return;
    // Stored before the listeners run, so a listener that moves the content again starts a fresh
    // comparison, and the later call in Update does not report the same move twice.
    notified_ = now;
    onValueChanged.Invoke(NormalizedPosition());
}

}  // namespace engine
