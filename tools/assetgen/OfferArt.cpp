// The offers' pieces: the extra-dice choice card with its selection glow and sparkle, and the
// revive countdown's ring over its track.
#include <cmath>
#include <numbers>

#include "Palette.h"
#include "SpriteSet.h"

namespace assetgen {

namespace {

using namespace palette;

constexpr Rgba kGlowGold = Hex(0xFFCF3F);
constexpr int kCardW = 240, kCardH = 300, kCardRadius = 36, kCardEdge = 8;
// The glow reaches this far outside the card on every side.
constexpr int kGlowPad = 30;
constexpr int kRing = 300, kRingWidth = 28;

void AddChoiceCard(SpriteSet& set) {
    const int slice = kCardRadius + 12;
    set.Add({"choice_card", kCardW, kCardH, kUiPpu, 0.5, 0.5, {slice, slice, slice, slice}},
            [](cairo_t* cr, int w, int h) {
                RoundedRect(cr, 0, 0, w, h, kCardRadius);
                FillVertical(cr, 0, h, kCellShade, Darker(kCellShade, 0.1));
                RoundedRect(cr, 0, 0, w, h - kCardEdge, kCardRadius);
                FillVertical(cr, 0, h - kCardEdge, Hex(0xFFFBF6), kCell);
            });
    // A warm light around the card's outline; the card's own place stays clear.
    const int gw = kCardW + 2 * kGlowPad, gh = kCardH + 2 * kGlowPad;
    set.Add({"choice_glow", gw, gh, kUiPpu}, [](cairo_t* cr, int, int) {
        auto outline = [](cairo_t* c) {
            RoundedRect(c, kGlowPad, kGlowPad, kCardW, kCardH, kCardRadius);
        };
        Glow(cr, outline, 22, kGlowGold.WithAlpha(0.95));
        outline(cr);
        cairo_set_line_width(cr, 10);
        SetColor(cr, kGlowGold);
        cairo_stroke(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        RoundedRect(cr, kGlowPad + 5, kGlowPad + 5, kCardW - 10, kCardH - 10, kCardRadius - 5);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    });
    set.Add({"sparkle", 48, 48, kUiPpu}, [](cairo_t* cr, int w, int h) {
        const double c = w / 2.0;
        Glow(
            cr, [&](cairo_t* g) { Circle(g, c, c, w * 0.18); }, 8, kGlowGold);
        Star(cr, c, h / 2.0, w * 0.46, w * 0.1, 4);
        FillRadial(cr, c, h / 2.0, w * 0.46, kWhite, Lighter(kGlowGold, 0.3));
    });
}

// The ring as a band between two circles (filled even-odd), so a gradient can fill it.
void RingPath(cairo_t* cr, int size) {
    const double c = size / 2.0, outer = c - 6;
    cairo_new_path(cr);
    cairo_arc(cr, c, c, outer, 0, 2 * std::numbers::pi);
    cairo_new_sub_path(cr);
    cairo_arc(cr, c, c, outer - kRingWidth, 0, 2 * std::numbers::pi);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
}

void AddCountdownRing(SpriteSet& set) {
    set.Add({"countdown_track", kRing, kRing, kUiPpu}, [](cairo_t* cr, int w, int) {
        RingPath(cr, w);
        SetColor(cr, kDieSide);
        cairo_fill(cr);
    });
    set.Add({"countdown_ring", kRing, kRing, kUiPpu}, [](cairo_t* cr, int w, int h) {
        RingPath(cr, w);
        FillVertical(cr, 0, h, Lighter(kPrimaryTop, 0.15), kPrimaryEdge);
    });
}

}  // namespace

void AddOfferSprites(SpriteSet& set) {
    AddChoiceCard(set);
    AddCountdownRing(set);
}

}  // namespace assetgen
