/*
 * Reads audio cues from JSON and picks the clip to play from a group. Parse returns an empty
 * string on success and a message otherwise; Pick remembers its position and last choice in the
 * group, so successive calls depend on each other.
 */
#include "engine/audio/AudioCue.h"

#include <nlohmann/json.hpp>

#include "engine/data/ConfigValue.h"

namespace engine {

const std::string* AudioClipGroup::Pick(Random& random) const {
    int n = static_cast<int>(clips.size());
    if (n == 0) return nullptr;
    int k = 0;
    switch (order) {
        case Order::Sequential:
            k = next_ % n;
            // Three clips play as 0, 1, 2, 0.
            next_ = (k + 1) % n;
            break;
        case Order::Random:
            k = random.Range(0, n);
            break;
        case Order::RandomNoImmediateRepeat:
            // Draw from the others: n - 1 choices, shifted past the last one.
            k = n == 1 || last_ < 0 ? random.Range(0, n) : random.Range(0, n - 1);
            // With 4 clips and last 1, the draw is 0 to 2: 0 stays, 1 becomes 2 and 2 becomes 3,
            // so each other clip is equally likely.
            if (n > 1 && last_ >= 0 && k >= last_) ++k;
            break;
    }
    last_ = k;
    return &clips[k];
}

std::string AudioCueData::Parse(const nlohmann::json& j, AudioCueData& out) {
    if (!j.is_object()) return "an audio cue must be an object";
    // Clears earlier contents; a failure further down leaves the groups read so far.
    out = {};
    out.looping = config::Flag(j, "looping", false, "audio cue");
    if (!j.contains("groups") || !j["groups"].is_array()) return "an audio cue needs \"groups\"";
    for (const auto& gj : j["groups"]) {
        AudioClipGroup group;
        // A group that is not an object gets an empty order, which matches no name and ends in the
        // error below.
        std::string order =
            gj.is_object() ? config::Text(gj, "order", "sequential", "audio clip group") : "";
        if (order == "sequential")
            group.order = AudioClipGroup::Order::Sequential;
        else if (order == "random")
            group.order = AudioClipGroup::Order::Random;
        else if (order == "randomNoRepeat")
            group.order = AudioClipGroup::Order::RandomNoImmediateRepeat;
        else
            return "a clip group needs an order of sequential, random or randomNoRepeat";
        // Rejecting empty lists means Pick finds a clip in every parsed group.
        if (!gj.contains("clips") || !gj["clips"].is_array() || gj["clips"].empty())
            return "a clip group needs a non-empty \"clips\" array";
        for (const auto& c : gj["clips"]) {
            if (!c.is_string()) return "clip names must be strings";
            group.clips.push_back(c.get<std::string>());
        }
        out.groups.push_back(std::move(group));
    }
    return {};
}

}  // namespace engine
