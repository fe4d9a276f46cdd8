#pragma once
#include <deque>
#include <functional>

#include "engine/render/ImageHeader.h"
#include "jigsaw/content/DataDecrypt.h"
#include "jigsaw/content/FileUtils.h"
#include "jigsaw/content/UrlLocator.h"

namespace engine {
class HttpClient;
}  // namespace engine

namespace ZEPT {

// Decoding a full picture takes tens of milliseconds; loads that finish together (the start-up
// prefetch) are decoded one per frame instead of all in one frame.
class DecodeQueue {
  public:
    void Push(const void* owner, std::function<void()> decode) {
        jobs_.push_back({owner, std::move(decode)});
    }
    // Drops the jobs of an owner that goes away.
    void Remove(const void* owner) {
        std::erase_if(jobs_, [owner](const Job& j) { return j.owner == owner; });
    }
    // Runs the oldest job; false when there was none.
    bool RunOne() {
        if (jobs_.empty()) return false;
        std::function<void()> decode = std::move(jobs_.front().decode);
        jobs_.pop_front();
        decode();
        return true;
    }

  private:
    struct Job {
        const void* owner;
        std::function<void()> decode;
    };
    std::deque<Job> jobs_;
};

// What the download handlers reach the outside through: an HTTP client (also for file://
// reads, so cache loads are asynchronous like downloads), the folders, the API URLs and the
// catalogue's descrambling, the queue that spreads picture decoding over frames, and the largest
// picture it may decode.
struct JigsawContentContext {
    engine::HttpClient& http;
    DecodeQueue& decodes;
    FileUtils files;
    UrlLocator urls;
    DataDecrypt decrypt;
    engine::ImageLimits imageLimits;
};

}  // namespace ZEPT
