#pragma once
#include <functional>
#include <mutex>
#include <vector>

#include "engine/core/World.h"

namespace engine {

// Hands work from other threads to the main thread: a step enqueued during one frame runs at the
// start of the next (steps a step enqueues wait for the frame after). Enqueue is safe from any
// thread while the world lives; steps run in the order they were enqueued.
class MainThreadDispatcher : public System {
  public:
    static constexpr Phase kPhase = Phase::Input;

    void Enqueue(std::function<void()> step);
    void Tick(World& world, float dt) override;

  private:
    std::mutex mutex_;
    std::vector<std::function<void()>> queued_;
};

}  // namespace engine
