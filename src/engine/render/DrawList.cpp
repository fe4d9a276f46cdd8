/*
 * Gathers a frame's geometry into one vertex and one index array, divided into batches that share
 * texture, blend mode and clip. Add appends and lengthens the last batch where it can; Rewind cuts
 * all three arrays back to an earlier mark. BoundsFrom and TransformFrom work from a given vertex
 * to the end, and so on whatever was added since that point.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/Texture.h"

namespace engine {

PixelClip PixelClip::Of(Rect clip, int height) {
    // Rounds to the nearest pixel edge, halves downwards: 2.5 gives 2 and 2.6 gives 3.
    auto edge = [](float v) { return static_cast<int>(std::ceil(v - 0.5f)); };
    // Flips y: at height 100, a clip with y 10 and h 20 covers rows 70 to 90.
    return {edge(clip.x), edge(height - clip.y - clip.h), edge(clip.x + clip.w),
            edge(height - clip.y)};
}

void DrawList::Add(const Texture* texture, std::span<const Vertex> vertices,
                   std::span<const int> indices, BlendMode blend) {
    if (vertices.empty() || indices.empty()) return;
    int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    int first = static_cast<int>(indices_.size());
    // Callers count from their own first vertex; with 4 vertices already stored, index 2 becomes
    // 6.
    for (int i : indices) indices_.push_back(base + i);
    int count = static_cast<int>(indices.size());
    if (!batches_.empty()) {
        // Only the last batch is considered, since joining an earlier one would change the drawing
        // order.
        Batch& last = batches_.back();
        if (last.texture == texture && last.blend == blend && last.clip == clip_ &&
            last.firstIndex + last.indexCount == first) {
            last.indexCount += count;
            return;
        }
    }
    batches_.push_back({texture, blend, first, count, clip_, texture ? texture->Version() : 0});
}

// Compares raw bytes, so 0.0 and -0.0 count as different. Empty arrays skip memcmp, as their data
// pointer may be null.
bool DrawList::SameFrame(const DrawList& other) const {
    auto sameBytes = [](const auto& a, const auto& b) {
        return a.size() == b.size() &&
               (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0);
    };
    return batches_ == other.batches_ && sameBytes(indices_, other.indices_) &&
           sameBytes(vertices_, other.vertices_);
}

void DrawList::AddQuad(const Texture* texture, const Vertex (&corners)[4], BlendMode blend) {
    // Two triangles sharing the diagonal 0-2, so the corners must follow the outline.
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    Add(texture, corners, kQuad, blend);
}

void DrawList::Clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    clip_ = {};
}

void DrawList::Rewind(const Mark& mark) {
    // A mark beyond the present contents, such as one taken before Clear, is ignored.
    if (mark.vertices > vertices_.size() || mark.indices > indices_.size() ||
        mark.batches > batches_.size())
        return;
    vertices_.resize(mark.vertices);
    indices_.resize(mark.indices);
    batches_.resize(mark.batches);
    // The last kept batch may have taken in some of what is dropped.
    if (!batches_.empty())
        batches_.back().indexCount = static_cast<int>(mark.indices) - batches_.back().firstIndex;
}

Rect DrawList::BoundsFrom(int firstVertex) const {
    size_t i = static_cast<size_t>(std::max(firstVertex, 0));
    // A size of -1 means no vertices, as opposed to the 0 of a single point.
    if (i >= vertices_.size()) return {0, 0, -1, -1};
    float x0 = vertices_[i].pos.x, x1 = x0, y0 = vertices_[i].pos.y, y1 = y0;
    for (; i < vertices_.size(); ++i) {
        Vec2 p = vertices_[i].pos;
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void DrawList::TransformFrom(int firstVertex, const Affine& m) {
    for (size_t i = static_cast<size_t>(firstVertex); i < vertices_.size(); ++i) {
        Vec3 p = m.Apply(Vec3{vertices_[i].pos.x, vertices_[i].pos.y, 0});
        vertices_[i].pos = {p.x, p.y};
    }
}

}  // namespace engine
