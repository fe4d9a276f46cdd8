#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Texture;

struct Vertex {
    Vec2 pos;  // world units while renderers emit; screen pixels (origin bottom-left) once composed
    Vec2 uv;   // 0..1 of the texture, origin top-left
    Color color;
};
static_assert(sizeof(Vertex) == 8 * sizeof(float), "vertices compare as plain bytes");

enum class BlendMode { Alpha, Additive };

// Stencil-like masking for sprites: a sprite mask writes a region, renderers read it.
enum class MaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

// The pixels a clip rectangle (screen pixels, origin bottom-left) keeps on an output `height`
// pixels high: those whose centres lie inside, columns [x0, x1) and rows [y0, y1) counted from
// the top row. Every output clips through this, so they agree to the pixel.
struct PixelClip {
    int x0, y0, x1, y1;
    static PixelClip Of(Rect clip, int height);
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

// Triangles collected by renderers during one draw. Each renderer appends its geometry in world
// space; the draw pass sorts renderers before asking them, so the list is in drawing order.
// Consecutive additions with the same texture, blend and clip share one batch.
class DrawList {
  public:
    struct Batch {
        const Texture* texture;  // null: untextured (vertex colours only)
        BlendMode blend;
        int firstIndex, indexCount;
        Rect clip;                    // in screen pixels; w <= 0: no clip
        unsigned textureVersion = 0;  // the texture's pixels when added
        bool operator==(const Batch&) const = default;
    };
    void Add(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
             BlendMode blend = BlendMode::Alpha);
    // Two triangles: corners in order bottom-left, bottom-right, top-right, top-left.
    void AddQuad(const Texture* texture, const Vertex (&corners)[4],
                 BlendMode blend = BlendMode::Alpha);
    void SetClip(Rect screenClip) { clip_ = screenClip; }
    Rect Clip() const { return clip_; }
    void Clear();

    // A point in the list to go back to, dropping what was added since (a clipped-away graphic).
    struct Mark {
        size_t vertices, indices, batches;
    };
    Mark GetMark() const { return {vertices_.size(), indices_.size(), batches_.size()}; }
    void Rewind(const Mark& mark);
    // Screen bounds of the vertices added since `firstVertex`; nothing added: w < 0.
    Rect BoundsFrom(int firstVertex) const;

    // Maps the positions of the vertices added since `firstVertex` (e.g. world to screen).
    void TransformFrom(int firstVertex, const Affine& m);
    int VertexCount() const { return static_cast<int>(vertices_.size()); }

    // Whether the two lists draw the same frame: the same vertices, indices and batches, each
    // batch's texture with the same pixels. Cheap: plain comparisons of the buffers.
    bool SameFrame(const DrawList& other) const;

    const std::vector<Vertex>& Vertices() const { return vertices_; }
    const std::vector<int>& Indices() const { return indices_; }
    const std::vector<Batch>& Batches() const { return batches_; }

  private:
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Batch> batches_;
    Rect clip_{};
};

}  // namespace engine
