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

// Fills `area` with colour `c` but for `openings`.
void EmitLayer(DrawList& out, const Affine& m, const Rect& area,
               const std::vector<CutoutImage::Opening>& openings, Color c) {
    // The band [y0, y1] between x = l0 and r0 at its bottom and l1 and r1 at its top.
    auto quad = [&](float y0, float l0, float r0, float y1, float l1, float r1) {
        Vertex q[4];
        const Vec2 p[4] = {{l0, y0}, {std::max(l0, r0), y0}, {std::max(l1, r1), y1}, {l1, y1}};
        for (int i = 0; i < 4; ++i) {
            const Vec3 w = m.Apply(Vec3{p[i].x, p[i].y, 0});
            q[i] = {{w.x, w.y}, {0, 0}, c};
        }
        out.AddQuad(nullptr, q);
    };

    const float bottom = area.y, top = area.y + area.h;
    // Bands between the heights where any opening's outline bends; in each band the dimming
    // fills what lies between the openings.
    std::vector<float> levels = {bottom, top};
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
    for (float& l : levels) l = std::clamp(l, bottom, top);
    std::sort(levels.begin(), levels.end());
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());

    // An opening's span at a band's bottom, middle and top; between two heights its outline
    // runs as a straight chord.
    struct Crossing {
        Span bottom, mid, top;
    };
    std::vector<Crossing> crossings;
    const float right = area.x + area.w;
    for (size_t i = 0; i + 1 < levels.size(); ++i) {
        const float y0 = levels[i], y1 = levels[i + 1], mid = (y0 + y1) / 2;
        crossings.clear();
        for (const CutoutImage::Opening& o : openings)
            if (mid > o.rect.y && mid < o.rect.y + o.rect.h)
                crossings.push_back({SpanAt(o, y0), SpanAt(o, mid), SpanAt(o, y1)});
        std::sort(crossings.begin(), crossings.end(),
                  [](const Crossing& a, const Crossing& b) { return a.mid.x0 < b.mid.x0; });
        // The dimming's left edge in this band, at its bottom, middle and top.
        float x0 = area.x, xm = area.x, x1 = area.x;
        for (const Crossing& s : crossings) {
            if (s.mid.x0 > xm && xm < right)
                quad(y0, x0, std::min(s.bottom.x0, right), y1, x1, std::min(s.top.x0, right));
            x0 = std::max(x0, s.bottom.x1);
            xm = std::max(xm, s.mid.x1);
            x1 = std::max(x1, s.top.x1);
        }
        if (xm < right) quad(y0, x0, right, y1, x1, right);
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
        EmitLayer(out, m, area, openings, c);
        return;
    }
    // Layers stacked where their windows do not reach add up to the full colour; each one's
    // windows sit a step further out, so the dimming thickens across the edge.
    const float total = c.a;
    c.a = 1 - std::pow(1 - total, 1.0f / kFeatherLayers);
    std::vector<Opening> grown(openings.size());
    for (int k = 0; k < kFeatherLayers; ++k) {
        const float by = feather * ((static_cast<float>(k) + 0.5f) / kFeatherLayers - 0.5f);
        for (size_t i = 0; i < openings.size(); ++i) grown[i] = Grown(openings[i], by);
        EmitLayer(out, m, area, grown, c);
    }
}

}  // namespace engine
