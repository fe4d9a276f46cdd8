#include "engine/ui/CutoutImage.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Steps of a quarter circle: about one for every two canvas units of radius, so that a corner
// reads as round at any size.
int CornerSteps(float radius) {
    return std::clamp(static_cast<int>(radius / 2), 4, 64);
}

struct Span {
    float x0, x1;
};

// The part of `o` that crosses height y (which lies between its bottom and top).
Span SpanAt(const CutoutImage::Opening& o, float y) {
    const float r = o.radius;
    const float below = o.rect.y + r - y, above = y - (o.rect.y + o.rect.h - r);
    const float d = std::max({below, above, 0.0f});
    const float inset = r - std::sqrt(std::max(r * r - d * d, 0.0f));
    return {o.rect.x + inset, o.rect.x + o.rect.w - inset};
}

// The soft edge is drawn as this many hard-edged layers whose windows grow across the edge.
constexpr int kFeatherLayers = 8;

// `o` grown by `by` on every side (shrunk when negative), its corners following.
CutoutImage::Opening Grown(const CutoutImage::Opening& o, float by) {
    const Rect r{o.rect.x - by, o.rect.y - by, o.rect.w + 2 * by, o.rect.h + 2 * by};
    if (r.w <= 0 || r.h <= 0) return {{o.rect.Center().x, o.rect.Center().y, 0, 0}, 0};
    return {r, std::clamp(o.radius + by, 0.0f, std::min(r.w, r.h) / 2)};
}

using OpeningList = std::vector<CutoutImage::Opening>;

// The heights at which any of `openings` bends, within [bottom, top]; between two of them every
// outline runs as a straight chord.
void AddLevels(std::vector<float>& levels, const OpeningList& openings) {
    for (const CutoutImage::Opening& o : openings) {
        if (o.rect.w <= 0 || o.rect.h <= 0) continue;
        levels.push_back(o.rect.y);
        levels.push_back(o.rect.y + o.rect.h);
        const int steps = CornerSteps(o.radius);
        for (int k = 1; k < steps && o.radius > 0; ++k) {
            const float rise =
                o.radius *
                (1 - std::cos(static_cast<float>(k) * kPi / 2 / static_cast<float>(steps)));
            levels.push_back(o.rect.y + rise);
            levels.push_back(o.rect.y + o.rect.h - rise);
        }
    }
}

// A stretch of a band, its ends at the band's bottom, middle and top.
struct Stretch {
    float l[3], r[3];
};

// The union of `openings` across the band at heights y[0..2], as stretches ordered by their
// middles, merged where they meet there.
std::vector<Stretch> Union(const OpeningList& openings, const float (&y)[3]) {
    std::vector<Stretch> parts;
    for (const CutoutImage::Opening& o : openings) {
        if (!(y[1] > o.rect.y && y[1] < o.rect.y + o.rect.h)) continue;
        Stretch s;
        for (int i = 0; i < 3; ++i) {
            const Span at = SpanAt(o, y[i]);
            s.l[i] = at.x0, s.r[i] = at.x1;
        }
        parts.push_back(s);
    }
    std::sort(parts.begin(), parts.end(),
              [](const Stretch& a, const Stretch& b) { return a.l[1] < b.l[1]; });
    std::vector<Stretch> merged;
    for (const Stretch& s : parts) {
        if (!merged.empty() && s.l[1] <= merged.back().r[1]) {
            for (int i = 0; i < 3; ++i) merged.back().r[i] = std::max(merged.back().r[i], s.r[i]);
        } else {
            merged.push_back(s);
        }
    }
    return merged;
}

// Fills with colour `c` what lies inside `within` (all of `area` when null) but outside
// `holes`, clipped to `area`.
void EmitLayer(DrawList& out, const Affine& m, const Rect& area, const OpeningList& holes,
               const OpeningList* within, Color c) {
    // The band between heights y0 and y1 from `from` to `to`.
    auto quad = [&](float y0, float y1, const float(&from)[3], const float(&to)[3]) {
        Vertex q[4];
        const Vec2 p[4] = {{from[0], y0},
                           {std::max(from[0], to[0]), y0},
                           {std::max(from[2], to[2]), y1},
                           {from[2], y1}};
        for (int i = 0; i < 4; ++i) {
            const Vec3 w = m.Apply(Vec3{p[i].x, p[i].y, 0});
            q[i] = {{w.x, w.y}, {0, 0}, c};
        }
        out.AddQuad(nullptr, q);
    };

    const float bottom = area.y, top = area.y + area.h, left = area.x, right = area.x + area.w;
    std::vector<float> levels = {bottom, top};
    AddLevels(levels, holes);
    if (within) AddLevels(levels, *within);
    for (float& l : levels) l = std::clamp(l, bottom, top);
    std::sort(levels.begin(), levels.end());
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());

    for (size_t i = 0; i + 1 < levels.size(); ++i) {
        const float y[3] = {levels[i], (levels[i] + levels[i + 1]) / 2, levels[i + 1]};
        const std::vector<Stretch> cut = Union(holes, y);
        std::vector<Stretch> fill =
            within ? Union(*within, y)
                   : std::vector<Stretch>{{{left, left, left}, {right, right, right}}};
        for (Stretch& f : fill) {
            for (int k = 0; k < 3; ++k) {
                f.l[k] = std::clamp(f.l[k], left, right);
                f.r[k] = std::clamp(f.r[k], left, right);
            }
            // From the stretch's left end, past each hole that reaches into it.
            float from[3] = {f.l[0], f.l[1], f.l[2]};
            for (const Stretch& h : cut) {
                if (h.r[1] <= from[1]) continue;
                if (h.l[1] >= f.r[1]) break;
                if (h.l[1] > from[1]) quad(y[0], y[2], from, h.l);
                for (int k = 0; k < 3; ++k) from[k] = std::max(from[k], h.r[k]);
            }
            if (from[1] < f.r[1]) quad(y[0], y[2], from, f.r);
        }
    }
}

}  // namespace

std::vector<CutoutImage::Opening> CutoutImage::Openings() const {
    std::vector<Opening> openings;
    const Node& self = GetNode();
    for (const Window& w : windows) {
        const RectTransform* rt = w.rect.Get();
        if (!rt || !rt->GetNode().ActiveInHierarchy()) continue;
        Vec3 corners[4];
        rt->WorldCorners(corners);
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (const Vec3& c : corners) {
            const Vec3 l = self.InverseTransformPoint(c);
            x0 = std::min(x0, l.x), x1 = std::max(x1, l.x);
            y0 = std::min(y0, l.y), y1 = std::max(y1, l.y);
        }
        const Vec2 own = rt->Size();
        if (own.x <= 0 || own.y <= 0 || x1 <= x0 || y1 <= y0) continue;
        const float scale = std::min((x1 - x0) / own.x, (y1 - y0) / own.y);
        if (bounds.w > 0) {
            x0 = std::max(x0, bounds.x), x1 = std::min(x1, bounds.x + bounds.w);
            y0 = std::max(y0, bounds.y), y1 = std::min(y1, bounds.y + bounds.h);
            if (x1 <= x0 || y1 <= y0) continue;
        }
        const float radius = std::clamp(w.radius * scale, 0.0f, std::min(x1 - x0, y1 - y0) / 2);
        openings.push_back({{x0, y0, x1 - x0, y1 - y0}, radius});
    }
    return openings;
}

bool CutoutImage::InOpening(Vec2 p) const {
    for (const Opening& o : Openings()) {
        if (!o.rect.Contains(p)) continue;
        const Span s = SpanAt(o, p.y);
        if (p.x >= s.x0 && p.x <= s.x1) return true;
    }
    return false;
}

bool CutoutImage::RaycastHits(Vec3 worldPoint) const {
    const Vec3 l = GetNode().InverseTransformPoint(worldPoint);
    return !InOpening({l.x, l.y});
}

void CutoutImage::EmitUI(DrawList& out, float alpha) const {
    const auto* rt = GetNode().GetComponent<RectTransform>();
    if (!rt) return;
    const Rect area = rt->LocalRect();
    Color c = color;
    c.a *= alpha;
    if (c.a <= 0 || area.w <= 0 || area.h <= 0) return;
    const Affine& m = GetNode().LocalToWorld();
    const std::vector<Opening> openings = Openings();
    if (feather <= 0) {
        EmitLayer(out, m, area, openings, nullptr, c);
        return;
    }
    // Beyond the soft edge the full colour, once; across it, layers whose windows sit a step
    // further out each, drawn only up to the edge's outer side, so that where they stack they add
    // up to the full colour.
    auto grownBy = [&](float by) {
        std::vector<Opening> grown;
        for (const Opening& o : openings) grown.push_back(Grown(o, by));
        return grown;
    };
    const std::vector<Opening> outer = grownBy(feather / 2);
    EmitLayer(out, m, area, outer, nullptr, c);
    c.a = 1 - std::pow(1 - c.a, 1.0f / kFeatherLayers);
    for (int k = 0; k < kFeatherLayers; ++k) {
        const float by = feather * ((static_cast<float>(k) + 0.5f) / kFeatherLayers - 0.5f);
        EmitLayer(out, m, area, grownBy(by), &outer, c);
    }
}

}  // namespace engine
