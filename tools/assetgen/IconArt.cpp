// Icons. The ones that sit on buttons are white (the game may tint them); the bomb, the jigsaw
// piece and the crown carry their own colours.
#include <cmath>
#include <functional>
#include <string>

#include "DiceArt.h"
#include "Palette.h"
#include "SpriteSet.h"

namespace assetgen {

namespace {

using namespace palette;

// The glyph functions below draw at fixed coordinates for a 96 px canvas with its centre at 48, so
// changing this alone does not scale them.
constexpr int kIcon = 96;

// Only adds a separate segment to the path; the caller strokes, so several lines can share one
// stroke.
void Line(cairo_t* cr, double x0, double y0, double x1, double y1) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
}

void RoundStrokes(cairo_t* cr, double width) {
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
}

// Fill and stroke the current path with round joins, which rounds every corner by width / 2.
void Soft(cairo_t* cr, double width) {
    RoundStrokes(cr, width);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
}

// Cuts the current path out of what is drawn so far.
void Cut(cairo_t* cr) {
    // CLEAR ignores the source colour and makes the covered pixels transparent. The save and
    // restore bring back the normal operator for whatever is drawn next.
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_restore(cr);
}

void Home(cairo_t* cr) {
    cairo_move_to(cr, 48, 16);
    cairo_line_to(cr, 84, 46);
    cairo_line_to(cr, 12, 46);
    cairo_close_path(cr);
    Soft(cr, 8);
    RoundedRect(cr, 22, 40, 52, 42, 7);
    cairo_fill(cr);
    // The door ends at y = 82, level with the bottom of the wall, so the cut is open to the
    // ground. It must come after the wall is filled.
    RoundedRect(cr, 40, 58, 16, 24, 5);
    Cut(cr);
}

void Settings(cairo_t* cr) {
    for (int k = 0; k < 8; ++k) {
        Rotated turn(cr, 48, 48, k * M_PI / 4);
        // Each tooth spans y 8 to 30 and the disc starts at y 18, so they overlap by 12 px and no
        // gap shows at the root.
        RoundedRect(cr, 40, 8, 16, 22, 4);
        cairo_fill(cr);
    }
    Circle(cr, 48, 48, 30);
    cairo_fill(cr);
    Circle(cr, 48, 48, 12);
    Cut(cr);
}

void Speaker(cairo_t* cr) {
    cairo_move_to(cr, 14, 38);
    cairo_line_to(cr, 28, 38);
    cairo_line_to(cr, 46, 22);
    cairo_line_to(cr, 46, 74);
    cairo_line_to(cr, 28, 58);
    cairo_line_to(cr, 14, 58);
    cairo_close_path(cr);
    Soft(cr, 8);
}

void SoundOn(cairo_t* cr) {
    Speaker(cr);
    RoundStrokes(cr, 7);
    for (double r : {14.0, 28.0}) {
        // Without a new subpath, cairo_arc would draw a line to the arc's start from any current
        // point.
        cairo_new_sub_path(cr);
        cairo_arc(cr, 50, 48, r, -M_PI / 4, M_PI / 4);
        cairo_stroke(cr);
    }
}

void SoundOff(cairo_t* cr) {
    Speaker(cr);
    RoundStrokes(cr, 8);
    Line(cr, 60, 36, 82, 60);
    Line(cr, 82, 36, 60, 60);
    cairo_stroke(cr);
}

void Play(cairo_t* cr) {
    // The corners average to x = 47.3, so the triangle is centred by its weight; centring its
    // bounds would make it look shifted to the left.
    cairo_move_to(cr, 32, 20);
    cairo_line_to(cr, 78, 48);
    cairo_line_to(cr, 32, 76);
    cairo_close_path(cr);
    Soft(cr, 12);
}

void Download(cairo_t* cr) {
    RoundStrokes(cr, 11);
    Line(cr, 48, 14, 48, 54);
    cairo_stroke(cr);
    cairo_move_to(cr, 30, 44);
    cairo_line_to(cr, 48, 62);
    cairo_line_to(cr, 66, 44);
    cairo_stroke(cr);
    cairo_move_to(cr, 16, 62);
    cairo_line_to(cr, 16, 80);
    cairo_line_to(cr, 80, 80);
    cairo_line_to(cr, 80, 62);
    cairo_stroke(cr);
}

void Retry(cairo_t* cr) {
    // y points down, so growing angles run clockwise: from -72 to 225 degrees, leaving a gap of 63
    // degrees for the arrow head.
    const double cx = 48, cy = 50, r = 28, a0 = -0.4 * M_PI, a1 = 1.25 * M_PI;
    RoundStrokes(cr, 10);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, a0, a1);
    cairo_stroke(cr);
    // Arrow head at the end of the turn, pointing on round the circle.
    double ex = cx + r * std::cos(a1), ey = cy + r * std::sin(a1);
    // (tx, ty) is the direction of travel at the arc's end and (nx, ny) points outwards from the
    // centre. At 225 degrees the travel is (0.71, -0.71), up and to the right. The tip goes 16 px
    // ahead, the base 4 px behind and 14 px to each side.
    double tx = -std::sin(a1), ty = std::cos(a1), nx = std::cos(a1), ny = std::sin(a1);
    cairo_move_to(cr, ex + tx * 16, ey + ty * 16);
    cairo_line_to(cr, ex + nx * 14 - tx * 4, ey + ny * 14 - ty * 4);
    cairo_line_to(cr, ex - nx * 14 - tx * 4, ey - ny * 14 - ty * 4);
    cairo_close_path(cr);
    Soft(cr, 5);
}

void Mail(cairo_t* cr) {
    RoundedRect(cr, 10, 22, 76, 54, 10);
    cairo_fill(cr);
    RoundStrokes(cr, 6);
    cairo_move_to(cr, 18, 32);
    cairo_line_to(cr, 48, 54);
    cairo_line_to(cr, 78, 32);
    cairo_save(cr);
    // The flap is a stroke that erases, so it shows as a transparent line in the white envelope.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void Back(cairo_t* cr) {
    RoundStrokes(cr, 13);
    cairo_move_to(cr, 48, 20);
    cairo_line_to(cr, 20, 48);
    cairo_line_to(cr, 48, 76);
    cairo_stroke(cr);
    Line(cr, 22, 48, 78, 48);
    cairo_stroke(cr);
}

void Close(cairo_t* cr) {
    RoundStrokes(cr, 14);
    Line(cr, 24, 24, 72, 72);
    Line(cr, 72, 24, 24, 72);
    cairo_stroke(cr);
}

// A jigsaw piece: a square with a knob on top and right, a socket on the left.
void PiecePath(cairo_t* cr, double x, double y, double s) {
    double k = s * 0.17;  // knob radius
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + s * 0.5 - k, y);
    // The end angle is smaller than the start, so cairo adds a full turn: the arc runs from 144 to
    // 396 degrees over the top. The centre lies 0.55 k outside the edge, which brings both ends
    // back almost onto it and leaves a narrow neck.
    cairo_arc(cr, x + s * 0.5, y - k * 0.55, k, M_PI * 0.8, M_PI * 0.2);
    cairo_line_to(cr, x + s, y);
    cairo_line_to(cr, x + s, y + s * 0.5 - k);
    cairo_arc(cr, x + s + k * 0.55, y + s * 0.5, k, M_PI * 1.3, M_PI * 0.7);
    cairo_line_to(cr, x + s, y + s);
    cairo_line_to(cr, x, y + s);
    cairo_line_to(cr, x, y + s * 0.5 + k);
    // Runs backwards from 126 to -126 degrees, through 0, so the curve bulges into the square. A
    // plain cairo_arc would go round the outer side instead.
    cairo_arc_negative(cr, x + k * 0.55, y + s * 0.5, k, M_PI * 0.7, M_PI * 1.3);
    cairo_close_path(cr);
}

void Piece(cairo_t* cr) {
    const double x = 14, y = 24, s = 58;
    RoundStrokes(cr, 6);
    // The same shape 4 px lower in the edge colour shows below the main piece as its thickness.
    PiecePath(cr, x, y + 4, s);
    SetColor(cr, kPrimaryEdge);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    PiecePath(cr, x, y, s);
    SetColor(cr, kPrimaryTop);
    cairo_stroke_preserve(cr);
    FillVertical(cr, y - 10, y + s, Lighter(kPrimaryTop, 0.3), kPrimaryTop);
    Ellipse(cr, x + s * 0.3, y + s * 0.3, 8, 5);
    SetColor(cr, kWhite.WithAlpha(0.5));
    cairo_fill(cr);
}

void Crown(cairo_t* cr) {
    const Rgba gold = Hex(0xFFCF3F), deep = Hex(0xE59A12);
    cairo_move_to(cr, 14, 34);
    cairo_line_to(cr, 32, 52);
    cairo_line_to(cr, 48, 24);
    cairo_line_to(cr, 64, 52);
    cairo_line_to(cr, 82, 34);
    cairo_line_to(cr, 76, 74);
    cairo_line_to(cr, 20, 74);
    cairo_close_path(cr);
    RoundStrokes(cr, 6);
    SetColor(cr, deep);
    // The fill that follows covers the inner half of this 6 px stroke, leaving a 3 px darker
    // outline.
    cairo_stroke_preserve(cr);
    FillVertical(cr, 24, 74, Lighter(gold, 0.3), gold);
    RoundedRect(cr, 18, 68, 60, 12, 5);
    FillVertical(cr, 68, 80, gold, deep);
    for (auto [px, py] : {std::pair{14.0, 32.0}, {48.0, 21.0}, {82.0, 32.0}}) {
        Circle(cr, px, py, 6);
        SetColor(cr, gold);
        cairo_fill(cr);
    }
    Circle(cr, 48, 56, 6);
    SetColor(cr, kRed);
    cairo_fill(cr);
}

// Badges on the bomb button: an advertisement ready to watch, or still loading.
void AdBadge(cairo_t* cr, int size, bool ready) {
    // The 3 px margin holds the outer half of the 4 px rim. For a size of 56, r is 25 and the rim
    // ends at 27, inside the canvas edge at 28.
    double c = size / 2.0, r = size / 2.0 - 3;
    Circle(cr, c, c, r);
    SetColor(cr, ready ? kGreen : Hex(0xA9A4B8));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 4);
    SetColor(cr, kWhite);
    cairo_stroke(cr);
    // Both symbols are painted with the white still set from the rim: a play triangle when ready,
    // otherwise two clock hands.
    if (ready) {
        cairo_move_to(cr, c - r * 0.3, c - r * 0.42);
        cairo_line_to(cr, c + r * 0.48, c);
        cairo_line_to(cr, c - r * 0.3, c + r * 0.42);
        cairo_close_path(cr);
        Soft(cr, 4);
    } else {
        RoundStrokes(cr, 5);
        cairo_move_to(cr, c, c - r * 0.5);
        cairo_line_to(cr, c, c);
        cairo_line_to(cr, c + r * 0.35, c + r * 0.25);
        cairo_stroke(cr);
    }
}

}  // namespace

void AddIconSprites(SpriteSet& set) {
    using Glyph = void (*)(cairo_t*);
    // Plain function pointers are enough, as the glyphs hold no state. The lambdas below copy the
    // pointer rather than refer to g, whose list is gone once the loop ends.
    struct Named {
        const char* name;
        Glyph glyph;
    };
    for (const Named& g :
         {Named{"icon_home", Home}, Named{"icon_settings", Settings},
          Named{"icon_sound_on", SoundOn}, Named{"icon_sound_off", SoundOff},
          Named{"icon_play", Play}, Named{"icon_download", Download}, Named{"icon_retry", Retry},
          Named{"icon_mail", Mail}, Named{"icon_back", Back}, Named{"icon_close", Close}})
        set.Add({g.name, kIcon, kIcon, kUiPpu}, [glyph = g.glyph](cairo_t* cr, int, int) {
            WithShadow(
                cr,
                [&](cairo_t* c) {
                    // Set on the context handed to the callback, since these glyphs choose no
                    // colour themselves.
                    SetColor(c, kWhite);
                    glyph(c);
                },
                3, 5, kInk.WithAlpha(0.35));
        });
    set.Add({"icon_bomb", kIcon, kIcon, kUiPpu},
            [](cairo_t* cr, int w, int h) { DrawBomb(cr, w / 2.0, h / 2.0, w * 1.05); });
    for (const Named& g : {Named{"icon_piece", Piece}, Named{"icon_crown", Crown}})
        set.Add({g.name, kIcon, kIcon, kUiPpu}, [glyph = g.glyph](cairo_t* cr, int, int) {
            // These glyphs set their own colours, so they are passed on directly without white
            // being set first.
            WithShadow(cr, glyph, 3, 5, kInk.WithAlpha(0.3));
        });
    for (bool ready : {true, false})
        set.Add({ready ? "badge_ad" : "badge_ad_wait", 56, 56, kUiPpu},
                [ready](cairo_t* cr, int w, int) {
                    WithShadow(
                        cr, [&](cairo_t* c) { AdBadge(c, w, ready); }, 2, 4, kInk.WithAlpha(0.3));
                });
}

}  // namespace assetgen
