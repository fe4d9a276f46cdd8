#pragma once
#include "engine/core/World.h"

namespace engine {

// The output's size in pixels and its usable (safe) area. Screen coordinates are pixels with the
// origin at the bottom-left, y up.
class Screen : public System {
  public:
    static constexpr Phase kPhase = Phase::Late;
    int width = 540, height = 960;
    Rect safeArea{0, 0, 540, 960};
    void Resize(int w, int h) {
        width = w;
        height = h;
        safeArea = {0, 0, static_cast<float>(w), static_cast<float>(h)};
        ++version;
    }
    unsigned version = 1;
    void Tick(World&, float) override {}
};

}  // namespace engine
