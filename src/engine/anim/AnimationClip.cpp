/*
 * Reads animation clips from JSON and writes their values at a given time onto a tree of nodes.
 * Parse builds each track through ParseTrack, which looks up the property, reads the curve and
 * resolves sprite names, and returns an empty string on success or a message on failure. Apply
 * then samples each track, finds its node with FindByPath and hands the numbers to Write. Write
 * reads values without checking their count, so it depends on the widths that ParseTrack has
 * checked against the property table.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/data/ConfigValue.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine {
namespace {

// The widths say how many numbers a key may hold: position takes 2, which leaves z alone, or 3.
struct PropertyInfo {
    const char* name;
    AnimatedProperty property;
    int minWidth, maxWidth;
};
// Searched by name, so the order is free. A new property needs a row here and a case in Write, and
// a width above 4 would also need a larger buffer in Apply.
constexpr PropertyInfo kProperties[] = {
    {"position", AnimatedProperty::Position, 2, 3},
    {"position.x", AnimatedProperty::PositionX, 1, 1},
    {"position.y", AnimatedProperty::PositionY, 1, 1},
    {"position.z", AnimatedProperty::PositionZ, 1, 1},
    {"scale", AnimatedProperty::Scale, 2, 3},
    {"scale.x", AnimatedProperty::ScaleX, 1, 1},
    {"scale.y", AnimatedProperty::ScaleY, 1, 1},
    {"rotation", AnimatedProperty::Rotation, 1, 1},
    {"color", AnimatedProperty::Color, 4, 4},
    {"alpha", AnimatedProperty::Alpha, 1, 1},
    {"groupAlpha", AnimatedProperty::GroupAlpha, 1, 1},
    {"active", AnimatedProperty::Active, 1, 1},
    {"sprite", AnimatedProperty::Sprite, 1, 1},
    {"fillAmount", AnimatedProperty::FillAmount, 1, 1},
};

const PropertyInfo* FindProperty(const std::string& name) {
    for (const auto& p : kProperties)
        if (name == p.name) return &p;
    return nullptr;
}

// A SpriteRenderer wins when the node has both. The pointer leads into the component, so a write
// through it changes the node's colour directly.
Color* ColorOf(Node& node) {
    if (auto* sr = node.GetComponent<SpriteRenderer>()) return &sr->color;
    if (auto* g = node.GetComponent<Graphic>()) return &g->color;
    return nullptr;
}

// Returns false when the node lacks the component the property needs.
bool Write(Node& node, const AnimationClip::Track& track, const float* v) {
    int w = track.curve.Width();
    switch (track.property) {
        case AnimatedProperty::Position: {
            Vec3 p = node.LocalPosition();
            node.SetLocalPosition({v[0], v[1], w == 3 ? v[2] : p.z});
            return true;
        }
        case AnimatedProperty::PositionX:
        case AnimatedProperty::PositionY:
        case AnimatedProperty::PositionZ: {
            // The whole position is read and one axis replaced, so separate x and y tracks on a
            // node add up instead of undoing each other.
            Vec3 p = node.LocalPosition();
            // The axis is found by distance from PositionX: PositionY is 1 further and picks p.y.
            // The three enum values must stay adjacent and in this order.
            float* axis[] = {&p.x, &p.y, &p.z};
            *axis[static_cast<int>(track.property) -
                  static_cast<int>(AnimatedProperty::PositionX)] = v[0];
            node.SetLocalPosition(p);
            return true;
        }
        case AnimatedProperty::Scale: {
            Vec3 s = node.LocalScale();
            node.SetLocalScale({v[0], v[1], w == 3 ? v[2] : s.z});
            return true;
        }
        case AnimatedProperty::ScaleX:
        case AnimatedProperty::ScaleY: {
            Vec3 s = node.LocalScale();
            (track.property == AnimatedProperty::ScaleX ? s.x : s.y) = v[0];
            node.SetLocalScale(s);
            return true;
        }
        case AnimatedProperty::Rotation:
            node.SetLocalRotation(v[0]);
            return true;
        case AnimatedProperty::Color:
        case AnimatedProperty::Alpha: {
            Color* c = ColorOf(node);
            if (!c) return false;
            // Alpha alone leaves red, green and blue as they are.
            if (track.property == AnimatedProperty::Alpha)
                c->a = v[0];
            else
                *c = {v[0], v[1], v[2], v[3]};
            return true;
        }
        case AnimatedProperty::GroupAlpha: {
            auto* group = node.GetComponent<CanvasGroup>();
            if (!group) return false;
            group->alpha = v[0];
            return true;
        }
        case AnimatedProperty::Active:
            node.SetActive(v[0] >= 0.5f);
            return true;
        case AnimatedProperty::Sprite: {
            // The value is cut to a whole index and kept within the list: with three sprites, 1.9
            // gives 1, 5 gives 2 and -1 gives 0. The list must not be empty, or size() - 1 would
            // wrap around.
            size_t k =
                std::min(static_cast<size_t>(std::max(v[0], 0.0f)), track.sprites.size() - 1);
            if (auto* sr = node.GetComponent<SpriteRenderer>()) {
                sr->sprite = track.sprites[k];
                return true;
            }
            if (auto* image = node.GetComponent<Image>()) {
                image->sprite = track.sprites[k];
                return true;
            }
            return false;
        }
        case AnimatedProperty::FillAmount: {
            auto* image = node.GetComponent<Image>();
            if (!image) return false;
            image->fillAmount = std::clamp(v[0], 0.0f, 1.0f);
            return true;
        }
    }
    return false;
}

// On failure `out` may be partly filled, so the caller should drop it.
std::string ParseTrack(const nlohmann::json& j, const SpriteResolver& sprites,
                       AnimationClip::Track& out) {
    if (!j.is_object()) return "a track must be an object";
    out.path = config::Text(j, "path", {}, "animation track");
    std::string property = config::Text(j, "property", {}, "animation track");
    const PropertyInfo* info = FindProperty(property);
    if (!info) return "unknown property \"" + property + "\"";
    out.property = info->property;
    Interpolation interp;
    if (auto err = ParseInterpolation(j, interp); !err.empty()) return err;
    bool stepped =
        out.property == AnimatedProperty::Active || out.property == AnimatedProperty::Sprite;
    // On or off and one picture or another have no values in between, so the file's interpolation
    // is overridden; it is still parsed, and a bad one is still an error.
    if (stepped) interp = Interpolation::Constant;
    std::vector<std::string> names;
    bool isSprite = out.property == AnimatedProperty::Sprite;
    // Missing keys reach the curve's parser as a null value. Names are collected for sprite tracks
    // only.
    auto err = out.curve.Parse(j.contains("keys") ? j["keys"] : nlohmann::json{}, interp,
                               isSprite ? &names : nullptr);
    if (!err.empty()) return property + ": " + err;
    // A position key with one number is turned away here, because Write would read a second one.
    if (out.curve.Width() < info->minWidth || out.curve.Width() > info->maxWidth)
        return property + ": values of width " + std::to_string(out.curve.Width()) + " do not fit";
    if (!isSprite) return {};
    // Write picks sprites by index, so the list needs one entry per key, in key order.
    if (names.size() != static_cast<size_t>(out.curve.KeyCount()))
        return "sprite: every key needs a sprite name";
    if (!sprites) return "sprite: no sprite source to resolve names";
    for (const auto& name : names) {
        // Resolved while loading, so an unknown name fails the clip instead of showing up during
        // play.
        SpritePtr sprite = sprites(name);
        if (!sprite) return "sprite: unknown sprite \"" + name + "\"";
        out.sprites.push_back(std::move(sprite));
    }
    return {};
}

}  // namespace

// An empty path gives the root, and a part that matches nothing gives null. "body/2" is the child
// named body, then its child at index 2, counted from 0.
Node* FindByPath(Node& root, const std::string& path) {
    Node* node = &root;
    size_t start = 0;
    while (node && start < path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string_view part(path.data() + start, end - start);
        // A part made only of digits is always an index, so a child whose name is a number cannot
        // be reached by that name.
        bool index = !part.empty() && std::all_of(part.begin(), part.end(), ::isdigit);
        Node* next = nullptr;
        if (index) {
            // An index too large for an int names no child.
            int k = 0;
            auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), k);
            if (error == std::errc()) next = node->GetChild(k);
        } else {
            // Among children of the same name the first in child order wins.
            for (int i = 0; i < node->ChildCount() && !next; ++i)
                if (node->GetChild(i)->Name() == part) next = node->GetChild(i);
        }
        node = next;
        // Steps over the slash. A trailing one ends the loop: for "a/" start becomes 2, the path's
        // size, so it finds the same node as "a".
        start = end + 1;
    }
    return node;
}

void AnimationClip::Apply(Node& root, float t,
                          const std::function<void(const std::string&)>& onMissing) const {
    float v[4];
    for (const auto& track : tracks) {
        // Looked up on every call, so nodes renamed or moved since the last one are taken into
        // account.
        Node* target = FindByPath(root, track.path);
        track.curve.Sample(t, v);
        // `onMissing` hears of an absent node and of a node without the needed component alike,
        // and the remaining tracks still run. It must be callable.
        if (!target || !Write(*target, track, v)) onMissing(track.path);
    }
}

std::string AnimationClip::Parse(const nlohmann::json& j, const SpriteResolver& sprites,
                                 AnimationClip& out) {
    if (!j.is_object()) return "a clip must be an object";
    out.name = config::Text(j, "name", {}, "animation clip");
    std::string where = "clip \"" + out.name + "\": ";
    if (out.name.empty()) return "a clip needs a name";
    out.loop = config::Flag(j, "loop", false, where);
    // Emptied so that an `out` used before does not keep its former tracks and events.
    out.tracks.clear();
    out.events.clear();
    float lastKey = 0;
    if (j.contains("tracks")) {
        if (!j["tracks"].is_array()) return where + "\"tracks\" must be an array";
        for (const auto& tj : j["tracks"]) {
            Track track;
            if (auto err = ParseTrack(tj, sprites, track); !err.empty()) return where + err;
            lastKey = std::max(lastKey, track.curve.LastTime());
            out.tracks.push_back(std::move(track));
        }
    }
    if (j.contains("events")) {
        if (!j["events"].is_array()) return where + "\"events\" must be an array";
        for (const auto& ej : j["events"]) {
            std::optional<float> time =
                ej.is_object() && ej.contains("time") ? config::AsFloat(ej["time"]) : std::nullopt;
            // `time` is empty when the event is not an object, so the test stops there before
            // looking for a name in it.
            if (!time || !ej.contains("name") || !ej["name"].is_string())
                return where + "an event needs a number \"time\" and a string \"name\"";
            out.events.push_back({*time, ej["name"].get<std::string>()});
            lastKey = std::max(lastKey, out.events.back().time);
        }
    }
    // Stable, so events at the same time keep their order from the file.
    std::stable_sort(out.events.begin(), out.events.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
    // Without a length the clip ends at its last key or event: keys up to 1.2 and an event at 1.5
    // give 1.5.
    out.length = config::Number(j, "length", lastKey, where);
    if (out.length < 0) {
        Log::Warning(where + "\"length\" must not be negative; using the default");
        out.length = lastKey;
    }
    // Checked only now that the length is settled. With a length of 1 an event at 1.5 fails the
    // clip, while keys past the end are accepted.
    for (const auto& e : out.events)
        if (e.time < 0 || e.time > out.length)
            return where + "event \"" + e.name + "\" lies outside the clip";
    return {};
}

}  // namespace engine
