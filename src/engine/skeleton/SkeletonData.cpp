/*
 * Loads a layered picture from JSON, poses its layers at a given time and turns them into textured
 * quads. Parse reads the layers before the animations, because a track names its layer and is
 * stored with that layer's index. Sample starts from the layers' base values and applies one
 * animation's tracks to them; Emit calls it and draws the poses in layer order. Sample and Emit
 * are const and take the time as an argument, so several players can share one loaded object, each
 * with its own clock.
 */
#include "engine/skeleton/SkeletonData.h"

#include <nlohmann/json.hpp>

#include "engine/data/ConfigValue.h"

namespace engine {
namespace {

using Json = nlohmann::json;

SkeletonData::LoadResult Fail(std::string error) {
    return {nullptr, "SkeletonData: " + std::move(error)};
}

// Reads an optional array of `n` numbers; false when present but malformed.
bool ReadFloats(const Json& j, const char* key, float* out, size_t n) {
    // A missing key leaves `out` as the caller filled it, so the caller's initial values serve as
    // defaults.
    if (!j.contains(key)) return true;
    const Json& v = j[key];
    if (!v.is_array() || v.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        std::optional<float> f = config::AsFloat(v[i]);
        if (!f) return false;
        // Values are written as they are read, so a bad later element leaves `out` partly changed.
        // Parse gives up on false and never uses such a result.
        out[i] = *f;
    }
    return true;
}

bool ReadFloat(const Json& j, const char* key, float& out) {
    if (!j.contains(key)) return true;
    std::optional<float> f = config::AsFloat(j[key]);
    if (!f) return false;
    out = *f;
    return true;
}

}  // namespace

// The pointer leads into `animations_`, so it is valid only while this object lives. SkeletonView
// holds a shared pointer to the data for that reason.
const SkeletonData::Animation* SkeletonData::FindAnimation(std::string_view name) const {
    for (const auto& a : animations_)
        if (a.name == name) return &a;
    return nullptr;
}

// Stops at the first problem and returns its message with null data, so a half-filled object never
// reaches the caller.
SkeletonData::LoadResult SkeletonData::Parse(std::string_view json, const ImageSource& images) {
    // With exceptions turned off, a syntax error comes back as a discarded value, which the next
    // line tests.
    Json j = Json::parse(json, nullptr, false);
    if (j.is_discarded()) return Fail("not valid JSON");
    if (!j.is_object()) return Fail("not an object");
    auto data = std::make_shared<SkeletonData>();
    float size[2] = {0, 0};
    if (!ReadFloats(j, "size", size, 2)) return Fail("\"size\" must be [width, height]");
    data->size_ = {size[0], size[1]};
    // Zero is refused as well as negatives, because SkeletonPlayer::Emit divides by this value.
    if (!ReadFloat(j, "pixelsPerUnit", data->pixelsPerUnit_) || data->pixelsPerUnit_ <= 0)
        return Fail("\"pixelsPerUnit\" must be a positive number");
    std::string defaultImage = config::Text(j, "image", "view", "SkeletonData");

    if (!j.contains("layers") || !j["layers"].is_array() || j["layers"].empty())
        return Fail("needs a non-empty \"layers\" array");
    for (const auto& lj : j["layers"]) {
        if (!lj.is_object() || !lj.contains("name") || !lj["name"].is_string())
            return Fail("a layer needs a string \"name\"");
        Layer layer;
        layer.name = lj["name"].get<std::string>();
        std::string where = "layer \"" + layer.name + "\": ";
        // Names must be unique because tracks refer to layers by name.
        for (const auto& other : data->layers_)
            if (other.name == layer.name) return Fail(where + "defined twice");
        std::string image = config::Text(lj, "image", defaultImage, where);
        // Calling an empty std::function would throw, so a missing image source is treated like a
        // missing image.
        layer.texture = images ? images(image) : nullptr;
        if (!layer.texture) return Fail(where + "no image \"" + image + "\"");
        // Without a "rect" the layer shows its whole texture.
        float rect[4] = {0, 0, static_cast<float>(layer.texture->Width()),
                         static_cast<float>(layer.texture->Height())};
        float pivot[2] = {0.5f, 0.5f}, position[2] = {0, 0}, scale[2] = {1, 1};
        if (!ReadFloats(lj, "rect", rect, 4) || !ReadFloats(lj, "pivot", pivot, 2) ||
            !ReadFloats(lj, "position", position, 2) || !ReadFloats(lj, "scale", scale, 2) ||
            !ReadFloat(lj, "rotation", layer.rotation) || !ReadFloat(lj, "alpha", layer.alpha))
            return Fail(where + "malformed rect, pivot, position, scale, rotation or alpha");
        // The cut must have an area and stay within the texture. With a texture 256 wide, x 200
        // and width 100 end at 300 and are refused.
        if (rect[2] <= 0 || rect[3] <= 0 || rect[0] < 0 || rect[1] < 0 ||
            rect[0] + rect[2] > layer.texture->Width() ||
            rect[1] + rect[3] > layer.texture->Height())
            return Fail(where + "rect lies outside image \"" + image + "\"");
        layer.rect = {rect[0], rect[1], rect[2], rect[3]};
        layer.pivot = {pivot[0], pivot[1]};
        layer.position = {position[0], position[1]};
        layer.scale = {scale[0], scale[1]};
        std::string blend = config::Text(lj, "blend", "alpha", where);
        if (blend == "additive")
            layer.blend = BlendMode::Additive;
        else if (blend != "alpha")
            return Fail(where + "blend must be \"alpha\" or \"additive\"");
        data->layers_.push_back(std::move(layer));
    }

    if (!j.contains("animations") || !j["animations"].is_object())
        return Fail("needs an \"animations\" object");
    for (const auto& [name, aj] : j["animations"].items()) {
        std::string where = "animation \"" + name + "\": ";
        if (!aj.is_object()) return Fail(where + "not an object");
        Animation animation{name, 0, {}};
        // Collects the latest key time of all tracks, which becomes the length unless the file
        // gives its own.
        float lastKey = 0;
        // Both branches yield a temporary, kept alive by the const reference. An animation without
        // tracks is valid and shows the base pose.
        const Json& tracks = aj.contains("tracks") ? aj["tracks"] : Json::array();
        if (!tracks.is_array()) return Fail(where + "\"tracks\" must be an array");
        for (const auto& tj : tracks) {
            std::string layerName = config::Text(tj, "layer", {}, where);
            int layer = -1;
            for (size_t i = 0; i < data->layers_.size(); ++i)
                if (data->layers_[i].name == layerName) layer = static_cast<int>(i);
            // Sample indexes the poses with this number unchecked, so an unknown layer has to fail
            // here.
            if (layer < 0) return Fail(where + "unknown layer \"" + layerName + "\"");
            std::string property = config::Text(tj, "property", {}, where);
            Track track{layer, Property::Position, {}};
            // Numbers per key that the property needs: two for position and scale, one for
            // rotation and alpha.
            int width = 2;
            if (property == "rotation") {
                track.property = Property::Rotation;
                width = 1;
            } else if (property == "scale") {
                track.property = Property::Scale;
            } else if (property == "alpha") {
                track.property = Property::Alpha;
                width = 1;
            } else if (property != "position") {
                return Fail(where + "unknown property \"" + property + "\"");
            }
            Interpolation interp;
            // An empty string means success. Each later step runs only while `err` is empty, so
            // the first error is the one reported.
            std::string err = ParseInterpolation(tj, interp);
            if (err.empty())
                err = track.curve.Parse(tj.contains("keys") ? tj["keys"] : Json{}, interp);
            // Sample gives the curve room for two floats and reads as many as the property needs,
            // so the widths must agree. A scale track of width 1 is refused, since 2 is expected.
            if (err.empty() && track.curve.Width() != width)
                err = "values of width " + std::to_string(track.curve.Width()) + " do not fit";
            if (!err.empty()) return Fail(where + layerName + " " + property + ": " + err);
            lastKey = std::max(lastKey, track.curve.LastTime());
            animation.tracks.push_back(std::move(track));
        }
        // An absent "length" leaves `lastKey` alone. Tracks ending at 1.5 and 2 seconds give a
        // length of 2, while "length": 3 makes it 3. Zero is allowed, and SkeletonView then stays
        // at time 0.
        if (!ReadFloat(aj, "length", lastKey) || lastKey < 0)
            return Fail(where + "\"length\" must be a number of seconds");
        animation.length = lastKey;
        data->animations_.push_back(std::move(animation));
    }
    // SkeletonView starts "idle" unless told otherwise, so its default must exist in each loaded
    // picture.
    if (!data->FindAnimation("idle")) return Fail("no \"idle\" animation");
    return {std::move(data), {}};
}

void SkeletonData::Sample(const Animation* animation, float t, std::vector<Pose>& out) const {
    out.clear();
    // The base pose goes in first, one entry per layer in the same order, because the tracks below
    // change these values rather than replace them.
    for (const auto& l : layers_) out.push_back({l.position, l.rotation, l.scale, l.alpha});
    if (!animation) return;
    float v[2];
    for (const auto& track : animation->tracks) {
        track.curve.Sample(t, v);
        Pose& p = out[track.layer];
        // Several tracks on one property of a layer all take effect. A base rotation of 10 with
        // tracks at 20 and 5 gives 35; a base alpha of 0.5 with a track at 0.5 gives 0.25.
        switch (track.property) {
            case Property::Position:
                p.position += Vec2(v[0], v[1]);
                break;
            case Property::Rotation:
                p.rotation += v[0];
                break;
            case Property::Scale:
                p.scale = {p.scale.x * v[0], p.scale.y * v[1]};
                break;
            case Property::Alpha:
                p.alpha *= v[0];
                break;
        }
    }
}

void SkeletonData::Emit(const Animation* animation, float t, const Affine& toWorld, Color tint,
                        DrawList& out) const {
    std::vector<Pose> poses;
    Sample(animation, t, poses);
    for (size_t i = 0; i < layers_.size(); ++i) {
        const Layer& l = layers_[i];
        const Pose& p = poses[i];
        Color c{tint.r, tint.g, tint.b, tint.a * p.alpha};
        // A fully transparent layer adds no quad.
        if (c.a <= 0) continue;
        // The rightmost transform applies first: the layer is scaled, rotated and placed within
        // the picture, then the picture is taken to world space.
        Affine m = toWorld * Affine::Trs({p.position.x, p.position.y, 0}, p.rotation,
                                         {p.scale.x, p.scale.y, 1});
        // Corners are measured from the pivot, so rotation and scale act around it. A width of 100
        // with pivot x 0.25 runs from -25 to 75.
        float x0 = -l.pivot.x * l.rect.w, x1 = x0 + l.rect.w;
        float y0 = -l.pivot.y * l.rect.h, y1 = y0 + l.rect.h;
        float tw = static_cast<float>(l.texture->Width()),
              th = static_cast<float>(l.texture->Height());
        float u0 = l.rect.x / tw, u1 = (l.rect.x + l.rect.w) / tw;
        // The rect counts down from the texture's top while the picture's y goes up, so the lower
        // corners take `vBottom`. In a texture 200 high, y 50 and height 100 give 0.25 at the top
        // and 0.75 at the bottom.
        float vTop = l.rect.y / th, vBottom = (l.rect.y + l.rect.h) / th;
        auto at = [&](float x, float y) { return m.Apply({x, y, 0}).xy(); };
        const Vertex corners[4] = {{at(x0, y0), {u0, vBottom}, c},
                                   {at(x1, y0), {u1, vBottom}, c},
                                   {at(x1, y1), {u1, vTop}, c},
                                   {at(x0, y1), {u0, vTop}, c}};
        out.AddQuad(l.texture.get(), corners, l.blend);
    }
}

}  // namespace engine
