// Frame sequences of the board's effects: the diamond explosion and the chips of a removed die.
#include <cmath>
#include <string>

#include "Palette.h"
#include "SpriteSet.h"

namespace assetgen {

namespace {

using namespace palette;

// The two counts are used differently below: the explosion stops one step short of t = 1, the
// chips reach it.
constexpr int kExplosionFrames = 8, kChipFrames = 6;
constexpr int kExplosionSize = 520;  // covers the 3 x 3 cells it clears
constexpr int kChipSize = 220;

// Paints one moment, with t from 0 to just under 1, from back to front: smoke, ring, sparks,
// flash. Distances are in pixels and do not follow kExplosionSize.
void DrawExplosion(cairo_t* cr, double cx, double cy, double t) {
    const Rgba hot = Hex(0xFFE27A), fire = kOrange, ember = kPrimaryTop;
    // Smoke puffs drift out late and fade.
    double smoke = 2.5 * t * (1 - t);
    // The smoke factor is 0 at t = 0 and highest at t = 0.5, where 0.8 * 0.625 gives an alpha of
    // 0.5. At t = 0.875 about 0.22 is left.
    for (int k = 0; k < 8; ++k) {
        double a = k * M_PI / 4 + 0.3, d = 110 + 120 * t, r = 34 + 44 * t;
        Circle(cr, cx + d * std::cos(a), cy + d * std::sin(a), r);
        SetColor(cr, Hex(0xFFF1E0, 0.8 * smoke));
        cairo_fill(cr);
    }
    // Shock ring.
    double ring = 70 + 170 * t;
    Circle(cr, cx, cy, ring);
    cairo_set_line_width(cr, 34 * (1 - t) + 4);
    SetColor(cr, Mix(kWhite, fire, t).WithAlpha(1 - t));
    cairo_stroke(cr);
    // Sparks: short rays flung out from the blast.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int k = 0; k < 12; ++k) {
        double a = k * M_PI / 6 + (k % 2 ? 0.12 : -0.08);
        // Every third ray flies faster, and the rays shorten from 78 to 8 px as t grows, so the
        // burst looks uneven and dies down.
        double r1 = 60 + (k % 3 == 0 ? 200 : 160) * t, r2 = r1 + 70 * (1 - t) + 8;
        cairo_move_to(cr, cx + r1 * std::cos(a), cy + r1 * std::sin(a));
        cairo_line_to(cr, cx + r2 * std::cos(a), cy + r2 * std::sin(a));
        cairo_set_line_width(cr, 14 * (1 - t) + 3);
        SetColor(cr, hot.WithAlpha(1 - t * t));
        cairo_stroke(cr);
    }
    // The flash: white heart, yellow then orange rim.
    double core = 70 + 150 * std::sqrt(t), fade = std::pow(1 - t, 1.5);
    Circle(cr, cx, cy, core);
    // The last stop has zero alpha, so the flash has no hard rim at radius core.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, core);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, fade);
    cairo_pattern_add_color_stop_rgba(p, 0.35, hot.r, hot.g, hot.b, fade);
    cairo_pattern_add_color_stop_rgba(p, 0.7, ember.r, ember.g, ember.b, 0.7 * fade);
    cairo_pattern_add_color_stop_rgba(p, 1, ember.r, ember.g, ember.b, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // cairo_set_source took its own reference; this releases the one from the create call.
    cairo_pattern_destroy(p);
}

// Shards of a broken die: light so the game can tint them with the die's colour.
void DrawChips(cairo_t* cr, double cx, double cy, double t) {
    // Fixed tables rather than random values, so each shard keeps its course and spin from frame
    // to frame.
    static constexpr double kAngle[8] = {0.1, 0.9, 1.6, 2.4, 3.3, 4.0, 4.8, 5.6};
    static constexpr double kSpeed[8] = {1.0, 0.8, 0.95, 0.75, 0.9, 1.0, 0.7, 0.85};
    static constexpr double kSpin[8] = {2.0, -3.0, 1.5, -2.5, 3.0, -1.5, 2.5, -2.0};
    double size = 26 * (1 - 0.55 * t), alpha = 1 - 0.8 * t * t;
    for (int j = 0; j < 8; ++j) {
        double d = 18 + 80 * t * kSpeed[j];
        // The 40 * t * t term makes the shards fall as they fly outwards.
        double x = cx + d * std::cos(kAngle[j]), y = cy + d * std::sin(kAngle[j]) + 40 * t * t;
        Rotated spin(cr, x, y, kAngle[j] + kSpin[j] * t);
        if (j % 2) {
            RoundedRect(cr, x - size / 2, y - size / 2, size, size, size * 0.25);
        } else {
            cairo_move_to(cr, x, y - size * 0.6);
            cairo_line_to(cr, x + size * 0.6, y + size * 0.45);
            cairo_line_to(cr, x - size * 0.6, y + size * 0.45);
            cairo_close_path(cr);
        }
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // The gradient fill uses up the path, so a copy is kept for the outline and freed
        // afterwards.
        cairo_path_t* path = cairo_copy_path(cr);
        FillVertical(cr, y - size / 2, y + size / 2, kWhite.WithAlpha(alpha),
                     kDieSide.WithAlpha(alpha));
        cairo_append_path(cr, path);
        cairo_path_destroy(path);
        cairo_set_line_width(cr, 2);
        SetColor(cr, kInk.WithAlpha(0.2 * alpha));
        cairo_stroke(cr);
    }
}

}  // namespace

void AddEffectSprites(SpriteSet& set) {
    for (int i = 0; i < kExplosionFrames; ++i) {
        // Gives 0 to 0.875. At t = 1 every layer would have zero alpha and the frame would be
        // empty.
        double t = static_cast<double>(i) / kExplosionFrames;  // the last frame still shows smoke
        set.Add({"explosion_" + std::to_string(i), kExplosionSize, kExplosionSize},
                [t](cairo_t* cr, int w, int h) { DrawExplosion(cr, w / 2.0, h / 2.0, t); });
    }
    for (int i = 0; i < kChipFrames; ++i) {
        // Gives 0 to 1 in steps of 0.2. The last frame still shows chips, 11.7 px in size with
        // alpha 0.2.
        double t = static_cast<double>(i) / (kChipFrames - 1);
        set.Add({"chip_" + std::to_string(i), kChipSize, kChipSize},
                [t](cairo_t* cr, int w, int h) { DrawChips(cr, w / 2.0, h / 2.0, t); });
    }
}

}  // namespace assetgen
