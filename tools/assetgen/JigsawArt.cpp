// The jigsaw pieces' shapes and the jigsaw screen's own sprites.
//
// `jigsaw_mask` is the atlas of piece shapes: 7 by 7 cells, each the square a clip's quad spans
// (ClipScale cells of the picture grid wide, the piece's own cell in the middle). Every piece of
// the 6 by 8 picture grid is drawn into the cell it looks up, from one set of edge curves: the
// curve of an inner edge is computed once and both neighbours trace exactly the same points, one
// as its tab and the other as its blank. Each shape is drawn a little fat (a stroke along its
// outline), so neighbours overlap by about a pixel and no background shows through the seam of a
// finished picture; outer edges are straight. `jigsaw_mask_shadow` is the same layout, small and
// blurred, for the clips' shadows.
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "ContactSheet.h"
#include "Palette.h"
#include "SpriteSet.h"
#include "jigsaw/play/JigsawMaskLayout.h"

namespace assetgen {

namespace {

using namespace palette;
namespace layout = ZEPT::mask_layout;

constexpr int kCells = layout::kAtlasCells;
constexpr int kColumns = layout::kColumns68, kRows = layout::kRows68;
constexpr int kMaskCell = 256, kShadowCell = 64;
constexpr double kMargin = (layout::kClipScale - 1) / 2;  // picture cells past the piece's own
constexpr double kFat = 3;                                // outline stroke, mask pixels

struct Pt {
    double x, y;
};

// Deterministic per-edge variation.
class Rng {
  public:
    explicit Rng(uint32_t seed) : s_(seed) {}
    double Next() {  // [0, 1)
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return (s_ & 0xFFFFFF) / double(0x1000000);
    }
    double Range(double a, double b) { return a + (b - a) * Next(); }

  private:
    uint32_t s_;
};

Pt Cubic(Pt a, Pt b, Pt c, Pt d, double t) {
    double u = 1 - t;
    double k0 = u * u * u, k1 = 3 * u * u * t, k2 = 3 * u * t * t, k3 = t * t * t;
    return {k0 * a.x + k1 * b.x + k2 * c.x + k3 * d.x, k0 * a.y + k1 * b.y + k2 * c.y + k3 * d.y};
}

// One edge's tab as points (along 0..1, height), the tab pointing to +height.
std::vector<Pt> TabCurve(Rng& rng) {
    const double c = 0.5 + rng.Range(-0.05, 0.05), k = rng.Range(0.9, 1.08);
    const double neck = rng.Range(0.09, 0.11), head = rng.Range(0.15, 0.17);
    // Control points around the tab's centre: (offset along, height).
    const Pt p[19] = {{-0.5, 0},     {-0.3, 0.02},         {-neck - 0.01, -0.02},
                      {-neck, 0.02}, {-neck + 0.01, 0.06}, {-head - 0.05, 0.12},
                      {-head, 0.19}, {-head + 0.04, 0.27}, {-0.07, 0.31},
                      {0, 0.31},     {0.07, 0.31},         {head - 0.04, 0.27},
                      {head, 0.19},  {head + 0.05, 0.12},  {neck - 0.01, 0.06},
                      {neck, 0.02},  {neck + 0.01, -0.02}, {0.3, 0.02},
                      {0.5, 0}};
    std::vector<Pt> points;
    constexpr int kSteps = 24;
    for (int seg = 0; seg < 6; ++seg)
        for (int i = seg == 0 ? 0 : 1; i <= kSteps; ++i) {
            Pt q = Cubic(p[3 * seg], p[3 * seg + 1], p[3 * seg + 2], p[3 * seg + 3],
                         double(i) / kSteps);
            points.push_back({c + q.x, q.y * k});
        }
    points.front().x = 0;
    points.back().x = 1;
    return points;
}

// Every inner edge of the 6 by 8 grid, in picture-cell units (x right, y up).
class Edges {
  public:
    Edges() {
        Rng rng(0x5EED1234u);
        for (int line = 1; line < kRows; ++line)
            for (int col = 0; col < kColumns; ++col)
                horizontal_[line][col] =
                    Place(TabCurve(rng), rng.Next() < 0.5 ? 1 : -1, [=](double t, double h) {
                        return Pt{col + t, line + h};
                    });
        for (int line = 1; line < kColumns; ++line)
            for (int row = 0; row < kRows; ++row)
                vertical_[line][row] =
                    Place(TabCurve(rng), rng.Next() < 0.5 ? 1 : -1, [=](double t, double h) {
                        return Pt{line + h, row + t};
                    });
    }

    // The outline of piece (x, y), counter-clockwise from its bottom-left corner.
    std::vector<Pt> Outline(int x, int y) const {
        std::vector<Pt> out;
        auto add = [&](const std::vector<Pt>& edge, bool reverse) {
            if (reverse)
                out.insert(out.end(), edge.rbegin(), edge.rend());
            else
                out.insert(out.end(), edge.begin(), edge.end());
        };
        auto straight = [](Pt a, Pt b) { return std::vector<Pt>{a, b}; };
        add(y == 0 ? straight({double(x), 0}, {x + 1.0, 0}) : horizontal_[y][x], false);
        add(x + 1 == kColumns ? straight({double(kColumns), double(y)}, {double(kColumns), y + 1.0})
                              : vertical_[x + 1][y],
            false);
        add(y + 1 == kRows ? straight({double(x), double(kRows)}, {x + 1.0, double(kRows)})
                           : horizontal_[y + 1][x],
            true);
        add(x == 0 ? straight({0, double(y)}, {0, y + 1.0}) : vertical_[x][y], true);
        return out;
    }

  private:
    template <class Map>
    static std::vector<Pt> Place(const std::vector<Pt>& curve, int sign, Map map) {
        std::vector<Pt> placed;
        placed.reserve(curve.size());
        for (Pt p : curve) placed.push_back(map(p.x, sign * p.y));
        return placed;
    }
    std::array<std::array<std::vector<Pt>, kColumns>, kRows> horizontal_;
    std::array<std::array<std::vector<Pt>, kRows>, kColumns> vertical_;
};

// The atlas cell (column, row from the bottom) of piece `index`.
void CellOf(int index, int& column, int& row) {
    int cell = layout::MaskCell(kColumns, kRows, index);
    column = cell % kCells;
    row = cell / kCells;
}

// Traces piece (x, y) into a cell of `size` pixels whose top-left corner is (ox, oy).
void TracePiece(cairo_t* cr, const Edges& edges, int x, int y, double ox, double oy, double size) {
    const double scale = size / layout::kClipScale;
    const double left = x - kMargin, bottom = y - kMargin;
    bool first = true;
    for (Pt p : edges.Outline(x, y)) {
        double px = ox + (p.x - left) * scale, py = oy + size - (p.y - bottom) * scale;
        if (first)
            cairo_move_to(cr, px, py);
        else
            cairo_line_to(cr, px, py);
        first = false;
    }
    cairo_close_path(cr);
}

// A square piece with straight sides, for the one cell no piece of the 6 by 8 grid uses.
void TraceSquare(cairo_t* cr, double ox, double oy, double size) {
    const double inset = kMargin / layout::kClipScale * size;
    cairo_rectangle(cr, ox + inset, oy + inset, size - 2 * inset, size - 2 * inset);
}

void DrawMaskAtlas(cairo_t* cr, const Edges& edges) {
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, kFat);
    std::array<bool, kCells * kCells> used{};
    for (int p = 0; p < kColumns * kRows; ++p) {
        int column, row;
        CellOf(p, column, row);
        used[row * kCells + column] = true;
        const double ox = column * kMaskCell, oy = (kCells - 1 - row) * kMaskCell;
        cairo_save(cr);
        cairo_rectangle(cr, ox, oy, kMaskCell, kMaskCell);
        cairo_clip(cr);
        TracePiece(cr, edges, p % kColumns, p / kColumns, ox, oy, kMaskCell);
        cairo_fill_preserve(cr);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    for (int cell = 0; cell < kCells * kCells; ++cell)
        if (!used[cell]) {
            TraceSquare(cr, (cell % kCells) * kMaskCell, (kCells - 1 - cell / kCells) * kMaskCell,
                        kMaskCell);
            cairo_fill(cr);
        }
}

// Each shape blurred on its own little surface, so no shadow spills into a neighbouring cell.
void DrawShadowAtlas(cairo_t* cr, const Edges& edges) {
    for (int cell = 0; cell < kCells * kCells; ++cell) {
        int piece = -1;
        for (int p = 0; p < kColumns * kRows; ++p)
            if (layout::MaskCell(kColumns, kRows, p) == cell) piece = p;
        Surface one = NewSurface(kShadowCell, kShadowCell);
        {
            Context c(cairo_create(one.get()));
            cairo_set_source_rgba(c.get(), 1, 1, 1, 1);
            if (piece >= 0)
                TracePiece(c.get(), edges, piece % kColumns, piece / kColumns, 0, 0, kShadowCell);
            else
                TraceSquare(c.get(), 0, 0, kShadowCell);
            cairo_fill(c.get());
        }
        cairo_surface_flush(one.get());
        Blur(one.get(), 4);
        cairo_set_source_surface(cr, one.get(), (cell % kCells) * kShadowCell,
                                 (kCells - 1 - cell / kCells) * kShadowCell);
        cairo_paint(cr);
    }
}

}  // namespace

void AddJigsawSprites(SpriteSet& set) {
    static const Edges edges;
    set.Add({"jigsaw_mask", kCells * kMaskCell, kCells * kMaskCell},
            [](cairo_t* cr, int, int) { DrawMaskAtlas(cr, edges); });
    set.Add({"jigsaw_mask_shadow", kCells * kShadowCell, kCells * kShadowCell},
            [](cairo_t* cr, int, int) { DrawShadowAtlas(cr, edges); });

    // The burst at the last piece of a finished picture: a soft four-pointed star.
    set.Add({"jigsaw_sparkle", 256, 256}, [](cairo_t* cr, int w, int h) {
        Glow(
            cr, [&](cairo_t* c) { Circle(c, w / 2.0, h / 2.0, 60); }, 40, Hex(0xFFF2B3, 0.9));
        Star(cr, w / 2.0, h / 2.0, 120, 22, 4);
        FillRadial(cr, w / 2.0, h / 2.0, 120, kWhite, Hex(0xFFD56B, 0.6));
    });
}

Surface JigsawMaskContactSheet() {
    SpriteSet cells;
    static const Edges edges;
    for (int cell = 0; cell < kCells * kCells; ++cell) {
        int piece = -1;
        for (int p = 0; p < kColumns * kRows; ++p)
            if (layout::MaskCell(kColumns, kRows, p) == cell) piece = p;
        std::string name = "cell " + std::to_string(cell) +
                           (piece >= 0 ? ", piece " + std::to_string(piece) : ", unused");
        cells.Add({name, kMaskCell / 2, kMaskCell / 2}, [piece](cairo_t* cr, int w, int) {
            // The piece's own cell, then its shape over it.
            const double inset = kMargin / layout::kClipScale * w;
            cairo_rectangle(cr, inset, inset, w - 2 * inset, w - 2 * inset);
            SetColor(cr, kInk.WithAlpha(0.15));
            cairo_fill(cr);
            if (piece >= 0)
                TracePiece(cr, edges, piece % kColumns, piece / kColumns, 0, 0, w);
            else
                TraceSquare(cr, 0, 0, w);
            SetColor(cr, kSecondaryTop.WithAlpha(0.85));
            cairo_fill_preserve(cr);
            SetColor(cr, kInk);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        });
    }
    return ContactSheet(cells);
}

}  // namespace assetgen
