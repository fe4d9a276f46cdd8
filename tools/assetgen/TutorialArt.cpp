// The lessons' overlay: the rim of a bright cell, the ring round the holder, the tap pulse, the
// hand's press ripple and the two hint cards (pictures only; their words are drawn by the game).
#include <cmath>

#include "DiceArt.h"
#include "Palette.h"
#include "SpriteSet.h"

namespace assetgen {

namespace {

using namespace palette;

constexpr int kCardW = 540, kCardH = 150;

// A white card with a soft shadow; the picture goes into its left part.
void DrawCard(cairo_t* cr) {
    WithShadow(
        cr,
        [](cairo_t* c) {
            RoundedRect(c, 8, 6, kCardW - 16, kCardH - 20, 36);
            SetColor(c, kWhite);
            cairo_fill(c);
        },
        6, 12, kInk.WithAlpha(0.25));
}

// An arrow head at (x, y) pointing along `angle` (radians, y down).
void ArrowHead(cairo_t* cr, double x, double y, double angle, double size) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, size * 0.6, 0);
    cairo_line_to(cr, -size * 0.5, -size * 0.55);
    cairo_line_to(cr, -size * 0.5, size * 0.55);
    cairo_close_path(cr);
    cairo_restore(cr);
    cairo_fill(cr);
}

// A die above a glowing cell and the curved arrow of the drag between them.
void DrawDragHint(cairo_t* cr) {
    DrawCard(cr);
    RoundedRect(cr, 96, 70, 62, 58, 12);
    SetColor(cr, kCell);
    cairo_fill_preserve(cr);
    SetColor(cr, kCellShade);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    RoundedRect(cr, 93, 67, 68, 64, 14);
    SetColor(cr, kWhite);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    DrawDie(cr, 1, 28, 20, 62);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 78, 38);
    cairo_curve_to(cr, 108, 22, 130, 34, 128, 56);
    SetColor(cr, kPrimaryTop);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    ArrowHead(cr, 128, 60, M_PI / 2, 18);
}

// A pair of dice inside a turning arrow.
void DrawTurnHint(cairo_t* cr) {
    DrawCard(cr);
    const double cx = 95, cy = 68;
    DrawDie(cr, 1, cx - 46, cy - 24, 44);
    DrawDie(cr, 2, cx + 2, cy - 24, 44);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, 58, M_PI * 1.15, M_PI * 1.85);
    SetColor(cr, kPrimaryTop);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    ArrowHead(cr, cx + 58 * std::cos(M_PI * 1.85), cy + 58 * std::sin(M_PI * 1.85),
              M_PI * 1.85 + M_PI / 2, 18);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, 58, M_PI * 0.15, M_PI * 0.85);
    cairo_stroke(cr);
    ArrowHead(cr, cx + 58 * std::cos(M_PI * 0.85), cy + 58 * std::sin(M_PI * 0.85),
              M_PI * 0.85 + M_PI / 2, 18);
}

// A white ring along the picture's edge, with a soft halo inside it; a round cut-out of the
// picture's size ends under the ring.
void DrawRing(cairo_t* cr, double size, double width) {
    const double c = size / 2, r = c - width / 2 - 1;
    Circle(cr, c, c, r - width);
    SetColor(cr, kWhite.WithAlpha(0.3));
    cairo_set_line_width(cr, width * 2);
    cairo_stroke(cr);
    Circle(cr, c, c, r);
    SetColor(cr, kWhite);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

}  // namespace

void AddTutorialSprites(SpriteSet& set) {
    // The rim of a bright cell: the cut-out in the dimming is this picture's rectangle with the
    // same corner radius, so the rim covers the cut's edge.
    const int cell = 162;
    set.Add({"tutorial_cutout", cell, cell, kUiPpu}, [](cairo_t* cr, int w, int h) {
        RoundedRect(cr, 0, 0, w, h, 30);
        cairo_clip(cr);
        RoundedRect(cr, 0, 0, w, h, 30);
        SetColor(cr, kWhite.WithAlpha(0.35));
        cairo_set_line_width(cr, 22);
        cairo_stroke(cr);
        RoundedRect(cr, 3, 3, w - 6, h - 6, 27);
        SetColor(cr, kWhite);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
    });
    set.Add({"tutorial_ring", 400, 400, kUiPpu},
            [](cairo_t* cr, int w, int) { DrawRing(cr, w, 7); });
    // Drawn at up to 484 px (scale 110 of a 4.4-unit node), round the holder's ring.
    set.Add({"tutorial_tap", 484, 484, kUiPpu}, [](cairo_t* cr, int w, int) {
        const double c = w / 2.0;
        Circle(cr, c, c, c - 8);
        SetColor(cr, kWhite);
        cairo_set_line_width(cr, 10);
        cairo_stroke(cr);
        Circle(cr, c, c, c - 24);
        SetColor(cr, kWhite.WithAlpha(0.4));
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
    });
    set.Add({"tutorial_press", 110, 110, kUiPpu}, [](cairo_t* cr, int w, int) {
        const double c = w / 2.0;
        Circle(cr, c, c, 30);
        SetColor(cr, kWhite.WithAlpha(0.45));
        cairo_fill(cr);
        Circle(cr, c, c, 46);
        SetColor(cr, kWhite.WithAlpha(0.85));
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
    });
    set.Add({"tutorial_hint_drag", kCardW, kCardH, kUiPpu},
            [](cairo_t* cr, int, int) { DrawDragHint(cr); });
    set.Add({"tutorial_hint_turn", kCardW, kCardH, kUiPpu},
            [](cairo_t* cr, int, int) { DrawTurnHint(cr); });
}

}  // namespace assetgen
