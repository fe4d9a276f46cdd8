#pragma once
// Waiting for the download cache's answers, which come over the network and from its worker.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "jigsaw/content/JigsawDownloadCache.h"
#include "jigsaw/content/JigsawViewData.h"

namespace testing_support {

// Steps `world` a frame at a time until `done` holds, or `seconds` of real time pass.
inline bool StepUntil(engine::World& world, const std::function<bool()>& done,
                      double seconds = 10) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        world.Step(1.0f / 60);
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// Fetches picture `index` from `url` through `cache` and waits for its answer.
inline std::shared_ptr<const ZEPT::JigsawViewData> FetchAndWait(engine::World& world,
                                                                ZEPT::JigsawDownloadCache& cache,
                                                                int index, const std::string& url) {
    bool answered = false;
    std::shared_ptr<const ZEPT::JigsawViewData> got;
    cache.FetchViewData(index, url, [&](std::shared_ptr<const ZEPT::JigsawViewData> v) {
        answered = true;
        got = std::move(v);
    });
    EXPECT_TRUE(StepUntil(world, [&] { return answered; }));
    return got;
}

}  // namespace testing_support
