#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/World.h"

namespace engine {

// Hands work from other threads to the main thread: a step enqueued during one frame runs at the
// start of the next (steps a step enqueues wait for the frame after). Enqueue is safe from any
// thread while the world lives; steps run in the order they were enqueued.
//
// It also runs slow work (reading and decoding files) off the main thread: RunInBackground
// runs `work` on one worker thread, in the order posted, and enqueues the step `work` returns.
// `work` must touch nothing the main thread uses; its step runs on the main thread. Work still
// waiting when the dispatcher goes is dropped, the running one is waited for. Under a stepped
// clock (Time::stepped) a tick first waits for the work posted so far, so its steps run in the
// same frame every run.
class MainThreadDispatcher : public System {
  public:
    static constexpr Phase kPhase = Phase::Input;

    MainThreadDispatcher() = default;
    ~MainThreadDispatcher() override;

    void Enqueue(std::function<void()> step);
    void RunInBackground(std::function<std::function<void()>()> work);
    // Lets go of `object` on the worker thread, so that freeing something large (decoded
    // pictures) costs the main thread nothing. Only for objects the worker may destroy: nothing
    // in them may belong to the main thread (a texture uploaded to the window does). Should the
    // main thread take the object back meanwhile, the last holder frees it as usual.
    void ReleaseInBackground(std::shared_ptr<const void> object) {
        RunInBackground([object = std::move(object)]() mutable -> std::function<void()> {
            object.reset();
            return [] {};
        });
    }
    void Tick(World& world, float dt) override;

  private:
    void workLoop();

    std::mutex mutex_;
    std::vector<std::function<void()>> queued_;
    std::condition_variable wake_;
    std::deque<std::function<std::function<void()>()>> work_;
    int unfinished_ = 0;  // posted work not yet done
    std::condition_variable finished_;
    bool stopping_ = false;
    std::thread worker_;  // started on first use
};

}  // namespace engine
