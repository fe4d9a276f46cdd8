// Interface plates and lettering: score digits, candy buttons, popup panel and ribbon, loading
// bar, the screen background and the game's name.
#include <algorithm>
#include <cmath>
#include <string>

#include "Palette.h"
#include "SpriteSet.h"

namespace assetgen {

namespace {

using namespace palette;

constexpr Rgba kWarm = Hex(0xFFD59A);  // bottom of the digits' and logo's inner gradient
constexpr double kButtonRadius = 28, kPanelRadius = 40;
constexpr double kEdge = 8, kPressedEdge = 2;  // candy button bottom edge, at rest and pressed

// A candy plate: a flat face over a darker bottom edge of `edge` px; the plate's total height
// stays h, so a pressed plate (thin edge) sits lower, as if pushed in.
void DrawCandy(cairo_t* cr, double w, double h, double r, const Rgba& top, const Rgba& edge,
               double edgeHeight) {
    double down = kEdge - edgeHeight, faceH = h - kEdge;
    RoundedRect(cr, 0, down, w, h - down, r);
    FillVertical(cr, down, h, edge, Darker(edge, 0.12));
    RoundedRect(cr, 0, down, w, faceH, r);
    FillVertical(cr, down, down + faceH, Lighter(top, 0.14), top);
    // Soft gloss on the upper half of the face.
    RoundedRect(cr, r * 0.45, down + 5, w - r * 0.9, faceH * 0.42, r * 0.7);
    FillVertical(cr, down + 5, down + 5 + faceH * 0.42, kWhite.WithAlpha(0.28),
                 kWhite.WithAlpha(0.04));
}

void AddButtons(SpriteSet& set) {
    const int w = 560, h = 160;
    const Border border{48, 48, 48, 40};
    struct Plate {
        const char* name;
        Rgba top, edge;
        double edge_height;
    };
    for (const Plate& p : {Plate{"button_primary", kPrimaryTop, kPrimaryEdge, kEdge},
                           Plate{"button_primary_pressed", kPrimaryTop, kPrimaryEdge, kPressedEdge},
                           Plate{"button_secondary", kSecondaryTop, kSecondaryEdge, kEdge}})
        set.Add({p.name, w, h, kUiPpu, 0.5, 0.5, border}, [p](cairo_t* cr, int cw, int ch) {
            DrawCandy(cr, cw, ch, kButtonRadius, p.top, p.edge, p.edge_height);
        });
    set.Add({"button_round", 130, 130, kUiPpu, 0.5, 0.5, {56, 60, 56, 56}},
            [](cairo_t* cr, int cw, int ch) {
                DrawCandy(cr, cw, ch, cw / 2.0, kSecondaryTop, kSecondaryEdge, kEdge);
            });
}

void AddPopupPlates(SpriteSet& set) {
    const int pad = 40, body = 280, size = body + 2 * pad, slice = pad + 48;
    set.Add({"panel", size, size, kUiPpu, 0.5, 0.5, {slice, slice, slice, slice}}, [=](cairo_t* cr,
                                                                                       int, int) {
        auto shape = [=](cairo_t* c) { RoundedRect(c, pad, pad, body, body, kPanelRadius); };
        DropShadow(cr, shape, 0, kShadowDy, kShadowBlur, kInk.WithAlpha(kShadowAlpha));
        shape(cr);
        FillVertical(cr, pad, pad + body, kWhite, Hex(0xFFF8F1));
    });

    // The title ribbon: a candy band with folded tails tucked behind both ends.
    set.Add({"ribbon", 760, 170, kUiPpu, 0.5, 0.5, {150, 0, 150, 0}}, [](cairo_t* cr, int w, int) {
        const double bandTop = 16, bandH = 112, tailTop = 52, tailH = 100, tailW = 130;
        for (int side : {-1, 1}) {
            double x0 = side < 0 ? 0 : w, inner = x0 - side * tailW;
            cairo_move_to(cr, x0, tailTop);
            cairo_line_to(cr, inner, tailTop);
            cairo_line_to(cr, inner, tailTop + tailH);
            cairo_line_to(cr, x0, tailTop + tailH);
            cairo_line_to(cr, x0 - side * 36, tailTop + tailH / 2);
            cairo_close_path(cr);
            SetColor(cr, kPrimaryEdge);
            cairo_fill(cr);
            // The fold where the tail turns under the band.
            double bandEnd = x0 - side * 70;
            cairo_move_to(cr, bandEnd, bandTop + bandH);
            cairo_line_to(cr, bandEnd - side * 60, tailTop + tailH);
            cairo_line_to(cr, bandEnd - side * 60, bandTop + bandH);
            cairo_close_path(cr);
            SetColor(cr, Darker(kPrimaryEdge, 0.3));
            cairo_fill(cr);
        }
        cairo_save(cr);
        cairo_translate(cr, 70, bandTop);
        DrawCandy(cr, w - 140, bandH, 22, kPrimaryTop, kPrimaryEdge, kEdge);
        cairo_restore(cr);
    });

    set.Add({"backdrop", 4, 4, kUiPpu}, [](cairo_t* cr, int w, int h) {
        cairo_rectangle(cr, 0, 0, w, h);
        SetColor(cr, kWhite);
        cairo_fill(cr);
    });
}

void AddLoadingBar(SpriteSet& set) {
    const int w = 600, h = 48;
    const Border border{24, 0, 24, 0};
    set.Add({"loading_bar_bg", w, h, kUiPpu, 0.5, 0.5, border}, [](cairo_t* cr, int cw, int ch) {
        auto shape = [=](cairo_t* c) { RoundedRect(c, 0, 0, cw, ch, ch / 2.0); };
        shape(cr);
        SetColor(cr, kInk.WithAlpha(0.16));
        cairo_fill(cr);
        InnerShadow(cr, shape, 0, 4, 8, kInk.WithAlpha(0.25));
    });
    set.Add({"loading_bar_fill", w, h, kUiPpu, 0.5, 0.5, border}, [](cairo_t* cr, int cw, int ch) {
        const double in = 5;
        RoundedRect(cr, in, in, cw - 2 * in, ch - 2 * in, ch / 2.0 - in);
        FillVertical(cr, in, ch - in, Lighter(kPrimaryTop, 0.2), kPrimaryEdge);
        RoundedRect(cr, in + 10, in + 4, cw - 2 * in - 20, (ch - 2 * in) * 0.35, 8);
        SetColor(cr, kWhite.WithAlpha(0.35));
        cairo_fill(cr);
    });
}

// Score digits: rounded, white with an ink outline and a warm inner gradient, all one width so
// a changing score never jitters.
void AddDigits(SpriteSet& set) {
    const int h = 110;
    const double outline = 14, fontSize = 118;
    double inkW = 0;
    {
        Surface probe = NewSurface(1, 1);
        Context cr(cairo_create(probe.get()));
        cairo_select_font_face(cr.get(), "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                               CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr.get(), fontSize);
        for (char d = '0'; d <= '9'; ++d) {
            cairo_text_extents_t e;
            std::string s(1, d);
            cairo_text_extents(cr.get(), s.c_str(), &e);
            inkW = std::max(inkW, e.width);
        }
    }
    const int w = static_cast<int>(std::ceil(inkW + outline + 6));
    for (int d = 0; d <= 9; ++d) {
        set.Add({"digit_" + std::to_string(d), w, h, kUiPpu}, [=](cairo_t* cr, int cw, int ch) {
            std::string text = std::to_string(d);
            double cx = cw / 2.0, cy = ch / 2.0 - 3;
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_set_line_width(cr, outline);
            // The ink outline, doubled lower down as the digit's thickness.
            CenteredTextPath(cr, text, fontSize * 0.78, cx, cy + 5);
            SetColor(cr, Darker(kInk, 0.2));
            cairo_stroke_preserve(cr);
            cairo_fill(cr);
            CenteredTextPath(cr, text, fontSize * 0.78, cx, cy);
            SetColor(cr, kInk);
            cairo_stroke_preserve(cr);
            FillVertical(cr, cy - 40, cy + 40, kWhite, kWarm);
        });
    }
}

// Drawn at half the reference screen's size and stretched over it: the same soft gradient and
// faint dots at a quarter of the pixels to decode and hold.
void AddBackground(SpriteSet& set) {
    set.Add({"background", 540, 960, kUiPpu}, [](cairo_t* cr, int width, int height) {
        cairo_scale(cr, 0.5, 0.5);
        const int w = width * 2, h = height * 2;
        cairo_rectangle(cr, 0, 0, w, h);
        FillVertical(cr, 0, h, kBackgroundTop, kBackgroundBottom);
        // Faint dots on a staggered grid.
        const double step = 54;
        for (int row = 0; row * step < h + step; ++row)
            for (int col = 0; col * step < w + step; ++col)
                Circle(cr, col * step + (row % 2 ? step / 2 : 0), row * step, 5);
        SetColor(cr, Hex(0xD9573B, 0.06));
        cairo_fill(cr);
    });
}

// "Pipsaw": chunky letters, each in a pip colour, with a white rim, an ink outline and a bounce.
void AddLogo(SpriteSet& set) {
    set.Add({"logo", 820, 300, kUiPpu}, [](cairo_t* cr, int w, int h) {
        const std::string letters = "Pipsaw";
        const double size = 190, advanceScale = 0.98;
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, size);
        cairo_text_extents_t all;
        cairo_text_extents(cr, letters.c_str(), &all);
        double x = (w - all.x_advance * advanceScale) / 2, baseline = h / 2.0 + 62;
        WithShadow(
            cr,
            [&](cairo_t* c) {
                cairo_select_font_face(c, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                                       CAIRO_FONT_WEIGHT_BOLD);
                cairo_set_font_size(c, size);
                cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
                // Outline of every letter first, then the rims, then the faces, so a letter
                // never cuts into its neighbour.
                for (int pass = 0; pass < 3; ++pass) {
                    double lx = x;
                    for (size_t i = 0; i < letters.size(); ++i) {
                        std::string ch(1, letters[i]);
                        cairo_text_extents_t e;
                        cairo_text_extents(c, ch.c_str(), &e);
                        double lift = i % 2 ? -10 : 6, tilt = (i % 2 ? 4 : -4) * M_PI / 180;
                        Rgba color = PipColor(static_cast<int>(i) + 1);
                        Rotated turn(c, lx + e.x_advance / 2, baseline - 60, tilt);
                        cairo_move_to(c, lx, baseline + lift);
                        cairo_text_path(c, ch.c_str());
                        if (pass == 0) {
                            cairo_set_line_width(c, 34);
                            SetColor(c, kInk);
                            cairo_stroke_preserve(c);
                            cairo_fill(c);
                        } else if (pass == 1) {
                            cairo_set_line_width(c, 18);
                            SetColor(c, kWhite);
                            cairo_stroke_preserve(c);
                            cairo_fill(c);
                        } else {
                            FillVertical(c, baseline + lift - 140, baseline + lift,
                                         Lighter(color, 0.25), color);
                        }
                        lx += e.x_advance * advanceScale;
                    }
                }
            },
            10, 12, kInk.WithAlpha(0.3));
    });
}

}  // namespace

void AddInterfaceSprites(SpriteSet& set) {
    AddDigits(set);
    AddButtons(set);
    AddPopupPlates(set);
    AddLoadingBar(set);
    AddBackground(set);
    AddLogo(set);
}

}  // namespace assetgen
