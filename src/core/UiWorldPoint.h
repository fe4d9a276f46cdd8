#pragma once
#include "engine/core/Math.h"

namespace engine {
class Camera;
class Node;
class RectTransform;
}  // namespace engine

// Where a UI node appears in the world that `camera` shows: its screen point (through its canvas)
// taken back through the camera, at depth `z`. Without a canvas or a camera, the node's own
// position.
engine::Vec3 UiWorldPoint(const engine::Node& uiNode, const engine::Camera* camera, float z);
// Where a world point that `camera` shows lies on `canvas`, a canvas spanning the screen: canvas
// units from its centre, y up.
engine::Vec2 CanvasPoint(const engine::Camera& camera, const engine::RectTransform& canvas,
                         engine::Vec3 world);
