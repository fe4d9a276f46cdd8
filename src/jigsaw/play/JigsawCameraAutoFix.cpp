/*
 * Sets the orthographic size of the camera on its own node from the screen's aspect, at Awake and
 * then at intervals from Update.
 */
#include "jigsaw/play/JigsawCameraAutoFix.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

namespace ZEPT {

float JigsawCameraAutoFix::OrthographicSizeFor(float a) {
    // At aspect 0.5 the size is 5.4 / 0.5 = 10.8, which keeps half the view's width at 5.4.
    return a >= 0.5625f ? 9.6f : std::max(5.4f / a, 8.0f);
}

void JigsawCameraAutoFix::fit() {
    auto* camera = GetComponent<engine::Camera>();
    const auto& screen = GetWorld().Get<engine::Screen>();
    // A screen without a size yet is skipped, which also avoids dividing by zero; a later check
    // tries again.
    if (!camera || screen.width <= 0 || screen.height <= 0) return;
    float size = OrthographicSizeFor(static_cast<float>(screen.width) / screen.height);
    if (camera->orthographicSize != size) camera->orthographicSize = size;
}

void JigsawCameraAutoFix::Update(float) {
    if (count >= 500) return;
    if (count % 30 == 0) fit();
    ++count;
}

}  // namespace ZEPT
