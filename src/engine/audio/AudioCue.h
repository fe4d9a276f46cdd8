#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Random.h"

namespace engine {

// Sound names of one group; each request plays one of them.
class AudioClipGroup {
  public:
    enum class Order { Sequential, Random, RandomNoImmediateRepeat };
    AudioClipGroup() = default;
    explicit AudioClipGroup(std::vector<std::string> names, Order o = Order::Sequential)
        : clips(std::move(names)), order(o) {}
    std::vector<std::string> clips;
    Order order = Order::Sequential;

    // The clip to play next (null when the group is empty). The group keeps its own place in the
    // sequence, so picking is part of the cue's state even through a const cue.
    const std::string* Pick(Random& random) const;

  private:
    mutable int next_ = 0;
    mutable int last_ = -1;
};

// A sound request's content: every group sounds at once, one clip each.
struct AudioCueData {
    std::vector<AudioClipGroup> groups;
    bool looping = false;

    // `{"looping": false, "groups": [{"order": "random", "clips": ["pop_1", "pop_2"]}]}`; order is
    // "sequential" (default), "random" or "randomNoRepeat". Returns an error text, or empty.
    static std::string Parse(const nlohmann::json& j, AudioCueData& out);
};

// How a request plays: the channel's default configuration, or the caller's.
struct AudioConfiguration {
    float volume = 1;  // 0..1, times the player's master volume
};

}  // namespace engine
