/*
 * Paints the scenery, plants, buildings and small objects that pictures are composed from, using
 * Cairo paths and gradients. The landscape functions draw onto the given context between 0 and W,
 * while those taking integer w and h fill a box at the origin and so suit actor callbacks.
 * Variation mostly comes from the caller's Rng, so adding a draw or reordering calls changes what
 * follows; Range and Mosaic work from a seed instead. Mosaic sets pixels directly, and
 * DriftingClouds and Glints add actors with their tracks to a Picture.
 */
#include "PictureArt.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace assetgen::art {

namespace {

void Source(cairo_t* cr, const Rgba& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

// Ridge profile in 0..1 along x: sharp peaks from folded noise on a broad swell.
double Ridge(double x, double roughness, uint32_t seed) {
    // The fold turns noise 0.5 into 1 and both extremes into 0, so a crease forms wherever the
    // noise crosses the middle. Noise 0.4 folds to 0.8; squared and weighted that is 0.608, and a
    // swell of 0.5 lifts the sum to 0.683.
    double sharp = 1 - std::abs(2 * Fbm(x * roughness, 0.5, seed, 5) - 1);
    double swell = Fbm(x * roughness * 0.35, 3.5, seed + 7u, 2);
    return std::clamp(0.95 * sharp * sharp + 0.55 * swell - 0.2, 0.0, 1.0);
}

// Solid out to 72 % of the radius, then fading to nothing at the rim. The context holds its own
// reference to the pattern, so the local one can be dropped after the fill.
void SoftCircle(cairo_t* cr, double cx, double cy, double r, const Rgba& c) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, c.a);
    cairo_pattern_add_color_stop_rgba(p, 0.72, c.r, c.g, c.b, c.a);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    Circle(cr, cx, cy, r);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

}  // namespace

// Stops are fractions of the way from y0 to y1: between 0 and 400, a stop at 0.25 lies at y = 100.
// The rectangle joins whatever path is current, so call this with an empty one.
void Band(cairo_t* cr, double y0, double y1, const std::vector<Stop>& stops) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    for (const Stop& s : stops)
        cairo_pattern_add_color_stop_rgba(p, s.at, s.color.r, s.color.g, s.color.b, s.color.a);
    cairo_rectangle(cr, 0, y0, W, y1 - y0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// The circle ends exactly where the gradient reaches alpha 0, so no rim shows.
void Light(cairo_t* cr, double cx, double cy, double r, const Rgba& color) {
    Circle(cr, cx, cy, r);
    FillRadial(cr, cx, cy, r, color, color.WithAlpha(0));
}

void Cloud(cairo_t* cr, double x, double y, double w, double h, Rng& rng, const Rgba& light,
           const Rgba& shade) {
    // Wider boxes get more puffs: 300 x 150 gives 3 + 3 = 6.
    int puffs = 3 + static_cast<int>(1.6 * w / h);
    // Puffs are drawn opaque into a group and the group faded as one, so overlaps leave no rings.
    cairo_push_group(cr);
    for (int pass = 0; pass < 2; ++pass) {
        // Each pass has its own generator, so the lit puffs do not sit exactly over the shaded
        // ones. The caller's stream advances by two draws however many puffs there are.
        Rng local(rng.Next());
        for (int i = 0; i < puffs; ++i) {
            double t = (i + 0.5) / puffs;
            double bump = std::sin(t * M_PI);
            // Sized so the tallest puff still fits the box: actors are cut to their surface.
            double r = h * (0.2 + 0.2 * bump) * local.Uniform(0.9, 1.1);
            double cx = x + w * (0.1 + 0.8 * t) + local.Uniform(-6, 6);
            // In the middle of the cloud, with the largest jitter, r is 0.44 h and the top of the
            // lit puff lies about 0.02 h inside the box. Larger factors here or for r would cut it
            // off.
            double cy = y + h - r * 1.08 - bump * h * 0.08;
            // The shade pass sits a little lower so the lit puffs leave a grey belly.
            if (pass == 0)
                SoftCircle(cr, cx, cy + h * 0.05, r, shade.WithAlpha(1));
            else
                SoftCircle(cr, cx, cy - h * 0.02, r * 0.92, light.WithAlpha(1));
        }
    }
    cairo_pop_group_to_source(cr);
    // Only the alpha of `light` sets the cloud's opacity; both colours were drawn opaque inside
    // the group.
    cairo_paint_with_alpha(cr, light.a);
}

void Wisps(cairo_t* cr, double y0, double y1, int count, Rng& rng, const Rgba& color) {
    for (int i = 0; i < count; ++i) {
        double x = rng.Uniform(-100, W + 100), y = rng.Uniform(y0, y1), r = rng.Uniform(80, 260);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        // Scaling after the translation flattens the light about its own centre: radius 100 at 0.1
        // becomes a streak 200 wide and 20 high.
        cairo_scale(cr, 1, rng.Uniform(0.06, 0.16));
        Light(cr, 0, 0, r, color.WithAlpha(rng.Uniform(0.08, 0.22)));
        cairo_restore(cr);
    }
}

void Stars(cairo_t* cr, double y0, double y1, int count, Rng& rng, const Rgba& color) {
    for (int i = 0; i < count; ++i) {
        double x = rng.Uniform(0, W), y = rng.Uniform(y0, y1);
        double r = rng.Chance(0.1) ? rng.Uniform(1.8, 2.8) : rng.Uniform(0.6, 1.6);
        Rgba c = Mix(color, rng.Chance(0.5) ? Hex(0xFFE3B0) : Hex(0xB9D4FF), rng.Uniform(0, 0.5));
        Circle(cr, x, y, r);
        Source(cr, c.WithAlpha(rng.Uniform(0.5, 1)));
        cairo_fill(cr);
        // Small stars end at 1.6 and large ones begin at 1.8, so only the large ones get a halo.
        if (r > 1.7) Light(cr, x, y, r * 5, c.WithAlpha(0.35));
    }
}

void Range(cairo_t* cr, double base, double height, double roughness, uint32_t seed,
           const Rgba& top, const Rgba& bottom, double snow) {
    constexpr double kStep = 4;
    // Ridge stays in 0..1, so the outline lies between base - height and base.
    auto ridge = [&](double x) { return base - height * Ridge(x / W, roughness, seed); };
    cairo_save(cr);
    cairo_move_to(cr, -kStep, H);
    // The outline begins and ends one step outside the picture, which keeps its vertical sides out
    // of sight.
    for (double x = -kStep; x <= W + kStep; x += kStep) cairo_line_to(cr, x, ridge(x));
    cairo_line_to(cr, W + kStep, H);
    cairo_close_path(cr);
    // The clip confines the gullies and snow to the mountain, and the preserved path is what the
    // gradient then fills. The final restore lifts the clip again.
    cairo_clip_preserve(cr);
    FillVertical(cr, base - height, base + height * 0.3, top, bottom);
    // Gullies run down from the ridge: lit on slopes facing the light (left), shaded on the
    // others, so the faces read as rock.
    Rng gullies(seed);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (double x = -20; x < W + 20; x += gullies.Uniform(5, 11)) {
        // Measured over 16 pixels with y pointing down, so a negative slope is ground rising to
        // the right. Ridge heights 500 and 484 give -1: a white gully, its strength of 0.25 capped
        // at 0.13.
        double slope = (ridge(x + 8) - ridge(x - 8)) / 16;
        double y = ridge(x), len = height * gullies.Uniform(0.2, 0.75);
        double k = std::clamp(std::abs(slope) * 0.25, 0.03, 0.13);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + (slope > 0 ? 1 : -1) * len * 0.25, y + len * 0.3,
                       x + (slope > 0 ? 1 : -1) * len * 0.1, y + len * 0.7, x, y + len);
        cairo_set_line_width(cr, gullies.Uniform(3, 10));
        cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + len);
        Rgba c = slope < 0 ? Hex(0xFFFFFF) : Hex(0x1A1030);
        cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, k);
        cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
        cairo_set_source(cr, g);
        cairo_stroke(cr);
        cairo_pattern_destroy(g);
    }
    // `snow` is the height of the snow line as a share of the range, and 1 or more leaves it bare.
    // With base 900, height 400 and snow 0.6 the line lies near y = 660, wavering by up to 15
    // pixels. The shape covers everything above the line, and the clip trims it to the peaks.
    if (snow < 1) {
        double line = base - height * snow;
        cairo_move_to(cr, 0, 0);
        for (double x = 0; x <= W; x += kStep)
            cairo_line_to(cr, x, line + 30 * (Fbm(x / 40, 9.5, seed + 3u, 3) - 0.5));
        cairo_line_to(cr, W, 0);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, base - height, 0, line + 20);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.95);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.9, 0.93, 1, 0.7);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    cairo_restore(cr);
}

void Hills(cairo_t* cr, double base, double height, double waves, uint32_t seed, const Rgba& top,
           const Rgba& bottom, Rng& rng) {
    constexpr double kStep = 6;
    // The sine adds at most 0.35 and the noise 0.15 either side of 0.5, so the edge stays between
    // base - height and base. Each unit of `waves` is half a sine period, and the seed shifts its
    // phase.
    auto edge = [&](double x) {
        double t = x / W;
        return base - height * (0.5 + 0.35 * std::sin(t * waves * M_PI + seed % 7) +
                                0.3 * (Fbm(t * 3, 1.5, seed, 3) - 0.5));
    };
    cairo_save(cr);
    cairo_move_to(cr, -kStep, H);
    for (double x = -kStep; x <= W + kStep; x += kStep) cairo_line_to(cr, x, edge(x));
    cairo_line_to(cr, W + kStep, H);
    cairo_close_path(cr);
    cairo_clip_preserve(cr);
    FillVertical(cr, base - height, base + height, top, bottom);
    // Rows of tufts, denser and bigger further down, give the grass a direction.
    for (int i = 0; i < 420; ++i) {
        double x = rng.Uniform(0, W), y = rng.Uniform(base - height, base + height);
        // Tufts that would stand on or above the hill's edge are dropped, so fewer than 420 are
        // drawn.
        if (y < edge(x) + 4) continue;
        // Size grows from 2 to 8 with depth; a tuft exactly at `base` gets 5.
        double s = 2 + 6 * (y - (base - height)) / (2 * height);
        cairo_move_to(cr, x - s, y);
        cairo_curve_to(cr, x - s * 0.3, y - s * 1.5, x + s * 0.3, y - s * 1.5, x + s, y);
        Source(cr, rng.Chance(0.5) ? Lighter(top, 0.25).WithAlpha(0.5)
                                   : Darker(top, 0.25).WithAlpha(0.5));
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void Water(cairo_t* cr, double y0, double y1, const Rgba& far, const Rgba& near, const Rgba& wave,
           Rng& rng) {
    // The gradient fill covers the area first; patches and waves go on top. y1 must be greater
    // than y0, since the distance below y0 is divided by their difference.
    cairo_rectangle(cr, 0, y0, W, y1 - y0);
    FillVertical(cr, y0, y1, far, near);
    // Wind patches, flattened by distance, so one stretch of water differs from the next.
    cairo_save(cr);
    // The patches can reach far beyond the water, so the clip keeps them from spilling over the
    // shore or the sky. It is lifted before the waves are drawn.
    cairo_rectangle(cr, 0, y0, W, y1 - y0);
    cairo_clip(cr);
    for (int i = 0; i < 70; ++i) {
        // t runs from 0 at the far edge to 1 at the near one. Patches grow and flatten less as it
        // rises, which gives the depth.
        double y = rng.Uniform(y0, y1), t = (y - y0) / (y1 - y0);
        cairo_save(cr);
        cairo_translate(cr, rng.Uniform(-100, W + 100), y);
        cairo_scale(cr, 1, 0.12 + 0.2 * t);
        Light(cr, 0, 0, rng.Uniform(90, 260) * (0.5 + t),
              (rng.Chance(0.5) ? Lighter(far, 0.35) : Darker(near, 0.35)).WithAlpha(0.3));
        cairo_restore(cr);
    }
    cairo_restore(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Rows move apart towards the viewer: the step is 3 pixels at the top, 11 halfway and nearly
    // 19 at the bottom. Wave length and line width grow along with it.
    for (double y = y0 + 2; y < y1;) {
        double t = (y - y0) / (y1 - y0);
        // A random start left of the picture keeps the waves of successive rows from lining up.
        for (double x = rng.Uniform(-40, 0); x < W;) {
            double len = rng.Uniform(8, 24) + 70 * t;
            cairo_move_to(cr, x, y);
            cairo_curve_to(cr, x + len * 0.3, y - 2 - 4 * t, x + len * 0.7, y - 2 - 4 * t, x + len,
                           y);
            cairo_set_line_width(cr, 0.8 + 3 * t);
            bool lit = rng.Chance(0.5);
            Source(cr, lit ? wave.WithAlpha(0.25 + 0.3 * rng.Uniform())
                           : Darker(near, 0.3).WithAlpha(0.3));
            cairo_stroke(cr);
            x += len + rng.Uniform(6, 30) + 40 * t;
        }
        y += 3 + 16 * t;
    }
}

void Reflection(cairo_t* cr, double x, double y0, double y1, double width, const Rgba& color,
                Rng& rng) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (double y = y0; y < y1; y += rng.Uniform(3, 9)) {
        double t = (y - y0) / (y1 - y0);
        // The streaks widen towards y1. With width 40, half a streak is at most 32 pixels at the
        // midpoint, and its centre strays by up to 18.
        double half = width * (0.35 + 0.9 * t) * rng.Uniform(0.3, 1);
        double cx = x + rng.Uniform(-1, 1) * width * 0.3 * (1 + t);
        cairo_move_to(cr, cx - half, y);
        cairo_line_to(cr, cx + half, y);
        cairo_set_line_width(cr, 1.5 + 3 * t);
        Source(cr, color.WithAlpha(rng.Uniform(0.35, 0.85)));
        cairo_stroke(cr);
    }
}

void Skyline(cairo_t* cr, double base, double minH, double maxH, const Rgba& body,
             const std::vector<Rgba>& windows, double lit, Rng& rng) {
    // Starts left of the picture so that the first building may be cut by the edge. Each step
    // moves on by at least 40 pixels, so neighbours may overlap by 10 or leave a gap of up to 6.
    for (double x = rng.Uniform(-60, 0); x < W;) {
        double w = rng.Uniform(50, 120), h = rng.Uniform(minH, maxH);
        double top = base - h;
        Rgba face = Mix(body, Hex(0x000000), rng.Uniform(0, 0.25));
        // Two extra pixels below the base hide any seam with the ground.
        cairo_rectangle(cr, x, top, w, h + 2);
        Source(cr, face);
        cairo_fill(cr);
        // The roof has the wall's colour and overlaps it: the dome is a whole ellipse whose lower
        // half vanishes into the building.
        if (rng.Chance(0.3)) {  // a roof: stepped, spire or dome
            int kind = rng.Int(0, 2);
            if (kind == 0)
                cairo_rectangle(cr, x + w * 0.25, top - h * 0.08, w * 0.5, h * 0.08 + 1);
            else if (kind == 1) {
                cairo_move_to(cr, x + w * 0.35, top);
                cairo_line_to(cr, x + w * 0.5, top - h * 0.25);
                cairo_line_to(cr, x + w * 0.65, top);
            } else
                Ellipse(cr, x + w * 0.5, top, w * 0.3, w * 0.22);
            Source(cr, face);
            cairo_fill(cr);
        }
        double cw = rng.Uniform(8, 13), ch = rng.Uniform(11, 17);
        // Window size is fixed per building and `lit` decides each cell on its own. A building 100
        // wide with windows of 10 has six columns. `windows` must not be empty if any cell can
        // light up.
        for (double wy = top + 8; wy + ch < base; wy += ch + 6)
            for (double wx = x + 6; wx + cw < x + w - 4; wx += cw + 5) {
                if (!rng.Chance(lit)) continue;
                cairo_rectangle(cr, wx, wy, cw, ch);
                Source(cr, rng.Pick(windows).WithAlpha(rng.Uniform(0.6, 1)));
                cairo_fill(cr);
            }
        x += w + rng.Uniform(-10, 6);
    }
}

// `ground` is the foot of the trunk. The crown is centred 1.7 r above it and its puffs reach at
// most about 2.8 r, so leave that much room.
void RoundTree(cairo_t* cr, double x, double ground, double r, const Rgba& leaf, Rng& rng) {
    cairo_rectangle(cr, x - r * 0.12, ground - r * 1.2, r * 0.24, r * 1.2);
    Source(cr, Hex(0x6B4A33));
    cairo_fill(cr);
    double cy = ground - r * 1.7;
    for (int i = 0; i < 9; ++i) {
        double a = rng.Uniform(0, 2 * M_PI), d = rng.Uniform(0, r * 0.55);
        double px = x + std::cos(a) * d, py = cy + std::sin(a) * d * 0.8;
        double pr = r * rng.Uniform(0.45, 0.65);
        Circle(cr, px, py, pr);
        double shade = (py - cy) / r;  // lower puffs are darker
        // The gradient's centre sits up and to the left of the puff, which puts the highlight
        // there.
        FillRadial(cr, px - pr * 0.3, py - pr * 0.4, pr * 1.3, Lighter(leaf, 0.25 - 0.2 * shade),
                   Darker(leaf, 0.2 + 0.2 * shade));
    }
}

void Pine(cairo_t* cr, double x, double ground, double h, const Rgba& leaf, Rng& rng) {
    cairo_rectangle(cr, x - h * 0.03, ground - h * 0.15, h * 0.06, h * 0.15);
    Source(cr, Hex(0x4A3426));
    cairo_fill(cr);
    for (int tier = 0; tier < 4; ++tier) {
        // Tiers go from the ground up, each narrower and overlapping the one below. The last
        // starts at 0.7 h and is 0.38 h tall, so the tip stands at 1.08 h, slightly more than the
        // height asked for.
        double bottom = ground - h * (0.1 + tier * 0.2), half = h * (0.28 - tier * 0.055);
        cairo_move_to(cr, x - half, bottom);
        cairo_line_to(cr, x, bottom - h * 0.38);
        cairo_line_to(cr, x + half, bottom);
        cairo_close_path(cr);
        // The lowest tier is darkened most, by 0.3, and the top one hardly at all, apart from a
        // small random share.
        Rgba c = Mix(leaf, Hex(0x000000), 0.1 * (3 - tier) + rng.Uniform(0, 0.08));
        cairo_pattern_t* p = cairo_pattern_create_linear(x - half, 0, x + half, 0);
        cairo_pattern_add_color_stop_rgb(p, 0, Lighter(c, 0.2).r, Lighter(c, 0.2).g,
                                         Lighter(c, 0.2).b);
        cairo_pattern_add_color_stop_rgb(p, 1, Darker(c, 0.3).r, Darker(c, 0.3).g,
                                         Darker(c, 0.3).b);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
}

void Palm(cairo_t* cr, double x, double ground, double h, double lean, const Rgba& leaf) {
    // `lean` moves the top sideways as a share of the height: 0.2 on a palm 300 high shifts it 60
    // pixels to the right, and a negative value goes left.
    double tx = x + lean * h, ty = ground - h;
    cairo_move_to(cr, x, ground);
    cairo_curve_to(cr, x, ground - h * 0.5, tx - lean * h * 0.2, ty + h * 0.3, tx, ty);
    cairo_set_line_width(cr, h * 0.05);
    Source(cr, Hex(0x5A3E2B));
    cairo_stroke(cr);
    for (int i = 0; i < 7; ++i) {
        double a = M_PI * (-0.05 - i * 0.15) + (i % 2) * 0.1;
        double len = h * 0.45;
        double ex = tx + std::cos(a) * len * (i < 4 ? 1 : -1) * -1,
               ey = ty - std::sin(a) * len * 0.3;
        ey += len * 0.35;
        cairo_move_to(cr, tx, ty);
        // One curve runs out to the tip and a second comes back a little lower, so the fill
        // between them is a tapering frond.
        cairo_curve_to(cr, tx + (ex - tx) * 0.4, ty - len * 0.35, ex, ey - len * 0.2, ex, ey);
        cairo_curve_to(cr, ex - (ex - tx) * 0.1, ey - len * 0.1, tx + (ex - tx) * 0.4,
                       ty - len * 0.2, tx, ty);
        Source(cr, Mix(leaf, Hex(0x000000), 0.06 * i));
        cairo_fill(cr);
    }
}

void Flowers(cairo_t* cr, double y0, double y1, int count, const std::vector<Rgba>& colors,
             Rng& rng) {
    for (int i = 0; i < count; ++i) {
        // The squared part pulls flowers slightly towards y0: t = 0.5 between 100 and 300 gives y
        // = 190, not 200. There the size is 2.5 + 11 * 0.45 = 7.45, so flowers grow as they come
        // nearer.
        double t = rng.Uniform(), y = y0 + (y1 - y0) * t * t * 0.2 + (y1 - y0) * t * 0.8;
        double x = rng.Uniform(0, W), s = 2.5 + 11 * (y - y0) / (y1 - y0);
        Rgba c = rng.Pick(colors);
        for (int k = 0; k < 5; ++k) {
            // Adding i turns each flower by a different angle, so the petals do not all point the
            // same way.
            double a = k * 2 * M_PI / 5 + i;
            Circle(cr, x + std::cos(a) * s * 0.55, y + std::sin(a) * s * 0.45, s * 0.45);
            Source(cr, Mix(c, Hex(0xFFFFFF), rng.Uniform(0, 0.25)));
            cairo_fill(cr);
        }
        Circle(cr, x, y, s * 0.25);
        Source(cr, Hex(0xFFD45A));
        cairo_fill(cr);
    }
}

// x is the left wall and `ground` the bottom edge. The roof overhangs by a tenth of the width on
// both sides and rises 0.45 w above the walls: a house 100 wide and 80 high is 125 tall in all.
void House(cairo_t* cr, double x, double ground, double w, double h, const Rgba& wall,
           const Rgba& roof, const Rgba& window) {
    cairo_rectangle(cr, x, ground - h, w, h);
    FillVertical(cr, ground - h, ground, Lighter(wall, 0.1), Darker(wall, 0.15));
    cairo_move_to(cr, x - w * 0.1, ground - h);
    cairo_line_to(cr, x + w * 0.5, ground - h - w * 0.45);
    cairo_line_to(cr, x + w * 1.1, ground - h);
    cairo_close_path(cr);
    FillVertical(cr, ground - h - w * 0.45, ground - h, Lighter(roof, 0.15), Darker(roof, 0.2));
    double ww = w * 0.2, wh = h * 0.3;
    // The windows span 0.18 to 0.38 and 0.62 to 0.82 of the width, leaving the middle free for the
    // door.
    for (double wx : {x + w * 0.18, x + w * 0.62}) {
        cairo_rectangle(cr, wx, ground - h * 0.7, ww, wh);
        Source(cr, window);
        cairo_fill(cr);
    }
    cairo_rectangle(cr, x + w * 0.42, ground - h * 0.45, w * 0.16, h * 0.45);
    Source(cr, Darker(wall, 0.45));
    cairo_fill(cr);
}

// (x, y) is where the wings meet; the tips lie `size` to either side and 0.3 of it higher. The
// minimum line width keeps birds smaller than about 9 visible.
void Bird(cairo_t* cr, double x, double y, double size, const Rgba& color) {
    cairo_move_to(cr, x - size, y - size * 0.3);
    cairo_curve_to(cr, x - size * 0.5, y - size * 0.6, x - size * 0.2, y - size * 0.3, x, y);
    cairo_curve_to(cr, x + size * 0.2, y - size * 0.3, x + size * 0.5, y - size * 0.6, x + size,
                   y - size * 0.3);
    cairo_set_line_width(cr, std::max(1.2, size * 0.14));
    Source(cr, color);
    cairo_stroke(cr);
}

// Laid out in fractions of a w x h box, so it scales with the actor. The sails stop a fixed 6
// pixels above the hull.
void Sailboat(cairo_t* cr, int w, int h, const Rgba& hull, const Rgba& sail, const Rgba& stripe) {
    double hullTop = h * 0.78;
    cairo_move_to(cr, w * 0.04, hullTop);
    cairo_line_to(cr, w * 0.96, hullTop);
    cairo_line_to(cr, w * 0.8, h * 0.97);
    cairo_line_to(cr, w * 0.2, h * 0.97);
    cairo_close_path(cr);
    FillVertical(cr, hullTop, h, Lighter(hull, 0.15), Darker(hull, 0.3));
    cairo_rectangle(cr, w * 0.1, hullTop + 3, w * 0.8, h * 0.04);
    Source(cr, stripe);
    cairo_fill(cr);
    cairo_rectangle(cr, w * 0.49, h * 0.04, w * 0.025, hullTop - h * 0.04);
    Source(cr, Hex(0x5A3E2B));
    cairo_fill(cr);
    cairo_move_to(cr, w * 0.47, h * 0.06);
    cairo_curve_to(cr, w * 0.3, h * 0.3, w * 0.18, h * 0.55, w * 0.12, hullTop - 6);
    cairo_line_to(cr, w * 0.47, hullTop - 6);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(w * 0.1, 0, w * 0.47, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, Darker(sail, 0.15).r, Darker(sail, 0.15).g,
                                     Darker(sail, 0.15).b);
    cairo_pattern_add_color_stop_rgb(p, 1, sail.r, sail.g, sail.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_move_to(cr, w * 0.53, h * 0.12);
    cairo_line_to(cr, w * 0.85, hullTop - 6);
    cairo_line_to(cr, w * 0.53, hullTop - 6);
    cairo_close_path(cr);
    Source(cr, stripe);
    cairo_fill(cr);
}

void Balloon(cairo_t* cr, int w, int h, const std::vector<Rgba>& stripes) {
    double cx = w / 2.0, r = w * 0.47, cy = r + 2;
    cairo_save(cr);
    cairo_move_to(cr, cx - r * 0.35, h * 0.78);
    cairo_curve_to(cr, cx - r * 1.05, cy + r * 0.7, cx - r * 1.2, cy - r * 0.2, cx - r * 0.7,
                   cy - r * 0.75);
    cairo_curve_to(cr, cx - r * 0.3, cy - r * 1.05, cx + r * 0.3, cy - r * 1.05, cx + r * 0.7,
                   cy - r * 0.75);
    cairo_curve_to(cr, cx + r * 1.2, cy - r * 0.2, cx + r * 1.05, cy + r * 0.7, cx + r * 0.35,
                   h * 0.78);
    cairo_close_path(cr);
    // The outline becomes a clip, so plain rectangles can serve as stripes. The restore further
    // down removes it, or the ropes and basket would be cut away.
    cairo_clip(cr);
    int n = 7;
    for (int i = 0; i < n; ++i) {
        // Each stripe is a pixel wider than its share so that no gap shows between neighbours.
        // Colours repeat in turn, two of them giving four stripes of the first and three of the
        // second; the list must not be empty.
        cairo_rectangle(cr, cx - r + 2 * r * i / n, 0, 2 * r / n + 1, h);
        Source(cr, stripes[static_cast<size_t>(i) % stripes.size()]);
        cairo_fill(cr);
    }
    // Shades all stripes at once, light on the left and dark on the right, to make the envelope
    // look round.
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_pattern_t* p = cairo_pattern_create_linear(cx - r, 0, cx + r, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.25);
    cairo_pattern_add_color_stop_rgba(p, 0.4, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0.1, 0.35);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
    Source(cr, Hex(0x5A3E2B));
    cairo_set_line_width(cr, 1.5);
    cairo_move_to(cr, cx - r * 0.3, h * 0.78);
    cairo_line_to(cr, cx - r * 0.16, h * 0.88);
    cairo_move_to(cr, cx + r * 0.3, h * 0.78);
    cairo_line_to(cr, cx + r * 0.16, h * 0.88);
    cairo_stroke(cr);
    RoundedRect(cr, cx - r * 0.18, h * 0.88, r * 0.36, h * 0.1, 3);
    Source(cr, Hex(0x9C6B3F));
    cairo_fill(cr);
}

// Faces left: the nose is at 0.02 w and the eye at 0.15 w. The tail starts at 0.72 w, inside the
// body that ends at 0.78 w, so the two join without a gap.
void Fish(cairo_t* cr, int w, int h, const Rgba& body, const Rgba& fin) {
    cairo_move_to(cr, w * 0.02, h * 0.5);
    cairo_curve_to(cr, w * 0.25, h * 0.05, w * 0.6, h * 0.05, w * 0.78, h * 0.5);
    cairo_curve_to(cr, w * 0.6, h * 0.95, w * 0.25, h * 0.95, w * 0.02, h * 0.5);
    FillVertical(cr, 0, h, Lighter(body, 0.2), Darker(body, 0.25));
    cairo_move_to(cr, w * 0.72, h * 0.5);
    cairo_line_to(cr, w * 0.98, h * 0.12);
    cairo_line_to(cr, w * 0.93, h * 0.5);
    cairo_line_to(cr, w * 0.98, h * 0.88);
    cairo_close_path(cr);
    Source(cr, fin);
    cairo_fill(cr);
    for (double sx : {0.3, 0.45}) cairo_rectangle(cr, w * sx, h * 0.22, w * 0.05, h * 0.56);
    Source(cr, Hex(0xFFFFFF, 0.7));
    cairo_fill(cr);
    Circle(cr, w * 0.15, h * 0.42, h * 0.07);
    Source(cr, Hex(0x1A1030));
    cairo_fill(cr);
}

void Sparkle(cairo_t* cr, int w, int h, const Rgba& color) {
    // The shorter side sets the radius, so the figure also fits a box that is not square.
    double cx = w / 2.0, cy = h / 2.0, r = std::min(w, h) / 2.0;
    Light(cr, cx, cy, r * 0.6, color.WithAlpha(0.6));
    cairo_move_to(cr, cx, cy - r);
    for (int k = 0; k < 4; ++k) {
        double a = M_PI / 2 * k;
        cairo_line_to(cr, cx + std::cos(a + M_PI / 4) * r * 0.1,
                      cy - std::sin(a + M_PI / 4) * r * 0.1);
        cairo_line_to(cr, cx + std::cos(a + M_PI / 2) * r, cy - std::sin(a + M_PI / 2) * r);
    }
    cairo_close_path(cr);
    Source(cr, color);
    cairo_fill(cr);
}

void CloudActor(cairo_t* cr, int w, int h, Rng& rng, const Rgba& light, const Rgba& shade) {
    // A margin of 4 pixels keeps the soft puffs off the actor's border. Both sides must exceed 8.
    Cloud(cr, 4, 4, w - 8, h - 8, rng, light, shade);
}

// Replaces every pixel with an opaque one. For each pixel the chosen layout yields the tile's id,
// roughly how far the tile's edge is and a shade; pixels close to an edge become grout and the
// others take the tile's colour.
void Mosaic(cairo_surface_t* surface, Tiling tiling, const std::vector<Rgba>& colors,
            const Rgba& grout, uint32_t seed) {
    cairo_surface_flush(surface);
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    constexpr double kCell = 52;
    auto pack = [](const Rgba& c) {
        auto ch = [](double v) {
            return static_cast<uint32_t>(std::clamp(v, 0.0, 1.0) * 255 + 0.5);
        };
        return 0xFF000000u | ch(c.r) << 16 | ch(c.g) << 8 | ch(c.b);
    };
    // Each tile gets a colour from its id and a tint from where it lies, so neighbouring pieces
    // differ in both pattern and hue.
    auto tileColor = [&](int64_t id, double x, double y, double shade) {
        // Only the low 32 bits are kept, so negative ids work as well. The same id and seed give
        // the same base colour; `colors` must not be empty.
        uint32_t hsh = static_cast<uint32_t>(id * 2654435761u) ^ seed;
        hsh ^= hsh >> 13;
        hsh *= 0x5BD1E995u;
        hsh ^= hsh >> 15;
        Rgba c = colors[hsh % colors.size()];
        double wave = 0.5 + 0.5 * std::sin(x / W * 3.1 + y / H * 4.7 + seed);
        // Blends in up to a quarter of a second colour, following a slow wave across the picture.
        c = Mix(c, colors[(hsh / 7 + 1) % colors.size()], 0.25 * wave);
        return shade >= 0 ? Lighter(c, shade) : Darker(c, -shade);
    };
    for (int py = 0; py < h; ++py) {
        auto* row = reinterpret_cast<uint32_t*>(data + py * stride);
        for (int px = 0; px < w; ++px) {
            double x = px, y = py;
            int64_t id = 0;
            double edge = 1e9, shade = 0;
            if (tiling == Tiling::Voronoi) {
                int cx = static_cast<int>(x / kCell), cy = static_cast<int>(y / kCell);
                double d1 = 1e18, d2 = 1e18;
                for (int j = cy - 1; j <= cy + 1; ++j)
                    for (int i = cx - 1; i <= cx + 1; ++i) {
                        // Each cell has one site, jittered between 0.05 and 0.95 of its size, so
                        // the search covers the pixel's cell and its eight neighbours.
                        double sx = (i + Noise(i * 7.3, j * 3.1, seed) * 0.9 + 0.05) * kCell;
                        double sy = (j + Noise(i * 5.7, j * 9.9, seed + 1u) * 0.9 + 0.05) * kCell;
                        double d = (x - sx) * (x - sx) + (y - sy) * (y - sy);
                        if (d < d1) {
                            // The former nearest site becomes the second nearest; the edge
                            // distance below depends on both.
                            d2 = d1;
                            d1 = d;
                            id = static_cast<int64_t>(j) * 1000 + i;
                            shade = 0.25 * (1 - std::sqrt(d) / kCell);
                        } else if (d < d2)
                            d2 = d;
                    }
                // The two distances are equal on a border, so the difference is 0 there: 20 and 22
                // give 2, which is still grout.
                edge = std::sqrt(d2) - std::sqrt(d1);
            } else if (tiling == Tiling::Hexagons) {
                double size = kCell * 0.62;
                double q = (x * std::sqrt(3) / 3 - y / 3) / size, r = (2.0 / 3 * y) / size;
                // Cube coordinates always sum to 0, but rounding each one can break that. The one
                // rounded furthest is rebuilt from the others: (0.4, -0.7, 0.3) rounds to (0, -1,
                // 0), then the first becomes 1, giving (1, -1, 0).
                double cx = q, cz = r, cy = -q - r;
                double rx = std::round(cx), ry = std::round(cy), rz = std::round(cz);
                double dx = std::abs(rx - cx), dy = std::abs(ry - cy), dz = std::abs(rz - cz);
                if (dx > dy && dx > dz)
                    rx = -ry - rz;
                else if (dy > dz)
                    ry = -rx - rz;
                else
                    rz = -rx - ry;
                id = static_cast<int64_t>(rx) * 1000 + static_cast<int64_t>(rz);
                double ex = std::abs(rx - cx), ey = std::abs(ry - cy), ez = std::abs(rz - cz);
                // The largest offset is 0 at the centre and 0.5 midway to a neighbour, so the edge
                // value falls from about 26 to 0. Near the corners it turns negative, which counts
                // as grout.
                edge = (0.5 - std::max({ex, ey, ez})) * size * 1.6;
                shade = 0.18 * (0.5 - std::max({ex, ey, ez})) - 0.05;
            } else if (tiling == Tiling::Triangles) {
                double s = kCell * 1.3, th = s * std::sqrt(3) / 2;
                double rowf = y / th;
                int rowi = static_cast<int>(std::floor(rowf));
                double fy = rowf - rowi;
                // Odd rows shift by half a side so that their corners meet the tips of the row
                // above.
                double shift = (rowi % 2) * 0.5;
                double u = x / s + shift;
                int col = static_cast<int>(std::floor(u));
                double fu = u - col;
                // True for the triangle whose flat side lies on the row's upper line: at fy = 0 it
                // spans the full width and at fy = 1 it has shrunk to a point.
                bool up = fu > fy * 0.5 && fu < 1 - fy * 0.5;
                // The other triangles straddle two columns and must get one id from both: right of
                // column 0 gives 1, and left of column 1 gives 2 - 1 = 1.
                int tri = up ? col * 2 : (fu <= fy * 0.5 ? col * 2 - 1 : col * 2 + 1);
                id = static_cast<int64_t>(rowi) * 1000 + tri;
                double e1 = fy, e2 = std::abs(fu - fy * 0.5), e3 = std::abs(1 - fy * 0.5 - fu);
                if (!up) e1 = 1 - fy;
                edge = std::min({e1 * th, e2 * s, e3 * s}) * 0.9;
                shade = up ? 0.1 : -0.08;
            } else {
                double dx = x - W / 2, dy = y - H * 0.46;
                double dist = std::sqrt(dx * dx + dy * dy), ang = std::atan2(dy, dx) + M_PI;
                int ring = static_cast<int>(dist / (kCell * 0.8));
                // Outer rings have more parts, 18 in ring 2, and the 0.37 offset per ring staggers
                // the joints.
                int parts = 6 + ring * 6;
                double a = ang / (2 * M_PI) * parts + ring * 0.37;
                int part = static_cast<int>(std::floor(a));
                double fa = a - part, fr = dist / (kCell * 0.8) - ring;
                // The offset can push the last part past the end; in ring 2 part 18 wraps to 0, so
                // the tile is whole across the line where the angle restarts.
                id = static_cast<int64_t>(ring) * 1000 + (part % parts);
                edge = std::min({fa * dist * 2 * M_PI / parts, (1 - fa) * dist * 2 * M_PI / parts,
                                 fr * kCell * 0.8, (1 - fr) * kCell * 0.8});
                shade = 0.2 * std::sin(fa * M_PI) - 0.05;
            }
            row[px] = edge < 2.5 ? pack(grout) : pack(tileColor(id, x, y, shade));
        }
    }
    // Cairo has to learn that the pixels were changed directly.
    cairo_surface_mark_dirty(surface);
}

void DriftingClouds(Picture& p, Rng& rng, int count, double y0, double y1, const Rgba& light,
                    const Rgba& shade) {
    for (int i = 0; i < count; ++i) {
        int w = rng.Int(220, 380), h = static_cast<int>(w * rng.Uniform(0.38, 0.5));
        // Splits the span into `count` slots, one cloud in each, so they do not bunch up. A cloud
        // may hang over either side by up to a fifth of its width.
        double x = (W - w * 0.6) * (i + rng.Uniform(0.1, 0.9)) / count - w * 0.2;
        double y = rng.Uniform(y0, y1);
        std::string name = p.NextName("cloud");
        Rng shape(rng.Next());
        // Capturing `shape` by reference works because AddActor paints before it returns.
        p.AddActor(name, x, y, w, h, [&](cairo_t* cr, int cw, int ch) {
            CloudActor(cr, cw, ch, shape, light, shade);
        });
        double reach = rng.Uniform(25, 60) * (rng.Chance(0.5) ? 1 : -1);
        // A single cycle from phase 0 starts at the rest position, goes out to both sides and
        // comes back, so the loop closes. The vertical amplitude of 0 keeps the drift level.
        p.Sway(name, "position", {reach, 0}, 1, 0);
    }
}

void Glints(Picture& p, Rng& rng, int count, double y0, double y1, const Rgba& color, int size) {
    for (int i = 0; i < count; ++i) {
        int s = static_cast<int>(size * rng.Uniform(0.6, 1.2));
        std::string name = p.NextName("glint");
        // Added as additive, so a glint appears in the animation but not in the assembled picture.
        p.AddActor(
            name, rng.Uniform(20, W - 20 - s), rng.Uniform(y0, y1 - s), s, s,
            [&](cairo_t* cr, int w, int h) { Sparkle(cr, w, h, color); }, true);
        double duration = rng.Uniform(0.8, 1.6);
        // Leaves 0.1 free at both ends, so the keys ascend: with length 8 and duration 1.6 the
        // latest start is 6.3. The loop must be longer than 1.8 for the longest glint to fit.
        p.Twinkle(name, rng.Uniform(0.1, p.Length() - duration - 0.1), duration,
                  rng.Uniform(0.7, 1));
    }
}

}  // namespace assetgen::art
