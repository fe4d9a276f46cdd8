#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/AnimationClip.h"

namespace engine {

// An animator's configuration: clips, states that play them, and trigger transitions. Loaded
// from JSON (format in docs/formats.md) and shared by every animator that uses it.
class AnimatorController {
  public:
    struct State {
        std::string name;
        int nameHash;
        const AnimationClip* clip;  // null: an empty state that holds the pose
        int next;                   // state entered when a non-looping clip ends; -1 none
    };
    struct Transition {
        int triggerHash;
        std::vector<int> from;  // state indexes; empty: from any state
        int to;
    };
    struct LoadResult {
        std::shared_ptr<const AnimatorController> controller;  // null on error
        std::string error;
    };

    static LoadResult Load(std::string_view json, const SpriteResolver& sprites = {});
    static LoadResult FromJson(const nlohmann::json& j, const SpriteResolver& sprites = {});

    const std::vector<State>& States() const { return states_; }
    const std::vector<Transition>& Transitions() const { return transitions_; }
    const std::vector<AnimationClip>& Clips() const { return clips_; }
    int DefaultState() const { return defaultState_; }
    int FindState(std::string_view name) const;
    const AnimationClip* FindClip(std::string_view name) const;

  private:
    std::vector<AnimationClip> clips_;  // never resized after loading: states point into it
    std::vector<State> states_;
    std::vector<Transition> transitions_;
    int defaultState_ = 0;
};

}  // namespace engine
