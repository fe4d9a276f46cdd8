/*
 * Draws all sprites of a set onto one sheet, ten to a row in the set's order, each on a grey tile
 * with its name below. ContactSheet sizes the sheet from the number of sprites and hands each
 * one's corner to DrawTile.
 */
#include "ContactSheet.h"

#include <algorithm>

#include "Palette.h"

namespace assetgen {

namespace {

constexpr int kColumns = 10, kTile = 168, kPicture = 140, kLabel = 26, kMargin = 24;

void DrawTile(cairo_t* cr, const Sprite& sprite, double x, double y) {
    RoundedRect(cr, x + 4, y + 4, kTile - 8, kTile - 8, 14);
    SetColor(cr, Hex(0xDCDAE2));
    cairo_fill(cr);
    int w = sprite.info.width, h = sprite.info.height;
    // Small sprites keep their pixels, large ones shrink to fit.
    double scale = std::min(1.0, static_cast<double>(kPicture) / std::max(w, h));
    // Centres the scaled picture in its tile. A 300 x 320 sprite gets the scale 140 / 320 =
    // 0.4375, so it starts 14 px below the tile's top.
    cairo_save(cr);
    cairo_translate(cr, x + (kTile - w * scale) / 2, y + (kTile - h * scale) / 2);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, sprite.pixels.get(), 0, 0);
    // Applies to the current source only, so it must follow the call that sets it.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 13);
    cairo_text_extents_t e;
    cairo_text_extents(cr, sprite.info.name.c_str(), &e);
    cairo_move_to(cr, x + (kTile - e.x_advance) / 2, y + kTile + 17);
    SetColor(cr, palette::kInk);
    cairo_show_text(cr, sprite.info.name.c_str());
}

}  // namespace

Surface ContactSheet(const SpriteSet& set) {
    const auto& sprites = set.Sprites();
    // Rounds up: 23 sprites give 32 / 10 = 3 rows, and an empty set gives none, leaving just the
    // margins.
    int rows = (static_cast<int>(sprites.size()) + kColumns - 1) / kColumns;
    int width = 2 * kMargin + kColumns * kTile;
    int height = 2 * kMargin + rows * (kTile + kLabel);
    Surface sheet = NewSurface(width, height);
    Context cr(cairo_create(sheet.get()));
    cairo_rectangle(cr.get(), 0, 0, width, height);
    SetColor(cr.get(), Hex(0xC9C6D1));
    cairo_fill(cr.get());
    for (size_t i = 0; i < sprites.size(); ++i) {
        int col = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
        DrawTile(cr.get(), sprites[i], kMargin + col * kTile, kMargin + row * (kTile + kLabel));
    }
    // Finishes pending drawing before the caller reads the pixels.
    cairo_surface_flush(sheet.get());
    return sheet;
}

}  // namespace assetgen
