/*
 * Passes closures between the main thread and one worker through two queues under a single mutex.
 * RunInBackground fills work_, workLoop runs each item unlocked and puts its step into queued_,
 * and Tick swaps queued_ out and runs it.
 */
#include "engine/device/MainThreadDispatcher.h"

namespace engine {

MainThreadDispatcher::~MainThreadDispatcher() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Waiting work is dropped before the join, so destruction waits for one item at most.
        work_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void MainThreadDispatcher::Enqueue(std::function<void()> step) {
    if (!step) return;
    std::lock_guard lock(mutex_);
    queued_.push_back(std::move(step));
}

void MainThreadDispatcher::RunInBackground(std::function<std::function<void()>()> work) {
    if (!work) return;
    {
        std::lock_guard lock(mutex_);
        work_.push_back(std::move(work));
        ++unfinished_;
        if (!worker_.joinable()) worker_ = std::thread([this] { workLoop(); });
    }
    wake_.notify_one();
}

void MainThreadDispatcher::workLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !work_.empty(); });
        if (stopping_) return;
        std::function<std::function<void()>()> work = std::move(work_.front());
        work_.pop_front();
        lock.unlock();
        std::function<void()> step = work();
        work = nullptr;  // what the work held goes here, off the main thread
        lock.lock();
        // Queued under the same lock that lowers the count, so a tick that sees zero finds every
        // step in place.
        if (step) queued_.push_back(std::move(step));
        --unfinished_;
        finished_.notify_all();
    }
}

void MainThreadDispatcher::Tick(World& world, float) {
    std::vector<std::function<void()>> due;
    {
        std::unique_lock lock(mutex_);
        // Waiting releases the mutex, which the worker needs to finish.
        if (world.GetTime().stepped) finished_.wait(lock, [this] { return unfinished_ == 0; });
        due.swap(queued_);
    }
    // Outside the lock: a step may enqueue more.
    for (auto& step : due) step();
}

}  // namespace engine
