/*
 * Carries a UI node's position into the world a camera shows, and a world point back onto a
 * canvas; the two functions share no state.
 */
#include "core/UiWorldPoint.h"

#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

engine::Vec3 UiWorldPoint(const engine::Node& uiNode, const engine::Camera* camera, float z) {
    const engine::Canvas* canvas = uiNode.GetComponentInParent<engine::Canvas>();
    if (!canvas || !camera) return uiNode.Position();
    const engine::Vec3 world = camera->ScreenToWorldPoint(canvas->WorldToScreen(uiNode.Position()));
    // Only x and y come from the camera; the caller decides the depth.
    return {world.x, world.y, z};
}

engine::Vec2 CanvasPoint(const engine::Camera& camera, const engine::RectTransform& canvas,
                         engine::Vec3 world) {
    const engine::Vec2 viewport = camera.WorldToViewportPoint(world);
    const engine::Vec2 size = canvas.Size();
    // Viewport coordinates run from 0 to 1, so taking off a half puts zero at the centre: 0.75 on
    // a canvas 800 wide gives 200.
    return {(viewport.x - 0.5f) * size.x, (viewport.y - 0.5f) * size.y};
}
