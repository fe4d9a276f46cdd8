// Illustrations: the piggy bank (empty and full), the tutorial's pointing hand and the ring its
// press leaves, the cup.
#include <cmath>

#include "Palette.h"
#include "SpriteSet.h"

namespace assetgen {

namespace {

using namespace palette;

const Rgba kPigLine = Darker(kPigShade, 0.3);
const Rgba kGoldLight = Hex(0xFFE27A), kGoldDeep = Hex(0xE59A12);

// Fills and strokes the current path, which the caller must have built. The fill preserves the
// path for the stroke, and the stroke then clears it. Half of the line width lies outside the
// shape.
void Outlined(cairo_t* cr, const Rgba& fill, const Rgba& line, double width) {
    SetColor(cr, fill);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, width);
    SetColor(cr, line);
    cairo_stroke(cr);
}

// Draws a coin seen at a slant: a dark ellipse set lower forms the edge, and a lighter one over it
// the face. With r = 20 the face is 40 wide and 16.8 high, and the edge shows 3.6 below it.
void Coin(cairo_t* cr, double cx, double cy, double r) {
    Ellipse(cr, cx, cy + r * 0.18, r, r * 0.42);
    Outlined(cr, kGoldDeep, Darker(kGoldDeep, 0.2), 3);
    Ellipse(cr, cx, cy, r, r * 0.42);
    cairo_set_line_width(cr, 3);
    // The path is copied so that it can be stroked after FillVertical has filled it. The copy
    // belongs to this function and must be destroyed.
    cairo_path_t* path = cairo_copy_path(cr);
    FillVertical(cr, cy - r * 0.42, cy + r * 0.42, kGoldLight, kCoin);
    cairo_append_path(cr, path);
    cairo_path_destroy(path);
    SetColor(cr, Darker(kGoldDeep, 0.2));
    cairo_stroke(cr);
}

// Paints from back to front, so the order of the blocks decides what hides what: the body covers
// the foot of the coin pile, the ears' bases and the tops of the back legs, while the front legs
// and the face go over the body.
void DrawPig(cairo_t* cr, bool full) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (full) {
        Glow(
            cr, [](cairo_t* c) { Ellipse(c, 110, 110, 80, 60); }, 30, kCoin.WithAlpha(0.8));
        // The lowest coin comes first, so each higher one overlaps the one below.
        Coin(cr, 100, 44, 20);
        Coin(cr, 122, 30, 20);
        Coin(cr, 108, 16, 18);
    }
    // Back legs, tail, ears.
    for (double x : {62.0, 140.0}) {
        RoundedRect(cr, x, 150, 24, 34, 10);
        Outlined(cr, kPigShade, kPigLine, 4);
    }
    // The tail starts at x = 30, just inside the body's left edge at 110 - 84 = 26, so the body
    // hides the joint.
    cairo_move_to(cr, 30, 108);
    cairo_curve_to(cr, 10, 100, 14, 82, 24, 88);
    cairo_curve_to(cr, 32, 94, 22, 104, 16, 98);
    cairo_set_line_width(cr, 5);
    SetColor(cr, kPigLine);
    cairo_stroke(cr);
    for (double x : {84.0, 136.0}) {
        cairo_move_to(cr, x - 18, 62);
        cairo_line_to(cr, x - 4, 34);
        cairo_line_to(cr, x + 14, 58);
        cairo_close_path(cr);
        Outlined(cr, kPigShade, kPigLine, 4);
    }
    // Body.
    Ellipse(cr, 110, 112, 84, 64);
    cairo_path_t* body = cairo_copy_path(cr);
    FillVertical(cr, 48, 176, Lighter(kPig, 0.35), kPig);
    cairo_append_path(cr, body);
    cairo_path_destroy(body);
    cairo_set_line_width(cr, 4);
    SetColor(cr, kPigLine);
    cairo_stroke(cr);
    // Front legs.
    for (double x : {76.0, 124.0}) {
        RoundedRect(cr, x, 158, 26, 30, 10);
        Outlined(cr, kPig, kPigLine, 4);
    }
    // Coin slot, snout, eye, cheek.
    RoundedRect(cr, 92, 54, 40, 9, 4.5);
    SetColor(cr, kPigLine);
    cairo_fill(cr);
    Ellipse(cr, 176, 120, 24, 19);
    Outlined(cr, kPigShade, kPigLine, 4);
    for (double y : {114.0, 126.0}) {
        Ellipse(cr, 176, y, 5, 3.5);
        SetColor(cr, kPigLine);
        cairo_fill(cr);
    }
    if (full) {
        // Eyes closed with delight.
        cairo_new_sub_path(cr);
        // Cairo's y axis points down, so the angles from 1.1 pi to 1.9 pi run over the top of the
        // circle and give an upward arch.
        cairo_arc(cr, 146, 94, 8, M_PI * 1.1, M_PI * 1.9);
        cairo_set_line_width(cr, 5);
        SetColor(cr, kInk);
        cairo_stroke(cr);
    } else {
        Circle(cr, 146, 94, 7);
        SetColor(cr, kInk);
        cairo_fill(cr);
        Circle(cr, 148.5, 91.5, 2.5);
        SetColor(cr, kWhite);
        cairo_fill(cr);
    }
    Ellipse(cr, 138, 124, 12, 7);
    SetColor(cr, kRed.WithAlpha(full ? 0.35 : 0.18));
    cairo_fill(cr);
    if (full) {
        for (auto [x, y, r] :
             {std::tuple{44.0, 40.0, 12.0}, {178.0, 50.0, 9.0}, {160.0, 20.0, 7.0}}) {
            Star(cr, x, y, r, r * 0.3, 4);
            SetColor(cr, kWhite);
            cairo_fill(cr);
        }
    }
}

// A white glove pointing up; the sprite's pivot is the fingertip.
constexpr double kTipX = 78, kTipY = 8;

// Only adds the three overlapping shapes to the path and paints nothing, so DrawHand can build the
// same outline once for the stroke and once for the fill. The finger is centred on kTipX and its
// top is kTipY, which keeps the pivot on the fingertip.
void HandParts(cairo_t* cr) {
    RoundedRect(cr, kTipX - 17, kTipY, 34, 104, 17);  // index finger
    RoundedRect(cr, 46, 82, 100, 92, 32);             // fist
    // Thumb lying across the front of the fist.
    cairo_save(cr);
    // Moving before rotating turns the thumb about (44, 124), by about 29 degrees
    // counterclockwise. Restoring brings back the old transform but keeps the path already added.
    cairo_translate(cr, 44, 124);
    cairo_rotate(cr, -0.5);
    RoundedRect(cr, -10, -16, 62, 32, 16);
    cairo_restore(cr);
}

void DrawHand(cairo_t* cr) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Cuff.
    RoundedRect(cr, 56, 166, 80, 34, 12);
    Outlined(cr, kSecondaryTop, kInk, 6);
    // The stroke goes first and the fill covers its inner half. That leaves 6 px of line around
    // the outside and none where finger, fist and thumb overlap, so they read as one hand.
    HandParts(cr);
    cairo_set_line_width(cr, 12);
    SetColor(cr, kInk);
    cairo_stroke(cr);
    HandParts(cr);
    FillVertical(cr, kTipY, 174, kWhite, Hex(0xF1EDF7));
    // Folded fingers and the thumb's edge.
    cairo_set_line_width(cr, 5);
    SetColor(cr, kInk.WithAlpha(0.55));
    for (double x : {102.0, 124.0}) {
        cairo_move_to(cr, x, 92);
        cairo_line_to(cr, x, 118);
    }
    cairo_stroke(cr);
    // The fill has hidden the thumb's edge, so it is stroked again here. The transform and the
    // rectangle must match those in HandParts, or the line leaves the shape.
    cairo_save(cr);
    cairo_translate(cr, 44, 124);
    cairo_rotate(cr, -0.5);
    RoundedRect(cr, -10, -16, 62, 32, 16);
    cairo_restore(cr);
    SetColor(cr, kInk);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
}

// Handles, stem and base come first, because the bowl has to cover their inner ends. The rim
// follows the bowl and hides its flat top edge.
void DrawCup(cairo_t* cr) {
    const Rgba gold = Hex(0xFFCF3F), line = Darker(kGoldDeep, 0.25);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Handles.
    for (int side : {-1, 1}) {
        cairo_new_sub_path(cr);
        // The two handles mirror each other about x = 150, and an angle a becomes pi - a: -0.5 pi
        // turns into 1.5 pi and 0.6 pi into 0.4 pi. Mirroring also reverses the direction, hence
        // the negative arc on the left.
        if (side < 0)
            cairo_arc_negative(cr, 70, 92, 40, M_PI * 1.5, M_PI * 0.4);
        else
            cairo_arc(cr, 230, 92, 40, -M_PI * 0.5, M_PI * 0.6);
        // The wide dark stroke under the narrower gold one leaves a border of (26 - 16) / 2 = 5 px
        // on each side.
        cairo_set_line_width(cr, 26);
        SetColor(cr, line);
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 16);
        SetColor(cr, kGoldDeep);
        cairo_stroke(cr);
    }
    // Stem and base.
    RoundedRect(cr, 128, 186, 44, 56, 8);
    Outlined(cr, kGoldDeep, line, 5);
    RoundedRect(cr, 96, 234, 108, 24, 10);
    Outlined(cr, gold, line, 5);
    RoundedRect(cr, 74, 254, 152, 40, 14);
    Outlined(cr, Hex(0x8E5CD9), Darker(kViolet, 0.35), 5);
    RoundedRect(cr, 110, 264, 80, 20, 6);
    SetColor(cr, Hex(0xFFE9A8));
    cairo_fill(cr);
    // Bowl.
    auto bowl = [](cairo_t* c) {
        cairo_move_to(c, 62, 40);
        cairo_line_to(c, 238, 40);
        cairo_curve_to(c, 238, 150, 200, 196, 150, 196);
        cairo_curve_to(c, 100, 196, 62, 150, 62, 40);
        cairo_close_path(c);
    };
    // Stroked before it is filled, so only the outer 3 px of the 6 px line remain.
    bowl(cr);
    cairo_set_line_width(cr, 6);
    SetColor(cr, line);
    cairo_stroke(cr);
    bowl(cr);
    FillVertical(cr, 40, 196, Lighter(gold, 0.35), kGoldDeep);
    RoundedRect(cr, 54, 30, 192, 22, 10);
    Outlined(cr, gold, line, 5);
    // Shine and star.
    cairo_move_to(cr, 88, 64);
    cairo_curve_to(cr, 88, 120, 104, 150, 122, 166);
    cairo_set_line_width(cr, 10);
    SetColor(cr, kWhite.WithAlpha(0.5));
    cairo_stroke(cr);
    Star(cr, 162, 112, 34, 15, 5);
    Outlined(cr, kWhite, line.WithAlpha(0.6), 3);
}

}  // namespace

void AddCharacterSprites(SpriteSet& set) {
    for (bool full : {false, true})
        set.Add({full ? "piggy_full" : "piggy_empty", 220, 200, kUiPpu},
                [full](cairo_t* cr, int, int) {
                    WithShadow(
                        cr, [&](cairo_t* c) { DrawPig(c, full); }, 6, 10, kInk.WithAlpha(0.25));
                });
    // The pivot is a fraction of the picture's size. Its y is subtracted from 1 because the
    // drawing measures from the top and the pivot from the bottom: the fingertip at (78, 8)
    // becomes about (0.46, 0.96).
    const int hw = 170, hh = 210;
    set.Add({"hand", hw, hh, kUiPpu, kTipX / hw, 1 - kTipY / hh},
            [](cairo_t* cr, int, int) { WithShadow(cr, DrawHand, 8, 12, kInk.WithAlpha(0.3)); });
    set.Add({"cup", 300, 320, kUiPpu},
            [](cairo_t* cr, int, int) { WithShadow(cr, DrawCup, 8, 16, kInk.WithAlpha(0.25)); });
}

}  // namespace assetgen
