/*
 * Draws a sprite, or a plain colour without one, over the node's rectangle as a whole quad, nine
 * slices or a partial fill. EmitUI works out the rectangle and uv area once in a Frame, and the
 * helpers cut both by the same fractions, so a partial fill uncovers the picture rather than
 * squeezing it.
 */
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Maps points of the unit square to the image's rectangle and to the sprite's uv rectangle.
struct Frame {
    Rect pos;
    Rect uv;  // x, y: uv of the bottom-left corner; w, h: signed extents (v runs downwards)
    const Affine* m;
    Color color;
    Vertex At(float s, float t) const {
        Vec3 p = m->Apply(Vec3{pos.x + s * pos.w, pos.y + t * pos.h, 0});
        return {{p.x, p.y}, {uv.x + s * uv.w, uv.y + t * uv.h}, color};
    }
};

void EmitQuad(DrawList& out, const Texture* tex, const Frame& f, float s0, float t0, float s1,
              float t1) {
    if (s1 <= s0 || t1 <= t0) return;
    Vertex q[4] = {f.At(s0, t0), f.At(s1, t0), f.At(s1, t1), f.At(s0, t1)};
    out.AddQuad(tex, q, BlendMode::Alpha);
}

// A point of the unit square's border seen from its centre at `deg` degrees (0 = right, ccw).
Vec2 SquarePoint(float deg) {
    float r = deg * kDeg2Rad, c = std::cos(r), s = std::sin(r);
    // Stretches the direction until its larger component is 0.5, which puts the point on the
    // border. At 45 degrees both are about 0.707, so k is about 0.707 and the point is the corner
    // (1, 1).
    float k = 0.5f / std::max(std::abs(c), std::abs(s));
    return {0.5f + c * k, 0.5f + s * k};
}

void EmitRadial(DrawList& out, const Texture* tex, const Frame& f, float amount, int origin,
                bool clockwise) {
    static constexpr float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    // The double remainder brings a negative origin into range too: -1 becomes 3.
    float start = kStart[((origin % 4) + 4) % 4], dir = clockwise ? -1.0f : 1.0f;
    float sweep = 360 * amount;
    // A fan from the centre over the rim: the start, the square's corners passed (45 degrees
    // apart from the axis-aligned start, then every 90), the end.
    Vertex fan[7];
    // Seven is the most needed: the centre, the start, four corners and the end. This holds for
    // amounts below 1; EmitUI draws a full image as a quad instead.
    int n = 0;
    fan[n++] = f.At(0.5f, 0.5f);
    auto rim = [&](float deg) {
        Vec2 p = SquarePoint(start + dir * deg);
        fan[n++] = f.At(p.x, p.y);
    };
    rim(0);
    // A half fill sweeps 180 degrees and passes the corners at 45 and 135, which makes five points
    // and three triangles. The strict test leaves a corner that coincides with the end to the
    // final call.
    for (float d = 45; d < sweep; d += 90) rim(d);
    rim(sweep);
    int idx[15];
    for (int i = 0; i + 2 < n; ++i) idx[i * 3] = 0, idx[i * 3 + 1] = i + 1, idx[i * 3 + 2] = i + 2;
    out.Add(tex, std::span<const Vertex>(fan, n), std::span<const int>(idx, (n - 2) * 3));
}

// Nine slices: the borders keep their size (shrunk together when the rectangle is too small),
// the middle stretches.
void EmitSliced(DrawList& out, const Texture* tex, const Frame& f, const Sprite& sprite) {
    const Vec4Border& b = sprite.border;
    // Converts border pixels to canvas units: a border of 20 stays 20 at 100 pixels per unit and
    // becomes 10 at 200.
    float unit = sprite.pixelsPerUnit > 0 ? 100 / sprite.pixelsPerUnit : 1;
    float l = b.left * unit, r = b.right * unit, bo = b.bottom * unit, t = b.top * unit;
    // Borders of 30 and 30 in a width of 40 are scaled by 2/3 to 20 each, which leaves no middle.
    // The test for a positive sum avoids dividing by zero.
    float kx = l + r > f.pos.w && l + r > 0 ? f.pos.w / (l + r) : 1;
    float ky = bo + t > f.pos.h && bo + t > 0 ? f.pos.h / (bo + t) : 1;
    float px[4] = {0, l * kx, f.pos.w - r * kx, f.pos.w};
    float py[4] = {0, bo * ky, f.pos.h - t * ky, f.pos.h};
    float sw = sprite.rect.w > 0 ? sprite.rect.w : 1, sh = sprite.rect.h > 0 ? sprite.rect.h : 1;
    // The uv cuts ignore that shrinking, so a shrunken border still shows its whole part of the
    // sprite.
    float su[4] = {0, b.left / sw, 1 - b.right / sw, 1};
    float sv[4] = {0, b.bottom / sh, 1 - b.top / sh, 1};
    auto at = [&](int i, int j) {
        Vec3 p = f.m->Apply(Vec3{f.pos.x + px[i], f.pos.y + py[j], 0});
        return Vertex{{p.x, p.y}, {f.uv.x + su[i] * f.uv.w, f.uv.y + sv[j] * f.uv.h}, f.color};
    };
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Skips empty slices, such as those of a missing border or a squeezed-out middle.
            if (px[i + 1] <= px[i] || py[j + 1] <= py[j]) continue;
            Vertex q[4] = {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)};
            out.AddQuad(tex, q, BlendMode::Alpha);
        }
}

}  // namespace

void Image::EmitUI(DrawList& out, float alpha) const {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    Rect r = rt->LocalRect();
    const Texture* tex = sprite && sprite->texture ? sprite->texture.get() : nullptr;
    Frame f{
        r, {0, 1, 1, -1}, &GetNode().LocalToWorld(), {color.r, color.g, color.b, color.a * alpha}};
    if (tex) {
        const Rect& sr = sprite->rect;
        float tw = static_cast<float>(tex->Width()), th = static_cast<float>(tex->Height());
        // The bottom edge takes the larger v. A sprite at y 0 with height 32 in a texture 64 high
        // starts at v 0.5 and runs by -0.5 to 0 at the top.
        f.uv = {sr.x / tw, (sr.y + sr.h) / th, sr.w / tw, -sr.h / th};
        if (preserveAspect && type != Type::Sliced && sr.h > 0 && r.h > 0) {
            float want = sr.w / sr.h;
            Vec2 pv = rt->Pivot();
            // The spare room is shared out by the pivot: a square sprite in a 200 by 100 rectangle
            // becomes 100 wide and, with pivot 0.5, moves right by 50.
            if (r.w / r.h > want) {
                float w = r.h * want;
                f.pos.x += (r.w - w) * pv.x, f.pos.w = w;
            } else {
                float h = r.w / want;
                f.pos.y += (r.h - h) * pv.y, f.pos.h = h;
            }
        }
    }
    // Without a texture there are no borders to keep, so a sliced image falls through to the plain
    // quad.
    if (type == Type::Sliced && tex) {
        EmitSliced(out, tex, f, *sprite);
        return;
    }
    if (type != Type::Filled) {
        EmitQuad(out, tex, f, 0, 0, 1, 1);
        return;
    }
    float a = Clamp01(fillAmount);
    if (a <= 0) return;
    switch (fillMethod) {
        case FillMethod::Horizontal:
            // Origin 1 fills from the far side: an amount of 0.25 draws s from 0.75 to 1. Any
            // other value fills from the left, and the vertical case works likewise from the
            // bottom.
            if (fillOrigin == 1)
                EmitQuad(out, tex, f, 1 - a, 0, 1, 1);
            else
                EmitQuad(out, tex, f, 0, 0, a, 1);
            break;
        case FillMethod::Vertical:
            if (fillOrigin == 1)
                EmitQuad(out, tex, f, 0, 1 - a, 1, 1);
            else
                EmitQuad(out, tex, f, 0, 0, 1, a);
            break;
        case FillMethod::Radial360:
            if (a >= 1)
                EmitQuad(out, tex, f, 0, 0, 1, 1);
            else
                EmitRadial(out, tex, f, a, fillOrigin, fillClockwise);
            break;
    }
}

}  // namespace engine
