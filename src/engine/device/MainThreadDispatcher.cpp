#include "engine/device/MainThreadDispatcher.h"

namespace engine {

void MainThreadDispatcher::Enqueue(std::function<void()> step) {
    if (!step) return;
    std::lock_guard lock(mutex_);
    queued_.push_back(std::move(step));
}

void MainThreadDispatcher::Tick(World&, float) {
    std::vector<std::function<void()>> due;
    {
        std::lock_guard lock(mutex_);
        due.swap(queued_);
    }
    // Outside the lock: a step may enqueue more.
    for (auto& step : due) step();
}

}  // namespace engine
