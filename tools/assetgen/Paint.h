#pragma once
// Drawing helpers shared by every sprite generator: colours, rounded shapes, gradients, blurred
// shadows and text outlines on top of Cairo.
#include <cairo.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace assetgen {

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
    Rgba WithAlpha(double alpha) const { return {r, g, b, alpha}; }
};

constexpr Rgba Hex(uint32_t rgb, double alpha = 1.0) {
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}
// Linear blend, t = 0 gives a, t = 1 gives b.
Rgba Mix(const Rgba& a, const Rgba& b, double t);
inline Rgba Lighter(const Rgba& c, double t) {
    return Mix(c, Hex(0xFFFFFF, c.a), t);
}
inline Rgba Darker(const Rgba& c, double t) {
    return Mix(c, Hex(0x000000, c.a), t);
}

void SetColor(cairo_t* cr, const Rgba& c);

// Owning handles, so a failed step never leaks a surface.
struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
struct ContextDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

Surface NewSurface(int width, int height);

// Appends a path; callers fill or stroke it.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void Circle(cairo_t* cr, double cx, double cy, double r);
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
// A regular star with `points` tips, first tip straight up.
void Star(cairo_t* cr, double cx, double cy, double outer, double inner, int points);

// Fills the current path with a vertical gradient from `top` (at y0) to `bottom` (at y1).
void FillVertical(cairo_t* cr, double y0, double y1, const Rgba& top, const Rgba& bottom);
// Fills the current path with a radial gradient from `inner` at (cx, cy) to `outer` at radius r.
void FillRadial(cairo_t* cr, double cx, double cy, double r, const Rgba& inner, const Rgba& outer);

// Gaussian-like blur (three box passes) of an ARGB32 surface in place; `radius` is about two
// standard deviations, like the blur of a design tool.
void Blur(cairo_surface_t* surface, double radius);

using PathFn = std::function<void(cairo_t*)>;
// Paints a blurred silhouette of the shape, offset by (dx, dy) device pixels, onto the target.
// The shape is drawn with the target's current transform on a scratch surface of its size.
void DropShadow(cairo_t* cr, const PathFn& shape, double dx, double dy, double blur,
                const Rgba& color);
// Darkens the inside of the shape along its edges, as if the shape were pressed in, the shade
// falling from the edge offset by (dx, dy).
void InnerShadow(cairo_t* cr, const PathFn& shape, double dx, double dy, double blur,
                 const Rgba& color);
// A soft light around the shape, drawn behind whatever comes next.
inline void Glow(cairo_t* cr, const PathFn& shape, double blur, const Rgba& color) {
    DropShadow(cr, shape, 0, 0, blur, color);
}

// Runs `draw` on a transparent layer the size of the target, casts the layer's shadow (offset
// dy, blurred) and then puts the layer on top: shadows for strokes and text alike.
void WithShadow(cairo_t* cr, const std::function<void(cairo_t*)>& draw, double dy, double blur,
                const Rgba& color);

// Text in DejaVu Sans (bold or book) as a path, its ink box centred on (cx, cy).
void CenteredTextPath(cairo_t* cr, const std::string& text, double size, double cx, double cy,
                      bool bold = true);

// Rotates the following drawing by `radians` about (cx, cy); restores on destruction.
class Rotated {
  public:
    Rotated(cairo_t* cr, double cx, double cy, double radians);
    ~Rotated() { cairo_restore(cr_); }
    Rotated(const Rotated&) = delete;
    Rotated& operator=(const Rotated&) = delete;

  private:
    cairo_t* cr_;
};

}  // namespace assetgen
