#include "engine/render/DrawList.h"

namespace engine {

void DrawList::Add(const Texture* texture, std::span<const Vertex> vertices,
                   std::span<const int> indices, BlendMode blend) {
    if (vertices.empty() || indices.empty()) return;
    int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    int first = static_cast<int>(indices_.size());
    for (int i : indices) indices_.push_back(base + i);
    int count = static_cast<int>(indices.size());
    if (!batches_.empty()) {
        Batch& last = batches_.back();
        if (last.texture == texture && last.blend == blend && last.clip == clip_ &&
            last.firstIndex + last.indexCount == first) {
            last.indexCount += count;
            return;
        }
    }
    batches_.push_back({texture, blend, first, count, clip_});
}

void DrawList::AddQuad(const Texture* texture, const Vertex (&corners)[4], BlendMode blend) {
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    Add(texture, corners, kQuad, blend);
}

void DrawList::Clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    clip_ = {};
}

void DrawList::TransformFrom(int firstVertex, const Affine& m) {
    for (size_t i = static_cast<size_t>(firstVertex); i < vertices_.size(); ++i) {
        Vec3 p = m.Apply(Vec3{vertices_[i].pos.x, vertices_[i].pos.y, 0});
        vertices_[i].pos = {p.x, p.y};
    }
}

}  // namespace engine
