/*
 * Converts between screen pixels, viewport fractions (0..1 across the camera's rectangle) and
 * world units, reading the screen size afresh on each call. The screen and world conversions chain
 * through viewport space, and WorldToScreenMatrix gives the same mapping in one step.
 */
#include "engine/render/Camera.h"

#include "engine/core/Node.h"
#include "engine/render/Screen.h"

namespace engine {

Rect Camera::PixelRect() const {
    const Screen& s = GetWorld().Get<Screen>();
    return {viewport.x * s.width, viewport.y * s.height, viewport.w * s.width,
            viewport.h * s.height};
}

float Camera::Aspect() const {
    Rect r = PixelRect();
    // A rectangle without height counts as square, which avoids dividing by zero.
    return r.h > 0 ? r.w / r.h : 1.0f;
}

Vec2 Camera::ScreenToViewportPoint(Vec2 screen) const {
    const Screen& s = GetWorld().Get<Screen>();
    Vec2 n{screen.x / s.width, screen.y / s.height};
    return {(n.x - viewport.x) / viewport.w, (n.y - viewport.y) / viewport.h};
}

Vec2 Camera::ViewportToScreenPoint(Vec2 v) const {
    const Screen& s = GetWorld().Get<Screen>();
    return {(viewport.x + v.x * viewport.w) * s.width, (viewport.y + v.y * viewport.h) * s.height};
}

Vec3 Camera::ViewportToWorldPoint(Vec2 v) const {
    Vec3 c = GetNode().Position();
    float h = orthographicSize, w = orthographicSize * Aspect();
    // Maps 0..1 to -1..1 around the camera: with size 5 and aspect 2, (1, 0.5) lies 10 units to
    // its right. The result is on the plane z = 0, whatever the camera's z.
    return {c.x + (v.x * 2 - 1) * w, c.y + (v.y * 2 - 1) * h, 0};
}

Vec2 Camera::WorldToViewportPoint(Vec3 p) const {
    Vec3 c = GetNode().Position();
    float h = orthographicSize, w = orthographicSize * Aspect();
    return {((p.x - c.x) / w + 1) / 2, ((p.y - c.y) / h + 1) / 2};
}

Affine Camera::WorldToScreenMatrix() const {
    Rect r = PixelRect();
    Vec3 c = GetNode().Position();
    // Pixels per world unit, the same on both axes: 1000 pixels for a size of 5 give 100. A size
    // of 0 puts every point at the rectangle's centre.
    float k = orthographicSize > 0 ? r.h / (2 * orthographicSize) : 0;
    return {k, 0, 0, k, r.x + r.w / 2 - c.x * k, r.y + r.h / 2 - c.y * k, 0};
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

}  // namespace engine
