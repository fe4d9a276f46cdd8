// The board plate, its cells and the marks the board puts on them.
#include "DiceArt.h"
#include "Palette.h"
#include "SpriteSet.h"

namespace assetgen {

namespace {

using namespace palette;

constexpr int kPitch = 162;     // cell pitch: 1.62 world units
constexpr int kCellSize = 152;  // the visible cell inside its pitch
constexpr double kCellRadius = 26;

// A cell sunk into the plate: lighter floor, shade falling from the top edge.
void DrawCell(cairo_t* cr, double x, double y) {
    auto shape = [=](cairo_t* c) { RoundedRect(c, x, y, kCellSize, kCellSize, kCellRadius); };
    shape(cr);
    SetColor(cr, kCell);
    cairo_fill(cr);
    InnerShadow(cr, shape, 0, 8, 12, Darker(kCellShade, 0.04));
    // A light lip on the lower edge completes the sunken look.
    RoundedRect(cr, x + 1, y + 1, kCellSize - 2, kCellSize - 2, kCellRadius - 1);
    cairo_set_line_width(cr, 2);
    SetColor(cr, kCellShade.WithAlpha(0.45));
    cairo_stroke(cr);
}

}  // namespace

void AddBoardSprites(SpriteSet& set) {
    const int inset = (kPitch - kCellSize) / 2;
    set.Add({"cell", kPitch, kPitch}, [=](cairo_t* cr, int, int) { DrawCell(cr, inset, inset); });

    // The contact shade under a die resting on a cell. It is all that grounds a rocket, whose
    // halves have no body, so it must read as a soft shadow on the floor rather than a block:
    // a faint footprint a little inside the die's, deepening towards the die's bottom edge, where
    // a die presses on the cell. Every layer fades out well inside the canvas, so no edge shows.
    set.Add({"cell_ao", kPitch, kPitch}, [=](cairo_t* cr, int w, int) {
        const double cx = w / 2.0, side = kDieSize - 24;
        DropShadow(
            cr, [&](cairo_t* c) { RoundedRect(c, cx - side / 2, 30, side, side - 12, 0.3 * side); },
            0, 0, 22, kInk.WithAlpha(0.09));
        DropShadow(
            cr, [&](cairo_t* c) { Ellipse(c, cx, 128, side * 0.46, 16); }, 0, 0, 18,
            kInk.WithAlpha(0.10));
        DropShadow(
            cr, [&](cairo_t* c) { Ellipse(c, cx, 143, side * 0.42, 5); }, 0, 0, 10,
            kInk.WithAlpha(0.16));
    });

    set.Add({"cell_highlight", kPitch, kPitch}, [=](cairo_t* cr, int, int) {
        RoundedRect(cr, inset, inset, kCellSize, kCellSize, kCellRadius);
        SetColor(cr, kWhite.WithAlpha(0.55));
        cairo_fill(cr);
        RoundedRect(cr, inset + 3, inset + 3, kCellSize - 6, kCellSize - 6, kCellRadius - 3);
        cairo_set_line_width(cr, 5);
        SetColor(cr, kWhite.WithAlpha(0.85));
        cairo_stroke(cr);
    });

    // The bomb's target: a red ring around the die it would destroy.
    const int ring = kDieSize + 24;
    set.Add({"bomb_highlight_dice", ring, ring}, [=](cairo_t* cr, int w, int) {
        auto shape = [=](cairo_t* c) { RoundedRect(c, 12, 12, w - 24, w - 24, 0.22 * (w - 24)); };
        Glow(
            cr,
            [&](cairo_t* c) {
                RoundedRect(c, 8, 8, w - 16, w - 16, 0.22 * (w - 16));
                RoundedRect(c, 16, 16, w - 32, w - 32, 0.22 * (w - 32));
            },
            12, kRed.WithAlpha(0.7));
        shape(cr);
        cairo_set_line_width(cr, 8);
        SetColor(cr, kRed);
        cairo_stroke(cr);
    });

    set.Add({"bomb_highlight_none", kPitch, kPitch}, [=](cairo_t* cr, int, int) {
        RoundedRect(cr, inset, inset, kCellSize, kCellSize, kCellRadius);
        SetColor(cr, kInk.WithAlpha(0.25));
        cairo_fill(cr);
    });

    // The plate with its 25 cells. The cells sit 4 px above the picture's centre (the plate's
    // front edge is below them), so the pivot is the centre of the grid.
    const int margin = 26, pad = 40, plate = 5 * kPitch + 2 * margin, size = plate + 2 * pad;
    const double lift = 4;
    set.Add({"board", size, size, kWorldPpu, 0.5, 0.5 + lift / size}, [=](cairo_t* cr, int, int) {
        auto shape = [=](cairo_t* c) { RoundedRect(c, pad, pad, plate, plate, 48); };
        DropShadow(cr, shape, 0, kShadowDy, kShadowBlur, kInk.WithAlpha(kShadowAlpha));
        RoundedRect(cr, pad, pad + 8, plate, plate - 8, 48);
        SetColor(cr, Darker(kCellShade, 0.06));
        cairo_fill(cr);
        RoundedRect(cr, pad, pad, plate, plate - 8, 48);
        FillVertical(cr, pad, pad + plate, Lighter(kBoardPlate, 0.15), kBoardPlate);
        for (int x = 0; x < 5; ++x)
            for (int y = 0; y < 5; ++y)
                DrawCell(cr, pad + margin + x * kPitch + inset,
                         pad + margin + y * kPitch + inset - lift);
    });
}

}  // namespace assetgen
