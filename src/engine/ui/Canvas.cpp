/*
 * Sizes and places the root rectangle of a UI tree for its screen or camera. ScaleFactor derives
 * pixels per canvas unit, and Fit divides the screen by it to get the root size, then sets the
 * node's scale and position.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

Vec2 ScreenSize(const Canvas& canvas) {
    if (!canvas.IsOverlay()) {
        Rect r = canvas.worldCamera->PixelRect();
        return {r.w, r.h};
    }
    const Screen& s = canvas.GetWorld().Get<Screen>();
    return {static_cast<float>(s.width), static_cast<float>(s.height)};
}

}  // namespace

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) GetNode().AddComponent<RectTransform>();
    Fit();
}

// Falls back to 1 for an empty screen or reference, which avoids a zero divisor in Fit. Blending
// logarithms balances opposite ratios: a width ratio of 2 and a height ratio of 0.5, matched at
// 0.5, give 1.
float Canvas::ScaleFactor() const {
    Vec2 s = ScreenSize(*this);
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || s.x <= 0 || s.y <= 0) return 1;
    float wr = s.x / referenceResolution.x, hr = s.y / referenceResolution.y;
    if (scaleMode == ScaleMode::Expand) return std::min(wr, hr);
    return std::exp2(Lerp(std::log2(wr), std::log2(hr), matchWidthOrHeight));
}

void Canvas::Fit() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    Vec2 screen = ScreenSize(*this);
    float k = ScaleFactor();
    Vec2 size{screen.x / k, screen.y / k};
    Vec2 have = rt->Size();
    if (have.x != size.x || have.y != size.y) rt->SetRootSize(size);

    Vec3 pos;
    float worldScale = k;
    if (IsOverlay()) {
        pos = {screen.x / 2, screen.y / 2, 0};
    } else {
        Vec3 c = worldCamera->GetNode().Position();
        pos = {c.x, c.y, c.z + planeDistance};
        // The root is screen.y / k units tall, so this scale makes it 2 * orthographicSize high in
        // the world, the camera's full view.
        worldScale = k * 2 * worldCamera->orthographicSize / screen.y;
    }
    Node& n = GetNode();
    Vec3 ps = n.Parent() ? n.Parent()->LossyScale() : Vec3::One();
    // Divides out the parent's scale so the canvas keeps its world size under a scaled parent; a
    // zero parent axis gives 0 instead of a division by zero.
    Vec3 local{ps.x != 0 ? worldScale / ps.x : 0, ps.y != 0 ? worldScale / ps.y : 0, 1};
    if (n.LocalScale() != local) n.SetLocalScale(local);
    Vec3 now = n.Position();
    if (now != pos) n.SetPosition(pos);
}

Vec3 Canvas::ScreenToWorld(Vec2 screen) const {
    if (IsOverlay()) return {screen.x, screen.y, GetNode().Position().z};
    Vec3 p = worldCamera->ScreenToWorldPoint(screen);
    return {p.x, p.y, worldCamera->GetNode().Position().z + planeDistance};
}

Vec2 Canvas::WorldToScreen(Vec3 world) const {
    if (IsOverlay()) return {world.x, world.y};
    return worldCamera->WorldToScreenPoint(world);
}

}  // namespace engine
