/*
 * Paints dice, gem, rockets and bomb as cairo vector shapes and registers them as named sprites.
 * DrawDie picks the picture by number: pips, gem and rocket pair go on top of the shared cube,
 * while the bomb stands alone. Everything is sized as a fraction of the side passed in, so the
 * same functions serve the resting die and the larger fly-out canvas. AddDiceSprites also
 * registers the separate rockets and their fire around the centre given by DieFaceCentreY, which
 * keeps them in line with the rockets painted on the die.
 */
#include "DiceArt.h"

#include <cmath>

#include "Palette.h"
#include "SpriteSet.h"

namespace assetgen {

using namespace palette;

void DrawDieBody(cairo_t* cr, double x, double y, double s) {
    // The fly-out glow, its whitening layer and dice_shadow repeat this 0.22 corner factor, so a
    // new rounding has to be changed there too.
    double r = 0.22 * s;
    // The darker band at the bottom is the cube's front edge seen from slightly above.
    RoundedRect(cr, x, y, s, s, r);
    FillVertical(cr, y, y + s, Lighter(kDieSide, 0.3), Darker(kDieSide, 0.07));
    double inset = s * 0.02;
    // The face runs from 0.015 s to 0.91 s below y, which puts its middle at 0.4625 s, the factor
    // in DieFaceCentreY. For s = 150 that is 2.25 to 136.5 with the centre at 69.375. Changing
    // either number here moves the face away from its pips unless that factor follows.
    RoundedRect(cr, x + inset, y + s * 0.015, s - 2 * inset, s * 0.895, r * 0.92);
    FillVertical(cr, y, y + s * 0.9, kDieBody, Mix(kDieBody, kDieSide, 0.35));
    // A thin light rim along the top edge of the face.
    RoundedRect(cr, x + inset + 1.5, y + s * 0.015 + 1.5, s - 2 * inset - 3, s * 0.895 - 3,
                r * 0.9);
    cairo_set_line_width(cr, std::max(1.0, s * 0.012));
    SetColor(cr, kWhite.WithAlpha(0.9));
    cairo_stroke(cr);
    // Drawn 1 px inside the cube because a stroke straddles its path: at s = 150 the line is 2.1
    // px wide, and without the inset its outer half would be cut off on a canvas that ends at the
    // die's edge.
    RoundedRect(cr, x + 1, y + 1, s - 2, s - 2, r - 1);
    cairo_set_line_width(cr, std::max(1.0, s * 0.014));
    SetColor(cr, kInk.WithAlpha(0.12));
    cairo_stroke(cr);
}

namespace {

// A soft pip pressed into the face: the darker rim at the top reads as its tiny inner shadow.
void DrawPip(cairo_t* cr, double cx, double cy, double pr, const Rgba& color) {
    Circle(cr, cx, cy, pr);
    SetColor(cr, Darker(color, 0.3));
    cairo_fill(cr);
    // The smaller disc sits 0.12 pr lower, so 0.22 pr of the dark disc stays visible at the top,
    // while at the bottom the light disc just covers it.
    Circle(cr, cx, cy + pr * 0.12, pr * 0.9);
    FillRadial(cr, cx - pr * 0.25, cy - pr * 0.05, pr * 1.2, Lighter(color, 0.22), color);
}

// Needs n from 1 to 6, since n - 1 indexes the table directly. Rows with fewer than six pips are
// padded with zeros by the language, and the loop stops at n so the padding is not drawn as extra
// centre pips.
void DrawPips(cairo_t* cr, int n, double cx, double cy, double s) {
    // Offsets in steps of d from the face centre, the usual die layouts.
    static constexpr int kLayouts[6][6][2] = {
        {{0, 0}},
        {{-1, -1}, {1, 1}},
        {{-1, -1}, {0, 0}, {1, 1}},
        {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}},
        {{-1, -1}, {1, -1}, {0, 0}, {-1, 1}, {1, 1}},
        {{-1, -1}, {-1, 0}, {-1, 1}, {1, -1}, {1, 0}, {1, 1}},
    };
    // The tightest spacing is in the columns of the six, one d apart. At s = 150, d is 38.25 and a
    // pip is 27.6 across, which leaves about 10.6 px between neighbours. The single pip has no
    // neighbour and can be larger.
    double d = s * 0.255;
    double pr = n == 1 ? s * 0.135 : s * 0.092;
    for (int i = 0; i < n; ++i)
        DrawPip(cr, cx + kLayouts[n - 1][i][0] * d, cy + kLayouts[n - 1][i][1] * d, pr,
                PipColor(n));
}

// Leaves a closed path without painting it, so the same silhouette can serve for the shadow and
// for the final outline.
void GemOutline(cairo_t* cr, double cx, double y0, double w, double h) {
    cairo_move_to(cr, cx - 0.28 * w, y0);
    cairo_line_to(cr, cx + 0.28 * w, y0);
    cairo_line_to(cr, cx + 0.5 * w, y0 + 0.32 * h);
    cairo_line_to(cr, cx, y0 + h);
    cairo_line_to(cr, cx - 0.5 * w, y0 + 0.32 * h);
    cairo_close_path(cr);
}

// Points must be given in order round the polygon. The first one starts a new subpath, and the
// fill clears the path, so facets do not join up with each other.
void Facet(cairo_t* cr, std::initializer_list<std::pair<double, double>> pts, const Rgba& c) {
    bool first = true;
    for (auto [px, py] : pts) {
        if (first)
            cairo_move_to(cr, px, py);
        else
            cairo_line_to(cr, px, py);
        first = false;
    }
    cairo_close_path(cr);
    SetColor(cr, c);
    cairo_fill(cr);
}

void DrawGem(cairo_t* cr, double cx, double cy, double w) {
    // The gem reaches 0.45 h above cy and 0.55 h below it, as its wide part is at the top. The
    // 0.28, 0.5 and 0.32 factors here repeat those of GemOutline; if they differ, the facets no
    // longer fill the outline.
    double h = 0.82 * w, y0 = cy - 0.45 * h, yg = y0 + 0.32 * h, yb = y0 + h;
    double tl = cx - 0.28 * w, tr = cx + 0.28 * w, il = cx - 0.13 * w, ir = cx + 0.13 * w;
    double l = cx - 0.5 * w, r = cx + 0.5 * w;
    DropShadow(
        cr, [&](cairo_t* c) { GemOutline(c, cx, y0, w, h); }, 0, w * 0.05, w * 0.12,
        kInk.WithAlpha(0.3));
    // Six facets tile the silhouette: three above the line yg and three from it down to the point
    // yb. Those on the right are darker than their partners on the left, as if lit from the upper
    // left.
    Facet(cr, {{tl, y0}, {tr, y0}, {ir, yg}, {il, yg}}, kGemFacet);
    Facet(cr, {{tl, y0}, {il, yg}, {l, yg}}, Mix(kGem, kGemFacet, 0.55));
    Facet(cr, {{tr, y0}, {r, yg}, {ir, yg}}, Mix(kGem, kGemFacet, 0.2));
    Facet(cr, {{l, yg}, {il, yg}, {cx, yb}}, Lighter(kGem, 0.2));
    Facet(cr, {{il, yg}, {ir, yg}, {cx, yb}}, kGem);
    Facet(cr, {{ir, yg}, {r, yg}, {cx, yb}}, Darker(kGem, 0.14));
    // Stroked after the facets so that it covers their outer edges.
    GemOutline(cr, cx, y0, w, h);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, w * 0.035);
    SetColor(cr, Darker(kGem, 0.35));
    cairo_stroke(cr);
    // The glint.
    Star(cr, cx - 0.17 * w, y0 + 0.13 * h, w * 0.13, w * 0.03, 4);
    SetColor(cr, kWhite);
    cairo_fill(cr);
    Circle(cr, cx + 0.2 * w, yg + 0.12 * h, w * 0.03);
    SetColor(cr, kWhite.WithAlpha(0.8));
    cairo_fill(cr);
}

// Chevrons pointing away from the centre on both ends of a horizontal line through (cx, cy).
void DrawArrowMarks(cairo_t* cr, double cx, double cy, double s) {
    cairo_set_line_width(cr, s * 0.045);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColor(cr, kRed);
    double a = s * 0.07;
    for (int side : {-1, 1}) {
        // The arms start at side * (0.43 - 0.07) * s, so at s = 150 a chevron spans 54 to 64.5 px
        // from the centre, just beyond the rocket noses at 51.75 px.
        double tip = cx + side * s * 0.43;
        cairo_move_to(cr, tip - side * a, cy - a);
        cairo_line_to(cr, tip, cy);
        cairo_line_to(cr, tip - side * a, cy + a);
        cairo_stroke(cr);
    }
}

// Two rockets tail to tail: the pair splits and clears both ways along its line.
void DrawRocketPair(cairo_t* cr, double cx, double cy, double s) {
    double len = s * 0.36, gap = s * 0.015;
    DrawRocket(cr, cx + gap + len / 2, cy, len);
    // The second rocket uses the same coordinates as the first; the half turn about (cx, cy)
    // carries it to the other side. The turn must come after the first call, or both would land on
    // the same spot.
    Rotated flip(cr, cx, cy, M_PI);
    DrawRocket(cr, cx + gap + len / 2, cy, len);
}

void DrawRocketDie(cairo_t* cr, double x, double y, double s, bool vertical) {
    DrawDieBody(cr, x, y, s);
    double cx = x + s / 2, cy = DieFaceCentreY(y, s);
    // Set up after the body is drawn, so only the marks and rockets turn and the cube's front edge
    // stays at the bottom. The pivot is the face centre, not the centre of the square.
    Rotated turn(cr, cx, cy, vertical ? -M_PI / 2 : 0);
    DrawArrowMarks(cr, cx, cy, s);
    DrawRocketPair(cr, cx, cy, s * 0.92);
}

}  // namespace

void DrawRocket(cairo_t* cr, double cx, double cy, double len) {
    double t = 0.46 * len, x0 = cx - len / 2, x1 = cx + len / 2;
    // Kept as a function because the hull path is needed three times, for fill, clip and outline,
    // and cairo drops the path after each of them.
    auto body = [&](cairo_t* c) {
        cairo_move_to(c, x0 + 0.08 * len, cy - t / 2);
        cairo_line_to(c, x1 - 0.42 * len, cy - t / 2);
        cairo_curve_to(c, x1 - 0.15 * len, cy - t / 2, x1, cy - t * 0.12, x1, cy);
        cairo_curve_to(c, x1, cy + t * 0.12, x1 - 0.15 * len, cy + t / 2, x1 - 0.42 * len,
                       cy + t / 2);
        cairo_line_to(c, x0 + 0.08 * len, cy + t / 2);
        cairo_curve_to(c, x0 + 0.02 * len, cy + t / 2, x0 + 0.02 * len, cy - t / 2, x0 + 0.08 * len,
                       cy - t / 2);
        cairo_close_path(c);
    };
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    double outline = std::max(1.0, len * 0.035);
    // With t / 2 = 0.23 len, the fins reach 0.43 len to either side of the axis. They are painted
    // before the hull, which hides their inner edges at 0.3 t.
    for (int side : {-1, 1}) {
        // Swept fins at the tail.
        cairo_move_to(cr, x0 + 0.02 * len, cy + side * (t / 2 + 0.2 * len));
        cairo_curve_to(cr, x0 + 0.14 * len, cy + side * (t / 2 + 0.18 * len), x0 + 0.3 * len,
                       cy + side * t * 0.6, x0 + 0.4 * len, cy + side * t * 0.3);
        cairo_line_to(cr, x0 + 0.1 * len, cy + side * t * 0.3);
        cairo_close_path(cr);
        SetColor(cr, kRed);
        cairo_fill_preserve(cr);
        SetColor(cr, Darker(kRed, 0.35));
        cairo_set_line_width(cr, outline);
        cairo_stroke(cr);
    }
    body(cr);
    FillVertical(cr, cy - t / 2, cy + t / 2, kWhite, kDieSide);
    // The red nose and the shaded underside are plain rectangles larger than the hull, and the
    // clip trims them to its curves. The restore has to come before the outline, or the outer half
    // of that stroke would be clipped away.
    cairo_save(cr);
    body(cr);
    cairo_clip(cr);
    cairo_rectangle(cr, x1 - 0.2 * len, cy - t, 0.3 * len, 2 * t);
    SetColor(cr, kRed);
    cairo_fill(cr);
    cairo_rectangle(cr, x0, cy + t * 0.18, len, t);
    SetColor(cr, kInk.WithAlpha(0.07));
    cairo_fill(cr);
    cairo_restore(cr);
    body(cr);
    SetColor(cr, kInk.WithAlpha(0.7));
    cairo_set_line_width(cr, outline);
    cairo_stroke(cr);
    // Porthole.
    Circle(cr, cx + 0.06 * len, cy, 0.11 * len);
    SetColor(cr, kInk.WithAlpha(0.7));
    cairo_fill(cr);
    Circle(cr, cx + 0.06 * len, cy, 0.08 * len);
    FillRadial(cr, cx + 0.04 * len, cy - 0.03 * len, 0.1 * len, Lighter(kBlue, 0.5), kBlue);
}

void DrawBomb(cairo_t* cr, double cx, double cy, double s) {
    double r = s * 0.33, bx = cx - s * 0.03, by = cy + s * 0.08;
    // Fuse cap and fuse first, so the ball covers their base.
    {
        // The tilt is confined to this block, because the fuse below is given in unturned
        // coordinates.
        Rotated tilt(cr, bx + r * 0.55, by - r * 0.8, M_PI / 4);
        RoundedRect(cr, bx + r * 0.55 - s * 0.08, by - r * 0.8 - s * 0.07, s * 0.16, s * 0.12,
                    s * 0.025);
        FillVertical(cr, by - r, by - r * 0.6, Hex(0x8A84A3), Hex(0x5C5470));
    }
    // The curve ends at (bx + 1.25 r, by - 1.5 r), the point used again as sx and sy, so the spark
    // sits on the tip of the fuse.
    cairo_move_to(cr, bx + r * 0.68, by - r * 0.95);
    cairo_curve_to(cr, bx + r * 0.9, by - r * 1.45, bx + r * 1.2, by - r * 1.1, bx + r * 1.25,
                   by - r * 1.5);
    cairo_set_line_width(cr, s * 0.03);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColor(cr, Hex(0x9C7B5B));
    cairo_stroke(cr);
    Circle(cr, bx, by, r);
    FillRadial(cr, bx - r * 0.35, by - r * 0.4, r * 1.4, Lighter(kBomb, 0.28), kBomb);
    Ellipse(cr, bx - r * 0.38, by - r * 0.42, r * 0.22, r * 0.14);
    SetColor(cr, kWhite.WithAlpha(0.55));
    cairo_fill(cr);
    // The spark.
    double sx = bx + r * 1.25, sy = by - r * 1.5;
    Glow(
        cr, [&](cairo_t* c) { Circle(c, sx, sy, s * 0.07); }, s * 0.1, kOrange.WithAlpha(0.9));
    Star(cr, sx, sy, s * 0.11, s * 0.045, 8);
    SetColor(cr, kOrange);
    cairo_fill(cr);
    Star(cr, sx, sy, s * 0.06, s * 0.025, 8);
    SetColor(cr, Hex(0xFFF1B8));
    cairo_fill(cr);
}

void DrawDie(cairo_t* cr, int number, double x, double y, double s) {
    if (number == 10) {
        // The bomb has no cube, so it is centred on the whole square rather than on the raised
        // face centre.
        DrawBomb(cr, x + s / 2, y + s / 2, s);
        return;
    }
    if (number == 8 || number == 9) {
        DrawRocketDie(cr, x, y, s, number == 9);
        return;
    }
    DrawDieBody(cr, x, y, s);
    if (number == 7)
        DrawGem(cr, x + s / 2, DieFaceCentreY(y, s), s * 0.62);
    else
        DrawPips(cr, number, x + s / 2, DieFaceCentreY(y, s), s);
}

void AddDiceSprites(SpriteSet& set) {
    const int s = kDieSize;
    for (int n = 1; n <= 10; ++n)
        set.Add({"dice_" + std::to_string(n), s, s},
                [n](cairo_t* cr, int w, int) { DrawDie(cr, n, 0, 0, w); });

    // The face shown in flight: lifted towards white and glowing, on a larger canvas with the
    // same centre so it can replace the resting face.
    const int pad = 14, fs = s + 2 * pad;
    // Stops at 9, so the bomb gets no fly-out face. The canvas is 178 px wide and the die starts
    // at 14, which puts its centre at 14 + 75 = 89, the middle of the canvas.
    for (int n = 1; n <= 9; ++n) {
        set.Add({"dice_flyout_" + std::to_string(n), fs, fs}, [n, pad, s](cairo_t* cr, int, int) {
            Glow(
                cr, [&](cairo_t* c) { RoundedRect(c, pad, pad, s, s, 0.22 * s); }, 18,
                kWhite.WithAlpha(0.9));
            DrawDie(cr, n, pad, pad, s);
            // ATOP keeps the alpha already on the canvas, so the white veil lightens the die
            // without making its soft edges more opaque.
            cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
            RoundedRect(cr, pad, pad, s, s, 0.22 * s);
            SetColor(cr, kWhite.WithAlpha(0.22));
            cairo_fill(cr);
        });
    }

    // Rocket parts: rocket01 flies left, rocket02 flies right, rockFire burns between them.
    // All three share the die's centre; a vertical rocket turns them by 90 degrees.
    const double cy = DieFaceCentreY(0, s) - s / 2;  // face centre relative to the canvas centre
    for (int side : {-1, 1}) {
        set.Add({side < 0 ? "rocket01" : "rocket02", s, s}, [side, s, cy](cairo_t* cr, int, int) {
            // Here cy is an offset, -5.625 for a side of 150, so the pivot is (75, 69.375). The
            // rocket is always drawn on the right, 66 px long with its nose at 143.25, and the
            // half turn makes the left one.
            Rotated flip(cr, s / 2.0, s / 2.0 + cy, side < 0 ? M_PI : 0);
            double len = s * 0.44;
            DrawRocket(cr, s / 2.0 + s * 0.015 + len / 2, s / 2.0 + cy, len);
        });
    }
    set.Add({"rockFire", s * 2, s}, [cy](cairo_t* cr, int w, int h) {
        double fx = w / 2.0, fy = h / 2.0 + cy;
        Glow(
            cr, [&](cairo_t* c) { Ellipse(c, fx, fy, w * 0.36, h * 0.2); }, 26,
            kOrange.WithAlpha(0.85));
        // The ellipse is 90 px by 24 px in radius but its gradient is a circle of 90, so the flame
        // fades towards its two ends and stays strong along the top and bottom.
        Ellipse(cr, fx, fy, w * 0.3, h * 0.16);
        FillRadial(cr, fx, fy, w * 0.3, Hex(0xFFE27A), kPrimaryTop.WithAlpha(0.2));
        Ellipse(cr, fx, fy, w * 0.16, h * 0.08);
        FillRadial(cr, fx, fy, w * 0.16, kWhite, Hex(0xFFF1B8, 0.3));
    });

    // The shape is 12 px smaller than the die and has no offset, which leaves 26 px on each side
    // of the 190 px canvas for the blur to fade out.
    set.Add({"dice_shadow", s + 40, s + 40}, [s](cairo_t* cr, int w, int h) {
        DropShadow(
            cr,
            [&](cairo_t* c) {
                RoundedRect(c, (w - s) / 2.0 + 6, (h - s) / 2.0 + 6, s - 12, s - 12, 0.22 * s);
            },
            0, 0, 16, kInk.WithAlpha(0.35));
    });
}

}  // namespace assetgen
