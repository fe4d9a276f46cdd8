#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/AnimationClip.h"

namespace engine {

// An animator's configuration: clips, states that play them, and trigger transitions, shared by
// every animator that uses it. The JSON:
//
//   {"clips": [{"name": "FlyIn", "length": 0.5, "loop": false,
//               "tracks": [{"path": "0", "property": "position", "interp": "linear",
//                           "keys": [{"t": 0, "v": [1.5, -5]}, {"t": 0.5, "v": [0, 0]}]}],
//               "events": [{"time": 0.5, "name": "FlyInEnd"}]}],
//    "states": [{"name": "Idle"}, {"name": "FlyIn", "clip": "FlyIn", "next": "Idle"}],
//    "default": "Idle",
//    "transitions": [{"trigger": "fly_in", "to": "FlyIn"},
//                    {"trigger": "Hide", "from": ["Open"], "to": "Hide"}]}
//
// Clips: `length` in seconds (default: the last key or event time), `loop` (default false).
// Track `path`: "" the animator's node, else "/" separated child indexes or names. Properties:
// "position" and "scale" ([x, y] keeps z, or [x, y, z]), "position.x|y|z", "scale.x|y",
// "rotation" (degrees), "color" ([r, g, b, a] of a SpriteRenderer or Graphic), "alpha" (that
// colour's alpha), "groupAlpha" (CanvasGroup), "active" (true/false), "sprite" (sprite names,
// for a SpriteRenderer or Image, resolved when loading). `interp` is "linear" (default) or
// "constant"; active and sprite always step. Events lie within the clip.
// States: `clip` optional (an empty state holds the pose); `next` is entered when a
// non-looping clip ends. `default` (the first state when absent) is entered on enable.
// Transitions fire on their trigger from any state, or only from the `from` states, in the
// order listed; a trigger no transition can take yet stays set.
// An optional field of the wrong kind (`"default": 1`, `"loop": "yes"`) takes its default with a
// logged warning; what cannot be given a default (a clip without a name, an unknown state) fails
// the load with an error text. Nothing here throws.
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
