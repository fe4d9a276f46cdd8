/*
 * Wraps cairo in small path builders, gradient fills and blur-based effects. The builders append
 * to the context's current path, and the fills paint that path and clear it. The shadow effects
 * draw opaque colour onto a temporary ARGB32 surface, blur its bytes in place and composite it
 * back with the colour's alpha. Their offsets and blur sizes are device pixels, so the target's
 * scale does not change them. DropShadow and InnerShadow run the shape callback several times and
 * discard any path pending on the target, so callers must trace the shape again before filling it.
 */
#include "Paint.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace assetgen {

// Alpha is mixed like the colours. A t of 0 gives a and 1 gives b; t is not clamped, so values
// outside that range extrapolate.
Rgba Mix(const Rgba& a, const Rgba& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

void SetColor(cairo_t* cr, const Rgba& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

// The new surface starts fully transparent. BoxLine depends on this format's four bytes per pixel
// and premultiplied colour.
Surface NewSurface(int width, int height) {
    return Surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Limits the radius to half the shorter side so opposite corners cannot overlap: a 130 by 122
    // face asked for radius 65 gets 61.
    r = std::min({r, w / 2, h / 2});
    // Without a new sub-path, the first arc would be joined by a line to whatever point the path
    // had reached.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void Circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_close_path(cr);
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    Circle(cr, 0, 0, 1);
    // The path keeps its transformed points after the restore, so a later stroke has an even width
    // instead of one stretched by rx and ry.
    cairo_restore(cr);
}

void Star(cairo_t* cr, double cx, double cy, double outer, double inner, int points) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Starts at the top, since y grows downward. Four points make eight vertices 45 degrees
        // apart, alternating between the outer and inner radius.
        double a = -M_PI / 2 + i * M_PI / points;
        double r = i % 2 == 0 ? outer : inner;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void FillVertical(cairo_t* cr, double y0, double y1, const Rgba& top, const Rgba& bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this releases only the local one.
    cairo_pattern_destroy(p);
}

void FillRadial(cairo_t* cr, double cx, double cy, double r, const Rgba& inner, const Rgba& outer) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

namespace {

// One box pass over `count` pixels spaced `step` apart; premultiplied channels blur alike.
void BoxLine(uint8_t* data, int count, int step, int half, std::vector<uint8_t>& scratch) {
    // Results go to scratch first because the sliding window still needs the original values of
    // pixels already passed.
    scratch.assign(static_cast<size_t>(count) * 4, 0);
    int window = 2 * half + 1;
    for (int c = 0; c < 4; ++c) {
        int sum = 0;
        // Primes the sum with the pixels ahead of the first one; each step then adds one and drops
        // one. Positions past the ends count as transparent, as the divisor stays the full window.
        // With half 1 and the values 255, 0, 0 the sums are 255, 255, 0 and the results 85, 85, 0.
        for (int i = 0; i < std::min(half, count); ++i) sum += data[i * step + c];
        for (int i = 0; i < count; ++i) {
            int in = i + half, out = i - half - 1;
            if (in < count) sum += data[in * step + c];
            if (out >= 0) sum -= data[out * step + c];
            scratch[i * 4 + c] = static_cast<uint8_t>((sum + window / 2) / window);
        }
    }
    for (int i = 0; i < count; ++i)
        for (int c = 0; c < 4; ++c) data[i * step + c] = scratch[i * 4 + c];
}

}  // namespace

void Blur(cairo_surface_t* surface, double radius) {
    // Three box passes approximate a Gaussian and spread colour by three times half: radius 12
    // gives half 6 and a reach of 18 pixels, the 1.5 times blur by which the shadows grow their
    // layers. Even radius 0 blurs slightly, as half is at least 1.
    int half = std::max(1, static_cast<int>(std::lround(radius / 2)));
    cairo_surface_flush(surface);
    uint8_t* data = cairo_image_surface_get_data(surface);
    int w = cairo_image_surface_get_width(surface);
    int h = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    std::vector<uint8_t> scratch;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) BoxLine(data + y * stride, w, 4, half, scratch);
        for (int x = 0; x < w; ++x) BoxLine(data + x * 4, h, stride, half, scratch);
    }
    // Direct writes bypass cairo, so it must be told that the pixels changed, just as the flush
    // had to come before reading them.
    cairo_surface_mark_dirty(surface);
}

namespace {

// A transparent scratch surface covering the shape's device-space box grown by `grow` pixels
// (and by the offset), with a device offset so drawing on it uses the target's coordinates.
Surface ScratchFor(cairo_t* cr, const PathFn& shape, double grow, double dx, double dy) {
    cairo_save(cr);
    cairo_new_path(cr);
    // Runs on the real target only to measure, so the callback must build a path and paint
    // nothing. cairo_save does not cover the path, hence the explicit clearing before and after.
    shape(cr);
    double x0, y0, x1, y1;
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    cairo_new_path(cr);
    // All four corners are transformed because under rotation any of them can become an extreme.
    double xs[] = {x0, x1, x0, x1}, ys[] = {y0, y0, y1, y1};
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    for (int i = 0; i < 4; ++i) {
        cairo_user_to_device(cr, &xs[i], &ys[i]);
        left = std::min(left, xs[i]);
        right = std::max(right, xs[i]);
        top = std::min(top, ys[i]);
        bottom = std::max(bottom, ys[i]);
    }
    cairo_restore(cr);
    int l = static_cast<int>(std::floor(left - grow - std::max(0.0, -dx)));
    int t = static_cast<int>(std::floor(top - grow - std::max(0.0, -dy)));
    int r = static_cast<int>(std::ceil(right + grow + std::max(0.0, dx)));
    int b = static_cast<int>(std::ceil(bottom + grow + std::max(0.0, dy)));
    Surface s = NewSurface(std::max(1, r - l), std::max(1, b - t));
    // Device point (l, t) lands on the layer's first pixel. The offset also applies when the layer
    // is a source, so painting it at (0, 0) puts it back in place.
    cairo_surface_set_device_offset(s.get(), -l, -t);
    return s;
}

// Gives a scratch context the target's transform, shifted by (dx, dy) device pixels.
void CopyTransform(cairo_t* from, cairo_t* to, double dx, double dy) {
    cairo_matrix_t m;
    cairo_get_matrix(from, &m);
    // Translating before applying the matrix keeps the shift in device pixels. In the other order,
    // a scale of 0.5 would turn a shift of 12 into 6.
    cairo_translate(to, dx, dy);
    cairo_transform(to, &m);
}

void PaintInDeviceSpace(cairo_t* cr, cairo_surface_t* layer, double alpha) {
    cairo_save(cr);
    // The layer is already in device pixels, so the target's transform must not apply twice. The
    // clip survives this reset, which InnerShadow needs.
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, layer, 0, 0);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

}  // namespace

void DropShadow(cairo_t* cr, const PathFn& shape, double dx, double dy, double blur,
                const Rgba& color) {
    Surface layer = ScratchFor(cr, shape, blur * 1.5, dx, dy);
    {
        Context lc(cairo_create(layer.get()));
        CopyTransform(cr, lc.get(), dx, dy);
        // Even-odd, so a shape of two nested outlines casts a ring.
        cairo_set_fill_rule(lc.get(), CAIRO_FILL_RULE_EVEN_ODD);
        shape(lc.get());
        SetColor(lc.get(), color.WithAlpha(1));
        cairo_fill(lc.get());
    }
    Blur(layer.get(), blur);
    PaintInDeviceSpace(cr, layer.get(), color.a);
}

void InnerShadow(cairo_t* cr, const PathFn& shape, double dx, double dy, double blur,
                 const Rgba& color) {
    Surface layer = ScratchFor(cr, shape, blur * 1.5, dx, dy);
    {
        // Everything outside the shifted shape, blurred, then kept only inside the shape.
        Context lc(cairo_create(layer.get()));
        cairo_t* l = lc.get();
        cairo_set_fill_rule(l, CAIRO_FILL_RULE_EVEN_ODD);
        double ox, oy;
        cairo_surface_get_device_offset(layer.get(), &ox, &oy);
        // The negated offset is the layer's top-left corner in device pixels, so this covers the
        // whole layer and must precede CopyTransform. The shape then cuts a hole by the even-odd
        // rule, so its callback must append to the path and not clear it.
        cairo_rectangle(l, -ox, -oy, cairo_image_surface_get_width(layer.get()),
                        cairo_image_surface_get_height(layer.get()));
        CopyTransform(cr, l, dx, dy);
        shape(l);
        SetColor(l, color.WithAlpha(1));
        cairo_fill(l);
    }
    Blur(layer.get(), blur);
    cairo_save(cr);
    cairo_new_path(cr);
    shape(cr);
    cairo_clip(cr);
    PaintInDeviceSpace(cr, layer.get(), color.a);
    cairo_restore(cr);
}

void WithShadow(cairo_t* cr, const std::function<void(cairo_t*)>& draw, double dy, double blur,
                const Rgba& color) {
    cairo_surface_t* target = cairo_get_target(cr);
    int w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
    // Layers match the whole target because draw may paint anything and has no single outline to
    // measure. Running it once on its own layer lets all its strokes and fills cast one joint
    // shadow.
    Surface layer = NewSurface(w, h);
    {
        Context lc(cairo_create(layer.get()));
        CopyTransform(cr, lc.get(), 0, 0);
        draw(lc.get());
    }
    Surface shadow = NewSurface(w, h);
    {
        Context sc(cairo_create(shadow.get()));
        SetColor(sc.get(), color.WithAlpha(1));
        // Uses only the drawing's alpha, so the shadow is a single-colour silhouette moved by dy,
        // whatever colours were drawn.
        cairo_mask_surface(sc.get(), layer.get(), 0, dy);
    }
    Blur(shadow.get(), blur);
    PaintInDeviceSpace(cr, shadow.get(), color.a);
    PaintInDeviceSpace(cr, layer.get(), 1);
}

void CenteredTextPath(cairo_t* cr, const std::string& text, double size, double cx, double cy,
                      bool bold) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    // Centres the visible ink, not the advance width. With width 60, bearing 4 and cx 50 the
    // origin is 16, so the ink spans 20 to 80. Texts of different heights therefore get different
    // baselines.
    cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
    cairo_text_path(cr, text.c_str());
}

Rotated::Rotated(cairo_t* cr, double cx, double cy, double radians) : cr_(cr) {
    cairo_save(cr);
    // Cairo applies the last transform first: points move to the origin, turn, then move back,
    // leaving (cx, cy) fixed.
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, radians);
    cairo_translate(cr, -cx, -cy);
}

}  // namespace assetgen
