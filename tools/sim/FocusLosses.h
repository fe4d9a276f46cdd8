#pragma once
#include <cstdint>

#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace sim {

// The app losing focus at random frames, as a player switching away and back makes it: at the
// start of a frame (where the platform raises focus changes) focus may go, and it comes back 1 to
// 30 frames later. The moments come from their own seed, so a seeded run repeats them.
class FocusLosses : public engine::System {
  public:
    static constexpr engine::Phase kPhase = engine::Phase::Input;

    // About `perMinute` losses a game minute.
    void Configure(double perMinute, uint64_t seed);
    int Count() const { return count_; }
    void Tick(engine::World& world, float dt) override;

  private:
    engine::Random random_;
    double chancePerSecond_ = 0;
    int framesLeft_ = 0;  // frames until focus returns; 0 while the app has it
    int count_ = 0;
};

}  // namespace sim
