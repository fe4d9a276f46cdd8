/*
 * Tests a world point against the node's own rectangle; without one, it admits every point.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool RectMask2D::Admits(Vec3 world) const {
    auto* rt = GetComponent<RectTransform>();
    return !rt || rt->ContainsWorldPoint(world);
}

}  // namespace engine
