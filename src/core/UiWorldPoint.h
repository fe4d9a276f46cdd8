#pragma once
#include "engine/core/Math.h"

namespace engine {
class Camera;
class Node;
}  // namespace engine

// Where a UI node appears in the world that `camera` shows: its screen point (through its canvas)
// taken back through the camera, at depth `z`. Without a canvas or a camera, the node's own
// position.
engine::Vec3 UiWorldPoint(const engine::Node& uiNode, const engine::Camera* camera, float z);
