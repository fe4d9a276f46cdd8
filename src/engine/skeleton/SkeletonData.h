#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Curve.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace engine {

// An animated picture: layers cut from the picture's image(s), drawn back to front, each moved
// by looping keyframed tracks. Units are picture pixels, y up, origin at the picture centre.
// Format in docs/formats.md ("Animated pictures").
class SkeletonData {
  public:
    struct Layer {
        std::string name;
        TexturePtr texture;
        Rect rect;               // pixels of the texture, origin top-left
        Vec2 pivot{0.5f, 0.5f};  // 0..1 of the rect, origin bottom-left
        Vec2 position;           // the pivot's place in the picture
        float rotation = 0;      // degrees
        Vec2 scale{1, 1};
        float alpha = 1;
        BlendMode blend = BlendMode::Alpha;
    };
    enum class Property { Position, Rotation, Scale, Alpha };
    struct Track {
        int layer;
        Property property;  // position and rotation add to the base, scale and alpha multiply it
        Curve curve;
    };
    struct Animation {
        std::string name;
        float length = 0;
        std::vector<Track> tracks;
    };
    // A layer's transform and alpha at one moment.
    struct Pose {
        Vec2 position;
        float rotation;
        Vec2 scale;
        float alpha;
    };
    struct LoadResult {
        std::shared_ptr<const SkeletonData> data;  // null on error
        std::string error;
    };
    // The picture's images by name (the package's "view" and any others).
    using ImageSource = std::function<TexturePtr(const std::string& name)>;

    static LoadResult Parse(std::string_view json, const ImageSource& images);

    Vec2 Size() const { return size_; }
    float PixelsPerUnit() const { return pixelsPerUnit_; }
    const std::vector<Layer>& Layers() const { return layers_; }
    const Animation* FindAnimation(std::string_view name) const;

    // Every layer's pose at time `t` of `animation` (null: the base pose). `t` is already wrapped
    // into the animation's length.
    void Sample(const Animation* animation, float t, std::vector<Pose>& out) const;
    // Appends every layer as a textured quad: `toWorld` maps picture pixels to world space;
    // `tint` multiplies every vertex colour.
    void Emit(const Animation* animation, float t, const Affine& toWorld, Color tint,
              DrawList& out) const;

  private:
    Vec2 size_;
    float pixelsPerUnit_ = 100;
    std::vector<Layer> layers_;
    std::vector<Animation> animations_;
};

}  // namespace engine
