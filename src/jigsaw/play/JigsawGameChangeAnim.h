#pragma once
#include <functional>

#include "engine/core/Component.h"

namespace engine {
class CanvasGroup;
}

namespace ZEPT {

// The full-screen fade used for every switch between pictures and between the two games. Its
// node carries a canvas group over a cover image; the node is active only while a fade runs, and
// while active it takes every touch, so nothing underneath can be pressed mid-switch.
class JigsawGameChangeAnim : public engine::Component {
  public:
    static constexpr float fadeInTime = 0.15f;
    static constexpr float fadeOutDelay = 0.05f;
    static constexpr float fadeOutTime = 0.2f;

    // Finds the canvas group (adding one when the node has none) and hides the screen.
    void Init();
    // Covers the screen, runs `middleCallback` once covered, uncovers it and runs `endCallback`.
    // A fade already running is stopped without its callbacks.
    void DoAnim(std::function<void()> middleCallback, std::function<void()> endCallback);
    // Only the covering half; returns its duration.
    float DoStartAnim(std::function<void()> middleCallback);
    // Only the uncovering half, from whatever the alpha is.
    void DoEndAnim(std::function<void()> endCallback);
    // A fade is running (the screen is shown).
    bool IsPlaying() const;

  private:
    engine::CanvasGroup& canvasGroup();
    // Stops running fades and shows the screen clear.
    void show();
    void fadeIn(std::function<void()> onCovered);

    engine::CanvasGroup* _canvasGroup = nullptr;
};

}  // namespace ZEPT
