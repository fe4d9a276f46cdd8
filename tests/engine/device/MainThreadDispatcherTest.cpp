/*
 * Checks the two ways of getting work onto the main thread: Enqueue, which queues a step for a
 * coming frame, and RunInBackground, which runs a job on another thread and delivers the function
 * it returns as such a step. Steps run only inside World::Step, so the tests drive frames by hand
 * and record the frame or thread each step saw. The last test also covers a World destroyed while
 * a job is still running.
 */
#include "engine/device/MainThreadDispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace engine;

namespace {

// Enqueues from its Update, which runs after the dispatcher in the same frame.
struct LateEnqueuer : Component {
    MainThreadDispatcher* dispatcher = nullptr;
    std::vector<int64_t>* ranAt = nullptr;
    void Update(float) override {
        // Enqueues in frame 1 alone; otherwise every later frame would add another entry to the
        // expected list.
        if (GetWorld().GetTime().frameCount != 1) return;
        dispatcher->Enqueue([this] { ranAt->push_back(GetWorld().GetTime().frameCount); });
    }
};

}  // namespace

TEST(MainThreadDispatcher, StepsFromAnotherThreadRunInTheNextFrameOnTheMainThread) {
    World world;
    auto& dispatcher = world.Get<MainThreadDispatcher>();
    const auto mainThread = std::this_thread::get_id();
    std::vector<int> order;
    std::vector<std::thread::id> ranOn;
    std::vector<std::thread> workers;
    for (int w = 0; w < 2; ++w)
        workers.emplace_back([&, w] {
            for (int i = 0; i < 500; ++i)
                dispatcher.Enqueue([&, w, i] {
                    // The number holds both worker and step, so 1003 is step 3 of worker 1. The
                    // vectors need no lock because the steps run one after another on the main
                    // thread.
                    order.push_back(w * 1000 + i);
                    ranOn.push_back(std::this_thread::get_id());
                });
        });
    // Joined before the first frame so that all 1000 steps are waiting and a single Step has to
    // run them all.
    for (auto& t : workers) t.join();
    EXPECT_TRUE(order.empty()) << "nothing runs outside a frame";

    world.Step(1.0f / 60);
    ASSERT_EQ(order.size(), 1000u);
    for (auto id : ranOn) ASSERT_EQ(id, mainThread);
    // Each thread's steps keep their order.
    for (int w = 0; w < 2; ++w) {
        int last = -1;
        for (int v : order) {
            // Order is promised only within one thread; the two workers' steps may be mixed in any
            // way.
            if (v / 1000 != w) continue;
            ASSERT_GT(v, last);
            last = v;
        }
    }
}

TEST(MainThreadDispatcher, StepsEnqueuedDuringAFrameWaitForTheNextOne) {
    World world;
    auto& dispatcher = world.Get<MainThreadDispatcher>();
    std::vector<int64_t> ranAt;
    auto& late = world.CreateNode("late").AddComponent<LateEnqueuer>();
    late.dispatcher = &dispatcher;
    late.ranAt = &ranAt;
    dispatcher.Enqueue([&] {
        ranAt.push_back(world.GetTime().frameCount);
        dispatcher.Enqueue([&] { ranAt.push_back(world.GetTime().frameCount); });
    });

    // Two frames would be enough; the extra ones would reveal a step that ran twice or late.
    for (int i = 0; i < 4; ++i) world.Step(1.0f / 60);
    // Frame 1 runs the first step; its own step and the one from frame 1's update run in frame 2.
    EXPECT_EQ(ranAt, (std::vector<int64_t>{1, 2, 2}));
}

TEST(MainThreadDispatcher, BackgroundWorkRunsInOrderOffTheMainThreadAndIsWaitedForAtTheEnd) {
    const auto mainThread = std::this_thread::get_id();
    std::vector<int> delivered;
    // workedOn gets its full size up front so that each job writes its own slot and the vector
    // never grows on another thread.
    std::vector<std::thread::id> workedOn(3), deliveredOn;
    {
        World world;
        auto& dispatcher = world.Get<MainThreadDispatcher>();
        for (int i = 0; i < 3; ++i)
            dispatcher.RunInBackground([&, i] {
                workedOn[i] = std::this_thread::get_id();
                return std::function<void()>([&, i] {
                    delivered.push_back(i);
                    deliveredOn.push_back(std::this_thread::get_id());
                });
            });
        // Frames are stepped until all three results arrive, with a cap so that a lost result
        // fails the test after some ten seconds instead of hanging it.
        for (int frames = 0; delivered.size() < 3 && frames < 10000; ++frames) {
            world.Step(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(delivered, (std::vector<int>{0, 1, 2}));
        for (auto id : workedOn) EXPECT_NE(id, mainThread);
        for (auto id : deliveredOn) EXPECT_EQ(id, mainThread);
    }

    // Work running when the dispatcher goes is waited for; its step never runs.
    std::atomic<bool> release = false, started = false, finished = false;
    bool stepRan = false;
    std::thread releaser;
    {
        World world;
        world.Get<MainThreadDispatcher>().RunInBackground([&] {
            started = true;
            while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            finished = true;
            return std::function<void()>([&] { stepRan = true; });
        });
        while (!started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Started only once the job is known to be running. The 20 ms delay gives the main thread
        // time to leave the block, so the World is normally being destroyed while the job is still
        // held up.
        releaser = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            release = true;
        });
    }
    // The thread is declared outside the block so that it can outlast the World, and it must be
    // joined before its object is destroyed.
    releaser.join();
    EXPECT_TRUE(finished);
    EXPECT_FALSE(stepRan);
}
