/*
 * Counts down a running focus loss before it draws for a new one, so losses never overlap.
 */
#include "FocusLosses.h"

#include "engine/core/AppEvents.h"

namespace sim {

namespace {
constexpr int kLongestLoss = 30;  // frames
}

void FocusLosses::Configure(double perMinute, uint64_t seed) {
    chancePerSecond_ = perMinute / 60.0;
    random_.Seed(seed);
}

void FocusLosses::Tick(engine::World& world, float dt) {
    auto& events = world.Get<engine::AppEvents>();
    if (framesLeft_ > 0) {
        if (--framesLeft_ == 0) events.RaisePause(false);
        return;
    }
    // At 6 losses a minute the chance is 0.1 a second, so a frame of 0.02 s has 0.002.
    if (chancePerSecond_ <= 0 || random_.Value() >= chancePerSecond_ * dt) return;
    ++count_;
    framesLeft_ = random_.Range(1, kLongestLoss + 1);
    events.RaisePause(true);
}

}  // namespace sim
