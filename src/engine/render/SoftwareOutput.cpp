/*
 * Draws a frame into a byte image on the CPU. Present fills the image with the clear colour, then
 * feeds each batch's indices in threes to Triangle, which tests pixel centres against the three
 * edges, blends the corners' colours and texture coordinates, and mixes the result into the image.
 * Batches are drawn in list order with no depth test, so later ones cover earlier ones. The image
 * is the only state kept and holds its picture until the next Present or Resize.
 */
#include "engine/render/SoftwareOutput.h"

#include <algorithm>
#include <cmath>

#include "engine/render/ImageIO.h"

namespace engine {

namespace {

struct Rgba {
    float r, g, b, a;
};

// Texel centres lie at half coordinates, hence the -0.5. With width 4 and u = 0.5, fx is 1.5, so
// texels 1 and 2 count half each. Neighbours outside the image clamp to its border texel. The
// image must not be empty, or the clamp range is invalid.
Rgba Sample(const Bitmap& img, float u, float v) {
    float fx = u * img.width - 0.5f, fy = v * img.height - 0.5f;
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float tx = fx - x0, ty = fy - y0;
    Rgba out{0, 0, 0, 0};
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            int x = std::clamp(x0 + i, 0, img.width - 1), y = std::clamp(y0 + j, 0, img.height - 1);
            const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
            float w = (i ? tx : 1 - tx) * (j ? ty : 1 - ty);
            out.r += p[0] * w, out.g += p[1] * w, out.b += p[2] * w, out.a += p[3] * w;
        }
    return {out.r / 255, out.g / 255, out.b / 255, out.a / 255};
}

// Rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f);
}

// Edges that own the pixels lying exactly on them, so two triangles sharing an edge blend once.
bool OwnsEdge(Vec2 a, Vec2 b) {
    // Triangle gives all triangles one winding, so neighbours run along a shared edge in opposite
    // directions and just one owns it: (4,0) to (4,8) has dy = 8 and is owned, (4,8) to (4,0) is
    // not.
    float dx = b.x - a.x, dy = b.y - a.y;
    return dy > 0 || (dy == 0 && dx < 0);
}

}  // namespace

SoftwareOutput::SoftwareOutput(int width, int height) {
    Resize(width, height);
}

void SoftwareOutput::Resize(int width, int height) {
    // At least one pixel each way, so the frame is never empty.
    frame_.width = std::max(width, 1);
    frame_.height = std::max(height, 1);
    frame_.rgba.assign(static_cast<size_t>(frame_.width) * frame_.height * 4, 0);
}

bool SoftwareOutput::SavePng(const std::string& path) const {
    // Qualified, because the plain name would find this member function.
    return engine::SavePng(frame_, path);
}

void SoftwareOutput::Present(const DrawList& list, Color clear) {
    uint8_t c[4] = {ToByte(clear.r), ToByte(clear.g), ToByte(clear.b), ToByte(clear.a)};
    for (size_t i = 0; i < frame_.rgba.size(); i += 4) std::copy(c, c + 4, &frame_.rgba[i]);
    const auto& v = list.Vertices();
    const auto& idx = list.Indices();
    // An incomplete triangle at a batch's end is dropped: 7 indices draw two.
    for (const DrawList::Batch& b : list.Batches())
        for (int i = b.firstIndex; i + 2 < b.firstIndex + b.indexCount; i += 3)
            Triangle(v[idx[i]], v[idx[i + 1]], v[idx[i + 2]], b.texture, b.blend, b.clip);
}

void SoftwareOutput::Triangle(const Vertex& va, const Vertex& vb, const Vertex& vc,
                              const Texture* texture, BlendMode blend, Rect clip) {
    const int W = frame_.width, H = frame_.height;
    // Pixel space: x right, y down from the top row.
    Vec2 p[3] = {{va.pos.x, H - va.pos.y}, {vb.pos.x, H - vb.pos.y}, {vc.pos.x, H - vc.pos.y}};
    const Vertex* src[3] = {&va, &vb, &vc};
    // Twice the signed area of a, b, q; the sign tells on which side of the edge q lies.
    auto edge = [](Vec2 a, Vec2 b, Vec2 q) {
        return (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
    };
    float area = edge(p[0], p[1], p[2]);
    if (area == 0) return;
    // Either winding is accepted. Positions and source vertices swap together so that each corner
    // keeps its own colour and uv.
    if (area < 0) {
        std::swap(p[1], p[2]);
        std::swap(src[1], src[2]);
        area = -area;
    }
    float minX = std::min({p[0].x, p[1].x, p[2].x}), maxX = std::max({p[0].x, p[1].x, p[2].x});
    float minY = std::min({p[0].y, p[1].y, p[2].y}), maxY = std::max({p[0].y, p[1].y, p[2].y});
    int x0 = std::max(0, static_cast<int>(std::floor(minX))),
        x1 = std::min(W - 1, static_cast<int>(std::ceil(maxX)));
    int y0 = std::max(0, static_cast<int>(std::floor(minY))),
        y1 = std::min(H - 1, static_cast<int>(std::ceil(maxY)));
    // A clip without width means no clipping. The clip's x1 and y1 are exclusive while the loops
    // include their ends, hence the -1.
    if (clip.w > 0) {
        PixelClip c = PixelClip::Of(clip, H);
        x0 = std::max(x0, c.x0), x1 = std::min(x1, c.x1 - 1);
        y0 = std::max(y0, c.y0), y1 = std::min(y1, c.y1 - 1);
    }
    // Entry k belongs to the edge opposite corner k, the same order as the weights below.
    bool own[3] = {OwnsEdge(p[1], p[2]), OwnsEdge(p[2], p[0]), OwnsEdge(p[0], p[1])};
    const Bitmap* img = texture && !texture->Pixels().Empty() ? &texture->Pixels() : nullptr;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            Vec2 q{x + 0.5f, y + 0.5f};
            float w[3] = {edge(p[1], p[2], q), edge(p[2], p[0], q), edge(p[0], p[1], q)};
            bool inside = true;
            for (int k = 0; k < 3; ++k) inside = inside && (w[k] > 0 || (w[k] == 0 && own[k]));
            if (!inside) continue;
            // The three weights add up to `area`, so these add up to 1: 2, 1, 1 of 4 gives 0.5,
            // 0.25, 0.25.
            float l0 = w[0] / area, l1 = w[1] / area, l2 = w[2] / area;
            auto mix = [&](auto get) {
                return get(*src[0]) * l0 + get(*src[1]) * l1 + get(*src[2]) * l2;
            };
            Rgba s{mix([](const Vertex& e) { return e.color.r; }),
                   mix([](const Vertex& e) { return e.color.g; }),
                   mix([](const Vertex& e) { return e.color.b; }),
                   mix([](const Vertex& e) { return e.color.a; })};
            if (img) {
                Rgba t = Sample(*img, mix([](const Vertex& e) { return e.uv.x; }),
                                mix([](const Vertex& e) { return e.uv.y; }));
                s = {s.r * t.r, s.g * t.g, s.b * t.b, s.a * t.a};
            }
            uint8_t* d = &frame_.rgba[(static_cast<size_t>(y) * W + x) * 4];
            float a = std::clamp(s.a, 0.0f, 1.0f);
            // Additive sums saturate at 255 and leave the stored alpha as it was.
            if (blend == BlendMode::Additive) {
                d[0] = ToByte(d[0] / 255.0f + s.r * a);
                d[1] = ToByte(d[1] / 255.0f + s.g * a);
                d[2] = ToByte(d[2] / 255.0f + s.b * a);
            } else {
                // Colours are not premultiplied: white at alpha 0.5 over black gives 128.
                d[0] = ToByte(s.r * a + d[0] / 255.0f * (1 - a));
                d[1] = ToByte(s.g * a + d[1] / 255.0f * (1 - a));
                d[2] = ToByte(s.b * a + d[2] / 255.0f * (1 - a));
                d[3] = ToByte(a + d[3] / 255.0f * (1 - a));
            }
        }
    }
}

}  // namespace engine
