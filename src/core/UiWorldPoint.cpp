#include "core/UiWorldPoint.h"

#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

engine::Vec3 UiWorldPoint(const engine::Node& uiNode, const engine::Camera* camera, float z) {
    const engine::Canvas* canvas = uiNode.GetComponentInParent<engine::Canvas>();
    if (!canvas || !camera) return uiNode.Position();
    const engine::Vec3 world = camera->ScreenToWorldPoint(canvas->WorldToScreen(uiNode.Position()));
    return {world.x, world.y, z};
}
