#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/Curve.h"
#include "engine/render/Texture.h"

namespace engine {

class Node;

// Turns a sprite name from clip data into a sprite; null means there is no such sprite.
using SpriteResolver = std::function<SpritePtr(const std::string& name)>;

// What a clip track writes on its target node.
enum class AnimatedProperty {
    Position,  // local position: 2 values (z kept) or 3
    PositionX,
    PositionY,
    PositionZ,
    Scale,  // local scale: 2 values (z kept) or 3
    ScaleX,
    ScaleY,
    Rotation,    // local rotation about z, degrees
    Color,       // SpriteRenderer or Graphic colour, 4 values
    Alpha,       // the alpha of that colour
    GroupAlpha,  // CanvasGroup alpha
    Active,      // the node's active flag (always stepped)
    Sprite,      // SpriteRenderer or Image sprite, by name (always stepped)
    FillAmount,  // Image fill amount, 0..1
};

// A timed animation of a node and its children, with named events.
class AnimationClip {
  public:
    struct Track {
        std::string path;  // "" the animated node itself; "0/1" child indexes, or child names
        AnimatedProperty property;
        Curve curve;
        std::vector<SpritePtr> sprites;  // Sprite tracks: the curve's values index this list
    };
    struct Event {
        float time;
        std::string name;
    };

    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<Track> tracks;
    std::vector<Event> events;  // sorted by time

    // Writes every track's value at clip time `t` (already wrapped or clamped) under `root`.
    // Tracks whose target is missing are skipped; `onMissing` hears their paths.
    void Apply(Node& root, float t, const std::function<void(const std::string&)>& onMissing) const;

    // Parses one clip object (format beside AnimatorController). Returns an error text, or empty.
    static std::string Parse(const nlohmann::json& j, const SpriteResolver& sprites,
                             AnimationClip& out);
};

// A child by a "/" separated path of child indexes or names; "" is `root` itself.
Node* FindByPath(Node& root, const std::string& path);

}  // namespace engine
