// The main menu's gallery: picture frames in four colours, the number tab, the strip behind the
// cards, the lock badge and the eye of the show button.
#include <cmath>
#include <string>

#include "Palette.h"
#include "SpriteSet.h"

namespace assetgen {

namespace {

using namespace palette;

// Frame: a coloured band around an opening with rounded corners, its centre left empty so the
// picture shows through; drawn over the picture, it also rounds the picture's corners.
constexpr int kFramePad = 30;        // room for the shadow
constexpr double kFrameBand = 26;    // band width
constexpr double kFrameOuterR = 44;  // popups' 40 px, a little rounder outside
constexpr double kFrameInnerR = 26;
constexpr int kFrameBody = 200;

void AddFrames(SpriteSet& set) {
    const Rgba colours[] = {kPrimaryTop, kSecondaryTop, kGreen, kViolet};
    const int size = kFrameBody + 2 * kFramePad;
    const int slice = kFramePad + static_cast<int>(kFrameBand) + 34;
    for (int i = 0; i < 4; ++i) {
        const Rgba c = colours[i];
        set.Add({"photo_frame_" + std::to_string(i),
                 size,
                 size,
                 kUiPpu,
                 0.5,
                 0.5,
                 {slice, slice, slice, slice}},
                [c](cairo_t* cr, int, int) {
                    const double x = kFramePad, w = kFrameBody, b = kFrameBand;
                    auto outer = [=](cairo_t* k) { RoundedRect(k, x, x, w, w, kFrameOuterR); };
                    auto ring = [=](cairo_t* k) {
                        cairo_set_fill_rule(k, CAIRO_FILL_RULE_EVEN_ODD);
                        RoundedRect(k, x, x, w, w, kFrameOuterR);
                        RoundedRect(k, x + b, x + b, w - 2 * b, w - 2 * b, kFrameInnerR);
                    };
                    DropShadow(cr, outer, 0, kShadowDy, kShadowBlur, kInk.WithAlpha(kShadowAlpha));
                    // The shadow must not darken the opening.
                    cairo_save(cr);
                    RoundedRect(cr, x + b, x + b, w - 2 * b, w - 2 * b, kFrameInnerR);
                    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
                    cairo_fill(cr);
                    cairo_restore(cr);
                    ring(cr);
                    FillVertical(cr, x, x + w, Lighter(c, 0.18), Darker(c, 0.08));
                    // A white rim along the opening, like a mount.
                    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
                    RoundedRect(cr, x + b - 7, x + b - 7, w - 2 * b + 14, w - 2 * b + 14,
                                kFrameInnerR + 6);
                    RoundedRect(cr, x + b, x + b, w - 2 * b, w - 2 * b, kFrameInnerR);
                    SetColor(cr, kWhite);
                    cairo_fill(cr);
                    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
                    // Gloss along the top of the band.
                    RoundedRect(cr, x + 14, x + 5, w - 28, 9, 4.5);
                    SetColor(cr, kWhite.WithAlpha(0.35));
                    cairo_fill(cr);
                });
    }
}

// The number above a card: a white pill with an ink outline.
void AddNumberTab(SpriteSet& set) {
    set.Add(
        {"gallery_tab", 180, 96, kUiPpu, 0.5, 0.5, {46, 0, 46, 0}}, [](cairo_t* cr, int w, int h) {
            auto shape = [=](cairo_t* k) { RoundedRect(k, 8, 6, w - 16, h - 20, (h - 20) / 2.0); };
            DropShadow(cr, shape, 0, 5, 8, kInk.WithAlpha(0.2));
            shape(cr);
            SetColor(cr, kWhite);
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 5);
            SetColor(cr, kInk.WithAlpha(0.85));
            cairo_stroke(cr);
        });
}

// Behind the cards: a soft wavy band with a row of dots, two pages wide when laid out.
void AddStrip(SpriteSet& set) {
    set.Add({"gallery_strip", 1080, 360, kUiPpu}, [](cairo_t* cr, int w, int h) {
        const double mid = h / 2.0, amp = 34, waves = 2;
        auto wave = [&](double offset, double thickness) {
            cairo_move_to(cr, 0, mid + offset);
            for (int x = 0; x <= w; x += 8)
                cairo_line_to(cr, x, mid + offset + amp * std::sin(x * 2 * M_PI * waves / w));
            for (int x = w; x >= 0; x -= 8)
                cairo_line_to(
                    cr, x,
                    mid + offset + thickness + amp * std::sin(x * 2 * M_PI * waves / w + 0.5));
            cairo_close_path(cr);
        };
        wave(-110, 200);
        SetColor(cr, Hex(0xFFC9A8, 0.55));
        cairo_fill(cr);
        wave(-60, 110);
        SetColor(cr, Hex(0xFFB38F, 0.45));
        cairo_fill(cr);
        for (int i = 0; i < 12; ++i) {
            double x = (i + 0.5) * w / 12.0;
            Circle(cr, x, mid + 120 + amp * std::sin(x * 2 * M_PI * waves / w + 0.5), 7);
        }
        SetColor(cr, kWhite.WithAlpha(0.7));
        cairo_fill(cr);
    });
}

// A padlock on a round ink badge.
void AddLock(SpriteSet& set) {
    set.Add({"icon_lock", 150, 150, kUiPpu}, [](cairo_t* cr, int w, int h) {
        const double cx = w / 2.0, cy = h / 2.0;
        auto badge = [=](cairo_t* k) { Circle(k, cx, cy, 62); };
        DropShadow(cr, badge, 0, 6, 12, kInk.WithAlpha(0.3));
        badge(cr);
        SetColor(cr, kInk.WithAlpha(0.88));
        cairo_fill(cr);
        cairo_set_line_width(cr, 11);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_arc(cr, cx, cy - 8, 20, M_PI, 2 * M_PI);
        cairo_line_to(cr, cx + 20, cy + 4);
        cairo_move_to(cr, cx - 20, cy + 4);
        cairo_line_to(cr, cx - 20, cy - 8);
        SetColor(cr, kWhite);
        cairo_stroke(cr);
        RoundedRect(cr, cx - 32, cy, 64, 46, 10);
        FillVertical(cr, cy, cy + 46, kCoin, kOrange);
        Circle(cr, cx, cy + 20, 7);
        SetColor(cr, kInk);
        cairo_fill(cr);
    });
}

// The show button's eye, white like the other button icons.
void AddEye(SpriteSet& set) {
    set.Add({"icon_eye", 96, 96, kUiPpu}, [](cairo_t* cr, int w, int h) {
        const double cx = w / 2.0, cy = h / 2.0;
        cairo_move_to(cr, 8, cy);
        cairo_curve_to(cr, 28, cy - 34, 68, cy - 34, 88, cy);
        cairo_curve_to(cr, 68, cy + 34, 28, cy + 34, 8, cy);
        cairo_close_path(cr);
        SetColor(cr, kWhite);
        cairo_fill(cr);
        Circle(cr, cx, cy, 15);
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_fill(cr);
        cairo_restore(cr);
        Circle(cr, cx, cy, 8);
        SetColor(cr, kWhite);
        cairo_fill(cr);
    });
}

}  // namespace

void AddGallerySprites(SpriteSet& set) {
    AddFrames(set);
    AddNumberTab(set);
    AddStrip(set);
    AddLock(set);
    AddEye(set);
}

}  // namespace assetgen
