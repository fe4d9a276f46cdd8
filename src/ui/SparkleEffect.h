#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"

namespace ZEPT {

// A small particle effect for the interface: the sparkle images under it rise from its bottom
// edge across its rectangle and fade, one after another, while it plays. Stopped, they are hidden.
class SparkleEffect : public engine::Component {
  public:
    std::vector<engine::Image*> sparkles;
    // Seconds a sparkle takes to rise through the rectangle.
    float period = 1.2f;

    void Play();
    void Stop();
    bool IsPlaying() const { return playing; }

  protected:
    void Update(float dt) override;

  private:
    void place();

    bool playing = false;
    float time = 0;
};

}  // namespace ZEPT
