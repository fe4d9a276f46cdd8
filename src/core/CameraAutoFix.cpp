/*
 * Recomputes the camera's orthographic size from its current aspect, writing it only when it
 * differs.
 */
#include "core/CameraAutoFix.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/render/Camera.h"

float CameraAutoFix::FitSize(float aspect) {
    constexpr float kHalfHeight = 9.6f, kHalfWidth = 5.4f, kPortrait = kHalfWidth / kHalfHeight;
    // Catching zero here also protects the division below.
    if (aspect >= kPortrait || aspect <= 0) return kHalfHeight;
    // Aspect 0.45 gives 5.4 / 0.45 = 12.
    return std::max(kHalfWidth / aspect, 8.0f);
}

void CameraAutoFix::fit() {
    auto* camera = GetComponent<engine::Camera>();
    if (!camera) return;
    float size = FitSize(camera->Aspect());
    if (camera->orthographicSize != size) camera->orthographicSize = size;
}
