// The thirty jigsaw scenes. Each family of scenes is one function with a palette; the list at
// the end gives every picture its family, colours and loop length.
#include <cmath>
#include <string>

#include "PictureArt.h"

namespace assetgen {

namespace {

using namespace art;

// The three colours become gradient stops in Heavens. The night flag does more than pick a
// palette: Heavens adds stars and glints for it, Seascape dims its clouds and Dunes swaps clouds
// for glints. It comes last with a default, so a list of three colours means a day sky.
struct Sky {
    Rgba top, middle, horizon;
    bool night = false;
};

// Call this before any other painting, because the band covers the full height and would hide
// earlier work. The horizon comes in pixels but stops are fractions of the band, hence the
// division by H. With Seascape's 600, the middle colour sits at y 330 and the horizon colour at
// 600, then stays flat to the bottom.
void Heavens(Picture& p, Rng& rng, const Sky& sky, double horizon) {
    // The sky runs down behind everything, so no scene leaves a gap under its horizon.
    Band(p.Scene(), 0, H,
         {{0, sky.top},
          {0.55 * horizon / H, sky.middle},
          {horizon / H, sky.horizon},
          {1, sky.horizon}});
    Wisps(p.Scene(), 20, horizon - 60, 40, rng,
          sky.night ? Hex(0x8A9AE8) : Lighter(sky.horizon, 0.6));
    // These draws happen only for night skies, so turning the flag on or off shifts the random
    // sequence and moves whatever the scene places afterwards.
    if (sky.night) {
        Stars(p.Scene(), 0, horizon - 40, 360, rng, Hex(0xFFFFFF));
        Glints(p, rng, 10, 10, horizon * 0.7, Hex(0xFFF6D8), 30);
    }
}

// Faraway clouds painted into the scene: they stay put behind the drifting ones.
void StillClouds(Picture& p, Rng& rng, int count, double y0, double y1, const Rgba& light,
                 const Rgba& shade) {
    for (int i = 0; i < count; ++i) {
        double w = rng.Uniform(120, 260);
        // The range for x lets a cloud hang up to 60 pixels over either edge, so the clouds don't
        // look fitted to the frame. Subtracting w keeps the right overhang the same for wide and
        // narrow clouds.
        Cloud(p.Scene(), rng.Uniform(-60, W - w + 60), rng.Uniform(y0, y1), w, w * 0.32, rng, light,
              shade);
    }
}

// Expects y0 < y1, since the size formula divides by their difference, and a sails list with at
// least one colour. Sail colours cycle in list order while the stripe is a random pick, so the two
// can match.
void Boats(Picture& p, Rng& rng, int count, double y0, double y1, const std::vector<Rgba>& sails) {
    for (int i = 0; i < count; ++i) {
        // The middle of one of count equal slots: three boats start at 1/6, 1/2 and 5/6 of the
        // width. The jitter of up to 60 pixels below then breaks the even spacing without bunching
        // them together.
        double t = (i + 0.5) / count;
        double y = y0 + (y1 - y0) * rng.Uniform(0.1, 1);
        // Size follows depth. A boat a tenth of the way down gets 0.57 and a surface of 85 x 108,
        // while one at y1 gets 1.2 and about 180 x 228, so nearer boats look larger.
        double s = 0.5 + 0.7 * (y - y0) / (y1 - y0);
        int w = static_cast<int>(150 * s), h = static_cast<int>(190 * s);
        std::string name = p.NextName("boat");
        Rgba hull = rng.Pick(std::vector<Rgba>{Hex(0xB5523B), Hex(0x2F4A7A), Hex(0xF2EEE6)});
        Rgba sail = sails[static_cast<size_t>(i) % sails.size()], stripe = rng.Pick(sails);
        // Subtracting h makes y the bottom of the boat's box, so it is the hull that sits at the
        // chosen depth. The callback refers to this iteration's locals, so it is valid only until
        // the iteration ends.
        p.AddActor(name, W * t - w / 2.0 + rng.Uniform(-60, 60), y - h, w, h,
                   [&](cairo_t* cr, int bw, int bh) { Sailboat(cr, bw, bh, hull, sail, stripe); });
        // The vertical amount scales with the boat, so distant boats bob less than near ones. The
        // random choice of 0 or 0.5 for the rotation keeps the fleet from rocking in unison.
        p.Sway(name, "position", {rng.Uniform(-14, 14), 5 * s}, 2, 0);
        p.Sway(name, "rotation", {2.5}, 1, rng.Uniform() < 0.5 ? 0 : 0.5);
    }
}

// AllPictures fills this by position, so the field order is part of the contract. The three flags
// are last and optional: the palm beach passes only the first, the harbour passes all three to
// turn the island off and the skyline on.
struct SeaLook {
    Sky sky;
    Rgba far, near, wave, sun;
    double sunX, sunY, sunR;
    bool beach = false, skyline = false, island = true;
};

// Paints back to front: sky, sun, still clouds, land on the horizon, water, then sand and palms.
// The drifting clouds, boats and glints are added last as moving layers, and their height ranges
// are worked out from horizon and waterEnd, so they follow if either changes.
void Seascape(Picture& p, Rng& rng, const SeaLook& s) {
    cairo_t* cr = p.Scene();
    const double horizon = 600;
    Heavens(p, rng, s.sky, horizon);
    Light(cr, s.sunX, s.sunY, s.sunR * 4, s.sun.WithAlpha(0.45));
    Circle(cr, s.sunX, s.sunY, s.sunR);
    // The gradient is centred up and left of the disc by 0.3 of its radius, which makes a flat
    // circle read as a ball. For a radius of 46 the highlight is 13.8 pixels off centre on each
    // axis.
    FillRadial(cr, s.sunX - s.sunR * 0.3, s.sunY - s.sunR * 0.3, s.sunR * 1.3, Lighter(s.sun, 0.6),
               s.sun);
    Rgba cloudLight = s.sky.night ? Hex(0x6E7AB0, 0.45) : Hex(0xFFFFFF, 0.95);
    Rgba cloudShade = s.sky.night ? Hex(0x2A2F55, 0.35) : Mix(s.sky.horizon, Hex(0x8A7FA8), 0.5);
    StillClouds(p, rng, 5, 120, horizon - 160, cloudLight, cloudShade);
    // The land's base lies two pixels below the horizon and the water is painted afterwards from
    // the horizon itself, so no strip of sky shows between them. A snow line of 1 means no snow.
    // Both optional layers draw random numbers, so switching one also rearranges what comes later
    // in the picture.
    if (s.island)
        Range(cr, horizon + 2, 110, 2.2, rng.Int(1, 999), Mix(s.far, Hex(0x3B3355), 0.5),
              Mix(s.far, Hex(0x3B3355), 0.3), 1);
    if (s.skyline)
        Skyline(cr, horizon + 2, 60, 230, Mix(s.far, Hex(0x1A1030), 0.6),
                {Hex(0xFFD27A), Hex(0xFFF1C9), Hex(0xFF9E6B)}, 0.45, rng);
    // With a beach, the water, its reflection, the boats and the glints all stop against this
    // value, leaving the lowest 260 pixels for sand.
    double waterEnd = s.beach ? H - 260 : H;
    Water(cr, horizon, waterEnd, s.far, s.near, s.wave, rng);
    Reflection(cr, s.sunX, horizon + 4, waterEnd, 60, Lighter(s.sun, 0.4), rng);
    if (s.beach) {
        cairo_move_to(cr, 0, waterEnd + 30);
        cairo_curve_to(cr, W * 0.3, waterEnd - 10, W * 0.7, waterEnd + 40, W, waterEnd);
        cairo_line_to(cr, W, H);
        cairo_line_to(cr, 0, H);
        cairo_close_path(cr);
        FillVertical(cr, waterEnd, H, Hex(0xF4D29C), Hex(0xD9A66A));
        // The shore curve's control points lie at most 40 pixels below waterEnd, and a Bezier
        // curve stays within the hull of its control points. Starting the pebble centres at that
        // depth therefore keeps them on the sand.
        for (int i = 0; i < 160; ++i) {  // shells and pebbles
            Ellipse(cr, rng.Uniform(0, W), rng.Uniform(waterEnd + 40, H), rng.Uniform(2, 6),
                    rng.Uniform(1.5, 4));
            cairo_set_source_rgba(cr, 1, 1, 1, rng.Uniform(0.2, 0.6));
            cairo_fill(cr);
        }
        // The leans have opposite signs, so the two palms tilt in opposite directions and frame
        // the picture. They come after the sand so that their feet stand on it.
        Palm(cr, 110, H - 60, 520, 0.25, Hex(0x2E8B57));
        Palm(cr, W - 90, H - 20, 620, -0.2, Hex(0x3A9A5B));
    }
    DriftingClouds(p, rng, 3, 90, horizon - 260, cloudLight, cloudShade);
    // Two boats rather than three with a beach, since the strip of water is 260 pixels shorter.
    // The top of the range stays 60 pixels under the horizon, so a boat's bottom edge is never up
    // in the sky.
    Boats(p, rng, s.beach ? 2 : 3, horizon + 60, waterEnd - 120,
          {Hex(0xFFFFFF), Hex(0xE8505B), Hex(0xF5A623), Hex(0x3C8CE7)});
    Glints(p, rng, 9, horizon + 20, waterEnd - 20, Lighter(s.sun, 0.5));
}

// The number of ranges also decides where the lake begins, because Mountains steps down once for
// each entry before it sets the shore.
struct RangeLook {
    Sky sky;
    std::vector<Rgba> ranges;  // far to near
    Rgba sun, lake, pine;
    double snow;
};

void Mountains(Picture& p, Rng& rng, const RangeLook& m) {
    cairo_t* cr = p.Scene();
    Heavens(p, rng, m.sky, 760);
    Light(cr, W * 0.62, 560, 380, m.sun.WithAlpha(0.55));
    Circle(cr, W * 0.62, 560, 70);
    FillRadial(cr, W * 0.62, 560, 70, Lighter(m.sun, 0.7), m.sun);
    StillClouds(p, rng, 4, 160, 420, Hex(0xFFFFFF, 0.6), Mix(m.sky.middle, Hex(0x6A5A8A), 0.4));
    double base = 560;
    // Each range starts 90 pixels lower and is 35 pixels less tall and rougher than the one
    // behind, so the farther ridges stay visible. Four ranges get bases of 650, 740, 830 and 920
    // and heights of 260, 225, 190 and 155. Only the farthest takes the snow line. The height
    // stays positive for up to eight ranges; a ninth would get -20.
    for (size_t i = 0; i < m.ranges.size(); ++i) {
        const Rgba& c = m.ranges[i];
        base += 90;
        Range(cr, base, 260 - i * 35.0, 2.5 + i, rng.Int(1, 9999), Lighter(c, 0.15), Darker(c, 0.2),
              i == 0 ? m.snow : 1.0);
    }
    // Base still holds the nearest range's value here, so four ranges put the shore at 960. The
    // banks, pines, reflection and glints are placed from it.
    double shore = base + 40;
    Water(cr, shore, H, m.lake, Darker(m.lake, 0.3), Lighter(m.sun, 0.3), rng);
    Reflection(cr, W * 0.62, shore + 4, H, 50, Lighter(m.sun, 0.4), rng);
    // Wooded banks on both sides of the lake.
    for (double side : {0.0, W}) {
        // Each ellipse is centred on a picture edge, so only its inner half shows, as a bank
        // reaching 300 pixels into the lake.
        Ellipse(cr, side, shore + 60, 300, 90);
        FillVertical(cr, shore - 30, shore + 150, Lighter(m.pine, 0.2), Darker(m.pine, 0.3));
    }
    for (int i = 0; i < 14; ++i) {
        double x = i < 7 ? rng.Uniform(-20, 240) : rng.Uniform(W - 240, W + 20);
        // Distance from the nearer picture edge as a fraction of the bank's 300 pixel half-width.
        // The square root below turns it into the ellipse's depth at that x. At x = 180 the
        // fraction is 0.6 and the root 0.8, so the tree stands 11 to 50 pixels below the bank's
        // centre line. Using 70 instead of the full 90 keeps trunks inside the bank. The max
        // guards the root should trees ever be placed more than 300 pixels from the edge.
        double edge = std::abs(x - (i < 7 ? 0 : W)) / 300;
        Pine(cr, x,
             shore + 60 + 70 * std::sqrt(std::max(0.0, 1 - edge * edge)) * rng.Uniform(0.2, 0.9),
             rng.Uniform(160, 320), m.pine, rng);
    }
    for (int i = 0; i < 7; ++i)
        Bird(cr, W * 0.3 + rng.Uniform(-120, 160), 300 + rng.Uniform(-80, 80), rng.Uniform(8, 16),
             Hex(0x3B3355, 0.8));
    DriftingClouds(p, rng, 3, 100, 360, Hex(0xFFFFFF, 0.8), Mix(m.sky.middle, Hex(0x6A5A8A), 0.4));
    Glints(p, rng, 7, shore + 30, H - 40, Lighter(m.sun, 0.5));
}

// The windows list must not be empty: it is indexed modulo its size and picked from at random. It
// colours the river reflections and the wheel's lamps as well as the buildings, so one palette
// ties the scene together.
struct CityLook {
    Sky sky;
    Rgba far, near, river;
    std::vector<Rgba> windows;
    bool wheel;
};

void City(Picture& p, Rng& rng, const CityLook& c) {
    cairo_t* cr = p.Scene();
    const double street = 930;
    Heavens(p, rng, c.sky, street);
    Light(cr, W * 0.78, 200, 160, Hex(0xFFF6D8, 0.35));
    Circle(cr, W * 0.78, 200, 56);
    FillRadial(cr, W * 0.74, 185, 70, Hex(0xFFFDF2), Hex(0xE9E1C8));
    // The far row stands 60 pixels higher, has taller towers and fewer lit windows. Its tops can
    // reach y 350 while the near row stops at 510, so the distant towers rise behind the near
    // ones.
    Skyline(cr, street - 60, 220, 520, c.far, c.windows, 0.25, rng);
    Skyline(cr, street, 140, 420, c.near, c.windows, 0.55, rng);
    // The embankment covers the feet of the near row and the water starts exactly at its lower
    // edge. Changing the 26 here means changing it in the Water call too.
    cairo_rectangle(cr, 0, street, W, 26);
    FillVertical(cr, street, street + 26, Hex(0x4A4060), Hex(0x2A2440));
    for (double x = 20; x < W; x += 90) Light(cr, x, street + 6, 34, Hex(0xFFD27A, 0.55));
    Water(cr, street + 26, H, c.river, Darker(c.river, 0.4), Hex(0xFFD27A), rng);
    for (int i = 0; i < 9; ++i)
        Reflection(cr, rng.Uniform(40, W - 40), street + 30, H, 14, rng.Pick(c.windows), rng);
    // The legs are painted into the still scene while the wheel is an actor of its own, so only
    // the wheel turns. Both use cx and cy, which puts the hub on the tip of the legs. The surface
    // ends at y 860, 70 pixels above the street.
    if (c.wheel) {
        const int size = 360;
        double cx = W * 0.25, cy = street - 250;
        cairo_move_to(cr, cx - 90, street);
        cairo_line_to(cr, cx, cy);
        cairo_line_to(cr, cx + 90, street);
        cairo_set_line_width(cr, 8);
        cairo_set_source_rgb(cr, 0.85, 0.85, 0.95);
        cairo_stroke(cr);
        p.AddActor("wheel", cx - size / 2.0, cy - size / 2.0, size, size,
                   [&](cairo_t* w, int sw, int) {
                       // The 16 pixel margin leaves room for the lamps on the rim. On the 360
                       // pixel surface the rim radius is 164 and a lamp adds 11, reaching 175 of
                       // the 180 available, so none is cut off.
                       double r = sw / 2.0 - 16;
                       cairo_translate(w, sw / 2.0, sw / 2.0);
                       cairo_set_line_width(w, 4);
                       cairo_set_source_rgb(w, 0.95, 0.9, 1);
                       Circle(w, 0, 0, r);
                       cairo_stroke(w);
                       for (int k = 0; k < 12; ++k) {
                           // Twelve spokes, 30 degrees apart. Lamp colours repeat through the
                           // windows list, so with four neon colours every fourth lamp matches.
                           double a = k * M_PI / 6;
                           cairo_move_to(w, 0, 0);
                           cairo_line_to(w, std::cos(a) * r, std::sin(a) * r);
                           cairo_set_line_width(w, 2);
                           cairo_stroke(w);
                           Circle(w, std::cos(a) * r, std::sin(a) * r, 11);
                           Rgba lamp = c.windows[static_cast<size_t>(k) % c.windows.size()];
                           cairo_set_source_rgb(w, lamp.r, lamp.g, lamp.b);
                           cairo_fill(w);
                           // The lamp fill changed the source colour, so it is set back here.
                           // Otherwise the next spoke would be stroked in the previous lamp's
                           // colour.
                           cairo_set_source_rgb(w, 0.95, 0.9, 1);
                       }
                   });
        p.Spin("wheel", 1);
    }
    // The first batch twinkles over the buildings, the second over the river, where the glints are
    // larger because the water is nearer the viewer.
    Glints(p, rng, 14, 380, street - 20, Hex(0xFFE6A8), 26);
    Glints(p, rng, 8, street + 40, H - 30, Hex(0xFFE6A8), 40);
}

struct GardenLook {
    Sky sky;
    Rgba hill, hedge, tree;
    std::vector<Rgba> flowers;
};

// Works forward from the horizon: a far hill with trees, a hedge hill with flowers, then the
// nearest hill, each covering the foot of what lies behind. The path comes after the last hill,
// and the second flower pass after the path, so blossoms can spill over its edges.
void Garden(Picture& p, Rng& rng, const GardenLook& g) {
    cairo_t* cr = p.Scene();
    Heavens(p, rng, g.sky, 560);
    StillClouds(p, rng, 5, 100, 380, Hex(0xFFFFFF, 0.9), Hex(0xD7DDF0, 0.8));
    Hills(cr, 560, 120, 3, rng.Int(1, 999), Lighter(g.hill, 0.2), g.hill, rng);
    for (int i = 0; i < 9; ++i)
        RoundTree(cr, rng.Uniform(0, W), 600 + rng.Uniform(-10, 30), rng.Uniform(40, 70), g.tree,
                  rng);
    Hills(cr, 720, 90, 2, rng.Int(1, 999), g.hedge, Darker(g.hedge, 0.2), rng);
    Flowers(cr, 680, 900, 700, g.flowers, rng);
    Hills(cr, 960, 60, 4, rng.Int(1, 999), Darker(g.hedge, 0.05), Darker(g.hedge, 0.3), rng);
    // A gravel path winding to the viewer.
    cairo_move_to(cr, W * 0.47, 760);
    // Runs down the left side, across the bottom and back up the right side. The gap between the
    // sides grows from 6 percent of the width at y 760 to 43 percent at the bottom, which gives
    // the path its depth.
    cairo_curve_to(cr, W * 0.3, 950, W * 0.75, 1150, W * 0.35, H);
    cairo_line_to(cr, W * 0.78, H);
    cairo_curve_to(cr, W * 1.0, 1150, W * 0.5, 950, W * 0.53, 760);
    cairo_close_path(cr);
    cairo_save(cr);
    // The preserving form keeps the outline as the current path, so the gradient fill below still
    // has something to fill; a plain clip would consume it. The surrounding save and restore limit
    // the clip to the gravel, or the flowers after it would be cut to the path's shape.
    cairo_clip_preserve(cr);
    FillVertical(cr, 760, H, Hex(0xE8D6B8), Hex(0xC8A67E));
    for (int i = 0; i < 500; ++i) {
        // Pebbles are scattered over the whole width and the clip discards those off the path.
        // Their size grows from 1 at the far end to 8 at the bottom edge to match the perspective.
        double y = rng.Uniform(760, H), s = 1 + 7 * (y - 760) / (H - 760);
        Ellipse(cr, rng.Uniform(0, W), y, s, s * 0.6);
        cairo_set_source_rgba(cr, 0.45, 0.35, 0.25, rng.Uniform(0.15, 0.4));
        cairo_fill(cr);
    }
    cairo_restore(cr);
    Flowers(cr, 960, H, 900, g.flowers, rng);
    DriftingClouds(p, rng, 3, 60, 300, Hex(0xFFFFFF, 0.95), Hex(0xD7DDF0, 0.9));
    for (int i = 0; i < 4; ++i) {
        std::string name = p.NextName("butterfly");
        Rgba wing = rng.Pick(g.flowers);
        p.AddActor(name, rng.Uniform(100, W - 150), rng.Uniform(700, 1200), 44, 36,
                   [&](cairo_t* b, int, int) {
                       // Mirrors both wings around x 22, the middle of the 44 pixel surface. The
                       // upper wings span x 2 to 42 and the lower ones end at y 34 of 36, so
                       // nothing is clipped. Enlarging a wing needs a larger surface.
                       for (double side : {-1.0, 1.0}) {
                           Ellipse(b, 22 + side * 10, 13, 10, 12);
                           Ellipse(b, 22 + side * 8, 26, 7, 8);
                           cairo_set_source_rgb(b, wing.r, wing.g, wing.b);
                           cairo_fill(b);
                       }
                       cairo_rectangle(b, 21, 6, 2, 26);
                       cairo_set_source_rgb(b, 0.2, 0.15, 0.25);
                       cairo_fill(b);
                   });
        p.Sway(name, "position", {rng.Uniform(30, 70), rng.Uniform(20, 40)}, 1, 0);
        // Only the x scale changes. Narrowing the width while the height stays put looks like
        // wings closing and opening.
        p.Sway(name, "scale", {0.35, 0}, 6, 0);
    }
}

// Needs no sky or other backdrop, since the tiling is written straight to the scene's pixels.
// Mosaic takes a seed instead of an Rng, so a single draw links the pattern to the picture's own
// random sequence.
void MosaicScene(Picture& p, Rng& rng, Tiling tiling, const std::vector<Rgba>& colors,
                 const Rgba& grout) {
    Mosaic(p.SceneSurface(), tiling, colors, grout, static_cast<uint32_t>(rng.Next()));
    Glints(p, rng, 16, 30, H - 30, Hex(0xFFFFFF), 50);
}

// The rows list colours both the strips and the loose blossoms and must not be empty. With
// balloons set, they take the place of the drifting clouds.
struct FieldLook {
    Sky sky;
    std::vector<Rgba> rows;
    Rgba green;
    bool windmill, balloons;
};

void Fields(Picture& p, Rng& rng, const FieldLook& f) {
    cairo_t* cr = p.Scene();
    const double horizon = 640;
    Heavens(p, rng, f.sky, horizon);
    StillClouds(p, rng, 5, 100, 420, Hex(0xFFFFFF, 0.9), Mix(f.sky.horizon, Hex(0x8A7FA8), 0.4));
    Hills(cr, horizon, 90, 2.5, rng.Int(1, 999), Lighter(f.green, 0.25), f.green, rng);
    // Starts at the horizon and runs to the bottom, hiding the lower part of the hills so that
    // only their crests stand above the field.
    cairo_rectangle(cr, 0, horizon, W, H - horizon);
    FillVertical(cr, horizon, H, f.green, Darker(f.green, 0.25));
    // Rows of flowers that meet at the horizon.
    int rows = 18;
    for (int i = 0; i < rows; ++i) {
        // Offsets from the centre, as fractions of the whole fan. Each flower strip takes 0.55 of
        // its slot and leaves the rest green. The same offsets are scaled by 60 pixels at the
        // horizon and by 3.2 widths at the bottom, which creates the vanishing point. Strip 9
        // starts at the centre and is 1.8 pixels wide at the top but nearly a tenth of the picture
        // wide at the bottom. The outer strips run off the sides.
        double a0 = (i - rows / 2.0) / rows, a1 = (i + 0.55 - rows / 2.0) / rows;
        cairo_move_to(cr, W * 0.5 + a0 * 60, horizon + 4);
        cairo_line_to(cr, W * 0.5 + a1 * 60, horizon + 4);
        cairo_line_to(cr, W * 0.5 + a1 * 3.2 * W, H);
        cairo_line_to(cr, W * 0.5 + a0 * 3.2 * W, H);
        cairo_close_path(cr);
        Rgba c = f.rows[static_cast<size_t>(i) % f.rows.size()];
        FillVertical(cr, horizon, H, Mix(c, f.sky.horizon, 0.4), c);
    }
    for (int i = 0; i < 1400; ++i) {  // blossoms along the rows
        // Squaring t crowds the blossoms towards the horizon, where they are also smallest. At t =
        // 0.5 a blossom lies a quarter of the way down with a radius of 3.25; at the bottom the
        // radius reaches 10.
        double t = rng.Uniform(), y = horizon + (H - horizon) * t * t;
        double s = 1 + 9 * t * t;
        Circle(cr, rng.Uniform(0, W), y, s);
        Rgba c = rng.Pick(f.rows);
        cairo_set_source_rgba(cr, Lighter(c, 0.3).r, Lighter(c, 0.3).g, Lighter(c, 0.3).b, 0.8);
        cairo_fill(cr);
    }
    House(cr, W * 0.68, horizon + 8, 110, 70, Hex(0xF1E3C8), Hex(0xB5523B), Hex(0xFFE9A8));
    for (int i = 0; i < 5; ++i)
        RoundTree(cr, W * 0.55 + i * 45 + rng.Uniform(-10, 10), horizon + 10, 22, f.green, rng);
    if (f.windmill) {
        // The hub is both the top of the painted tower and the centre of the sails' surface. The
        // tower stays in the still scene, so spinning the actor leaves it in place.
        double cx = W * 0.24, hub = horizon - 170;
        cairo_move_to(cr, cx - 45, horizon + 20);
        cairo_line_to(cr, cx - 22, hub);
        cairo_line_to(cr, cx + 22, hub);
        cairo_line_to(cr, cx + 45, horizon + 20);
        cairo_close_path(cr);
        FillVertical(cr, hub, horizon, Hex(0x9C6B3F), Hex(0x6B4A33));
        const int size = 300;
        p.AddActor("sails", cx - size / 2.0, hub - size / 2.0, size, size,
                   [](cairo_t* s, int sw, int) {
                       cairo_translate(s, sw / 2.0, sw / 2.0);
                       for (int k = 0; k < 4; ++k) {
                           // Saving and restoring around each arm keeps the rotations from adding
                           // up, so the arms stay a quarter turn apart. The extra 0.3 radians
                           // tilts the cross away from upright.
                           cairo_save(s);
                           cairo_rotate(s, k * M_PI / 2 + 0.3);
                           // The arm runs from 10 to 146 pixels out on a 300 pixel surface. Its
                           // outer corners are about 147 from the centre, inside the 150
                           // available, so the tips keep clear of the edge. The slats stop at 128,
                           // within the arm.
                           cairo_rectangle(s, 10, -14, sw / 2.0 - 14, 28);
                           cairo_set_source_rgb(s, 0.96, 0.93, 0.86);
                           cairo_fill(s);
                           for (double x = 20; x < sw / 2.0 - 8; x += 18) {
                               cairo_rectangle(s, x, -14, 2, 28);
                               cairo_set_source_rgb(s, 0.55, 0.4, 0.3);
                               cairo_fill(s);
                           }
                           cairo_restore(s);
                       }
                       // Drawn after the arms and wider than the 10 pixel gap they leave in the
                       // middle, so the cap joins them.
                       Circle(s, 0, 0, 12);
                       cairo_set_source_rgb(s, 0.35, 0.25, 0.2);
                       cairo_fill(s);
                   });
        p.Spin("sails", 1);
    }
    if (f.balloons) {
        std::vector<std::vector<Rgba>> looks = {{Hex(0xE8505B), Hex(0xFFD45A)},
                                                {Hex(0x3C8CE7), Hex(0xFFFFFF)},
                                                {Hex(0x2BB673), Hex(0xF5A623)},
                                                {Hex(0x8E5CD9), Hex(0xFF9EC4)},
                                                {Hex(0xF5A623), Hex(0xE8505B), Hex(0xFFFFFF)}};
        // Looks is indexed directly, so this count must not exceed its five entries. The balloons
        // start in equal slots centred at 0.1, 0.3, 0.5, 0.7 and 0.9 of the width, which spreads
        // them out despite the jitter. Widths of 90 to 170 give heights of 130 to 246.
        for (int i = 0; i < 5; ++i) {
            std::string name = p.NextName("balloon");
            int w = rng.Int(90, 170);
            const auto& look = looks[static_cast<size_t>(i)];
            p.AddActor(name, W * (i + 0.5) / 5 - w / 2.0 + rng.Uniform(-40, 40),
                       rng.Uniform(80, 700), w, static_cast<int>(w * 1.45),
                       [&](cairo_t* b, int bw, int bh) { Balloon(b, bw, bh, look); });
            p.Sway(name, "position", {rng.Uniform(-20, 20), rng.Uniform(14, 30)}, 1,
                   rng.Chance(0.5) ? 0 : 0.5);
        }
    } else {
        DriftingClouds(p, rng, 3, 60, 360, Hex(0xFFFFFF, 0.95), Hex(0xDDD6EA, 0.9));
    }
}

// The lights list needs at least one entry when village is false, because the lake's waves and
// glints take their colour from the first. One aurora curtain is made for each entry.
struct NorthLook {
    Sky sky;
    std::vector<Rgba> lights;
    Rgba snow, pine;
    bool village;
};

void North(Picture& p, Rng& rng, const NorthLook& n) {
    cairo_t* cr = p.Scene();
    const double ground = 860;
    Heavens(p, rng, n.sky, ground);
    // Each curtain hangs 130 pixels below the one before. It begins 30 pixels left of the picture,
    // which leaves some overhang for the sideways sway.
    for (size_t i = 0; i < n.lights.size(); ++i) {
        std::string name = p.NextName("aurora");
        int w = 1100, h = 380;
        Rgba col = n.lights[i];
        uint32_t seed = static_cast<uint32_t>(rng.Next());
        p.AddActor(name, -30, 120 + i * 130.0, w, h, [&](cairo_t* a, int aw, int ah) {
            // Builds the curtain from strips three pixels wide, each with its own centre and
            // length, so sine and noise bend it smoothly. The seed is drawn once per curtain,
            // outside the callback, so that its strips share the same noise.
            for (int x = 0; x < aw; x += 3) {
                double t = static_cast<double>(x) / aw;
                double mid = ah * (0.45 + 0.3 * std::sin(t * 5 + seed % 10) +
                                   0.15 * (Fbm(t * 4, 0.5, seed, 3) - 0.5));
                double len = ah * (0.25 + 0.35 * Fbm(t * 9, 2.5, seed, 2));
                // Keeps the strip's top at least 2 pixels inside the surface and its foot, 20
                // below mid, 2 pixels short of the bottom. At a height of 380, mid may be at most
                // 358. The lower limit must not pass the upper one, so len has to stay at or below
                // 356.
                mid = std::clamp(mid, len + 2, ah - 22.0);  // whole curtains: no cut edge
                cairo_pattern_t* g = cairo_pattern_create_linear(0, mid - len, 0, mid + 20);
                cairo_pattern_add_color_stop_rgba(g, 0, col.r, col.g, col.b, 0);
                // The peak lies 80 percent of the way down, between two transparent ends, giving a
                // long fade upwards and a short, bright lower hem.
                cairo_pattern_add_color_stop_rgba(g, 0.8, col.r, col.g, col.b, 0.55);
                cairo_pattern_add_color_stop_rgba(g, 1, col.r, col.g, col.b, 0);
                cairo_rectangle(a, x, mid - len, 3, len + 20);
                cairo_set_source(a, g);
                cairo_fill(a);
                // Cairo's context holds its own reference to the source, so ours can be released
                // once it is set. Without this, each 1100 pixel curtain would leak 367 patterns.
                cairo_pattern_destroy(g);
            }
        });
        p.Pulse(name, 0.55, 1, static_cast<double>(i + 1), 0.5);  // full at time 0: the view
        p.Sway(name, "position", {24, 0}, 1, 0);
    }
    Range(cr, ground - 60, 220, 2.0, rng.Int(1, 999), Mix(n.snow, n.sky.top, 0.35),
          Mix(n.snow, n.sky.top, 0.7), 0.45);
    for (double x = -10; x < W + 10; x += rng.Uniform(14, 34))  // the far woods at the foot
        Pine(cr, x, ground + 10 + rng.Uniform(0, 30), rng.Uniform(50, 100),
             Mix(n.pine, n.sky.top, 0.4), rng);
    Hills(cr, ground + 60, 80, 2, rng.Int(1, 999), n.snow, Darker(n.snow, 0.2), rng);
    if (n.village) {
        // Drifts down the slope, each lit at its crest.
        for (int k = 0; k < 3; ++k)
            Hills(cr, ground + 260 + k * 170, 70, 2.5 + k, rng.Int(1, 999), Lighter(n.snow, 0.3),
                  Mix(n.snow, n.sky.middle, 0.3 + 0.1 * k), rng);
        for (int i = 0; i < 9; ++i) {
            // Five houses form the first row and four the second, which is shifted right by 100
            // and set 220 lower so its houses fall between those behind. House 7, for example,
            // starts at x 540 and y 1230 before the jitter.
            double x = 40 + (i % 5) * 200 + (i / 5) * 100 + rng.Uniform(-20, 20);
            double g = ground + 150 + (i / 5) * 220 + rng.Uniform(0, 60);
            House(cr, x, g, 110, 80,
                  rng.Pick(std::vector<Rgba>{Hex(0xB5523B), Hex(0x7A5A9A), Hex(0x3C6E9A),
                                             Hex(0xC98A3A)}),
                  Hex(0xF4F6FF), Hex(0xFFD27A));
            // Added after the house, at half its width and half its height, so the glow spreads
            // over the walls and onto the snow around them.
            Light(cr, x + 55, g - 40, 90, Hex(0xFFD27A, 0.25));
        }
        for (int i = 0; i < 10; ++i)
            Pine(cr, rng.Uniform(0, W), H - rng.Uniform(0, 200), rng.Uniform(180, 300), n.pine,
                 rng);
        // These flakes are part of the painted scene, so they hang still. They come after the
        // houses and trees in order to fall in front of them.
        for (int i = 0; i < 500; ++i) {  // falling snow
            Circle(cr, rng.Uniform(0, W), rng.Uniform(0, H), rng.Uniform(1, 3.5));
            cairo_set_source_rgba(cr, 1, 1, 1, rng.Uniform(0.4, 0.9));
            cairo_fill(cr);
        }
        Glints(p, rng, 8, ground + 60, H - 60, Hex(0xFFE6A8), 36);
    } else {
        // The open variant puts a lake where the village would stand. Its waves take the first
        // aurora colour, as though the sky were mirrored, and the pines after it line the far
        // shore.
        Water(cr, ground + 120, H, Darker(n.sky.horizon, 0.2), Darker(n.sky.top, 0.3), n.lights[0],
              rng);
        for (int i = 0; i < 16; ++i)
            Pine(cr, i * 70 + rng.Uniform(-20, 20), ground + 140 + rng.Uniform(-10, 20),
                 rng.Uniform(120, 240), n.pine, rng);
        Glints(p, rng, 8, ground + 200, H - 40, Lighter(n.lights[0], 0.4), 40);
    }
}

struct DuneLook {
    Sky sky;
    Rgba sun, sand;
};

// Depth comes from colour as well as order: the pyramids and far dunes are mixed towards the
// horizon colour, and the share shrinks with each nearer dune.
void Dunes(Picture& p, Rng& rng, const DuneLook& d) {
    cairo_t* cr = p.Scene();
    Heavens(p, rng, d.sky, 720);
    Light(cr, W * 0.4, 600, 420, d.sun.WithAlpha(0.5));
    Circle(cr, W * 0.4, 600, 110);
    FillRadial(cr, W * 0.4, 600, 110, Lighter(d.sun, 0.5), d.sun);
    if (!d.sky.night) StillClouds(p, rng, 4, 120, 400, Hex(0xFFF1DC, 0.8), Hex(0xD98A7A, 0.6));
    // Pyramids on the horizon, lit from the sun's side.
    for (auto [x, size] : {std::pair{W * 0.7, 170.0}, {W * 0.84, 120.0}, {W * 0.58, 90.0}}) {
        Rgba c = Mix(d.sand, d.sky.horizon, 0.45);
        cairo_move_to(cr, x - size, 760);
        cairo_line_to(cr, x, 760 - size * 0.8);
        cairo_line_to(cr, x + size * 0.25, 760);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, Lighter(c, 0.2).r, Lighter(c, 0.2).g, Lighter(c, 0.2).b);
        cairo_fill(cr);
        cairo_move_to(cr, x + size * 0.25, 760);
        cairo_line_to(cr, x, 760 - size * 0.8);
        cairo_line_to(cr, x + size, 760);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, Darker(c, 0.25).r, Darker(c, 0.25).g, Darker(c, 0.25).b);
        cairo_fill(cr);
    }
    double base = 700;
    for (int i = 0; i < 5; ++i) {
        // The sky's share falls from 0.5 on the farthest dune to 0.06 on the fifth. A sixth pass
        // would make it negative, so the step has to shrink if dunes are added.
        Rgba c = Mix(d.sand, d.sky.horizon, 0.5 - i * 0.11);
        base += 120;
        Hills(cr, base, 140, 1.6 + i * 0.4, rng.Int(1, 999), Lighter(c, 0.2), Darker(c, 0.25), rng);
        for (int k = 0; k < 40; ++k) {  // wind ripples
            double y = base + rng.Uniform(-20, 140), x = rng.Uniform(-50, W);
            cairo_move_to(cr, x, y);
            cairo_curve_to(cr, x + 40, y - 6, x + 80, y + 6, x + 130, y);
            cairo_set_line_width(cr, 1.5 + i * 0.5);
            cairo_set_source_rgba(cr, Darker(c, 0.3).r, Darker(c, 0.3).g, Darker(c, 0.3).b, 0.35);
            cairo_stroke(cr);
        }
        // Painted inside the loop, with base at 1060, so the two dunes still to come can overlap
        // the caravan. Placed after the loop it would stand in front of them all. Each follower is
        // 95 pixels further right and 6 higher, as if climbing.
        if (i == 2) {  // a caravan crossing the middle dune
            for (int k = 0; k < 4; ++k) {
                double x = W * 0.18 + k * 95, y = base - 40 - k * 6;
                cairo_set_source_rgb(cr, 0.3, 0.2, 0.22);
                Ellipse(cr, x, y - 34, 34, 16);
                Ellipse(cr, x - 4, y - 48, 14, 12);
                cairo_fill(cr);
                cairo_set_line_width(cr, 5);
                for (double lx : {-22.0, -12.0, 12.0, 22.0}) {
                    // Alternate animals slant their legs the opposite way, so the four don't look
                    // like copies.
                    cairo_move_to(cr, x + lx, y - 26);
                    cairo_line_to(cr, x + lx + (k % 2 ? 3 : -3), y);
                }
                // The legs are still in the current path, so the single stroke below draws legs
                // and neck together. The head is a separate fill at the neck's upper end.
                cairo_move_to(cr, x + 28, y - 38);
                cairo_curve_to(cr, x + 40, y - 50, x + 40, y - 62, x + 50, y - 66);
                cairo_stroke(cr);
                Ellipse(cr, x + 54, y - 66, 9, 5);
                cairo_fill(cr);
            }
        }
        for (int k = 0; k < 6; ++k) {  // stones and dry shrubs
            double x = rng.Uniform(0, W), y = base + rng.Uniform(40, 160), r = 3 + i * 3;
            Ellipse(cr, x, y, r * 1.6, r);
            cairo_set_source_rgba(cr, Darker(c, 0.45).r, Darker(c, 0.45).g, Darker(c, 0.45).b, 0.8);
            cairo_fill(cr);
        }
    }
    for (int i = 0; i < 5; ++i)
        Bird(cr, W * 0.55 + i * 40 + rng.Uniform(-20, 20), 380 + rng.Uniform(-40, 40), 14,
             Hex(0x3B2A3D, 0.8));
    // A night sky already has its stars from Heavens, so it gets a few extra glints in place of
    // sunlit clouds.
    if (d.sky.night)
        Glints(p, rng, 6, 40, 500, Hex(0xFFFFFF), 36);
    else
        DriftingClouds(p, rng, 3, 60, 420, Hex(0xFFF1DC, 0.9), Hex(0xD98A7A, 0.7));
}

struct ForestLook {
    Sky sky;
    std::vector<Rgba> leaves;
    Rgba hill, water;
    bool pines;
};

void Forest(Picture& p, Rng& rng, const ForestLook& f) {
    cairo_t* cr = p.Scene();
    Heavens(p, rng, f.sky, 520);
    StillClouds(p, rng, 5, 80, 360, Hex(0xFFFFFF, 0.9), Hex(0xCFC6DE, 0.8));
    Range(cr, 540, 170, 2.0, rng.Int(1, 999), Mix(f.hill, f.sky.horizon, 0.5),
          Mix(f.hill, f.sky.horizon, 0.3), 1);
    // Each row paints its own ground before its trees and after the previous row, so it hides the
    // feet of the trees behind. Ground moves from 560 to 1295 while tree size grows from 22 to 85,
    // and the hills darken towards the viewer.
    for (int row = 0; row < 8; ++row) {
        double ground = 560 + row * 105;
        Hills(cr, ground + 30, 40, 3, rng.Int(1, 999), Darker(f.hill, 0.05 * row),
              Darker(f.hill, 0.1 + 0.05 * row), rng);
        for (int i = 0; i < 14; ++i) {
            double x = rng.Uniform(-30, W + 30), s = 22 + row * 9;
            if (f.pines)
                Pine(cr, x, ground + rng.Uniform(0, 40), s * 3.6, rng.Pick(f.leaves), rng);
            else
                RoundTree(cr, x, ground + rng.Uniform(0, 40), s, rng.Pick(f.leaves), rng);
        }
        // The river must be painted here, not after the loop, so that the nearer rows can cover
        // its lower bank. Ground is 875 at this point, and the fixed 900 to 1000 band of the
        // glints at the end is placed around this river, so move the two together.
        if (row == 3) {  // the river bend between the rows
            cairo_move_to(cr, 0, ground + 60);
            cairo_curve_to(cr, W * 0.4, ground + 20, W * 0.6, ground + 130, W, ground + 90);
            cairo_line_to(cr, W, ground + 190);
            cairo_curve_to(cr, W * 0.6, ground + 240, W * 0.4, ground + 110, 0, ground + 180);
            cairo_close_path(cr);
            FillVertical(cr, ground, ground + 240, Lighter(f.water, 0.2), f.water);
        }
    }
    Flowers(cr, 1240, H, 260, {Hex(0xFFFFFF), Hex(0xFFD45A), Hex(0xE8505B)}, rng);
    DriftingClouds(p, rng, 3, 50, 300, Hex(0xFFFFFF, 0.95), Hex(0xCFC6DE, 0.9));
    Glints(p, rng, 5, 900, 1000, Hex(0xFFFFFF), 34);
}

struct ReefLook {
    Rgba top, bottom, sand;
    std::vector<Rgba> coral, fish;
};

// Uses a plain two-colour band instead of Heavens, since there is no horizon under water. Shafts,
// sand, growth and specks are painted into the scene, and the fish are actors moving in front of
// them.
void Reef(Picture& p, Rng& rng, const ReefLook& r) {
    cairo_t* cr = p.Scene();
    Band(cr, 0, H, {{0, r.top}, {1, r.bottom}});
    for (int i = 0; i < 7; ++i) {  // light shafts from the surface
        double x = rng.Uniform(0, W), w = rng.Uniform(40, 120);
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x + w, 0);
        // The shaft slants 200 pixels to the right and widens to 2.5 times its top width, so a 40
        // pixel opening becomes 100. The fill fades to nothing at the same depth, so no lower edge
        // shows.
        cairo_line_to(cr, x + w * 2.5 + 200, H * 0.8);
        cairo_line_to(cr, x + 200, H * 0.8);
        cairo_close_path(cr);
        FillVertical(cr, 0, H * 0.8, Hex(0xFFFFFF, 0.18), Hex(0xFFFFFF, 0));
    }
    Hills(cr, 1150, 90, 2, rng.Int(1, 999), r.sand, Darker(r.sand, 0.3), rng);
    for (int i = 0; i < 22; ++i) {
        double x = rng.Uniform(0, W), g = rng.Uniform(1120, H);
        Rgba c = rng.Pick(r.coral);
        if (rng.Chance(0.5)) {
            for (int k = 0; k < 5; ++k) {  // branching coral
                // Y grows downwards, so -pi/2 points straight up. The five branches are 0.35
                // radians apart, with the outer two leaning about 40 degrees to either side. They
                // share one path and so are stroked together in one colour.
                double a = -M_PI / 2 + (k - 2) * 0.35;
                cairo_move_to(cr, x, g);
                cairo_line_to(cr, x + std::cos(a) * 110, g + std::sin(a) * 130);
            }
            cairo_set_line_width(cr, 12);
            // The cap stays set on the context, so kelp stroked after this also gets round ends.
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_source_rgb(cr, c.r, c.g, c.b);
            cairo_stroke(cr);
        } else {
            Ellipse(cr, x, g - 30, 60, 40);
            FillRadial(cr, x - 20, g - 50, 80, Lighter(c, 0.3), Darker(c, 0.3));
        }
        // Three strands per coral, placed without regard to it, make 66 in all. Drawing them
        // within the coral loop lets some stand behind later corals and others in front of earlier
        // ones.
        for (int k = 0; k < 3; ++k) {  // kelp
            double kx = rng.Uniform(0, W), kg = rng.Uniform(1100, H), kh = rng.Uniform(120, 320);
            cairo_move_to(cr, kx, kg);
            cairo_curve_to(cr, kx - 30, kg - kh * 0.3, kx + 30, kg - kh * 0.6, kx, kg - kh);
            cairo_set_line_width(cr, 7);
            cairo_set_source_rgba(cr, 0.2, 0.6, 0.35, 0.8);
            cairo_stroke(cr);
        }
    }
    for (int i = 0; i < 900; ++i) {  // drifting specks catch the light at every depth
        double y = rng.Uniform(0, 1150);
        Circle(cr, rng.Uniform(0, W), y, rng.Uniform(0.8, 2.6));
        cairo_set_source_rgba(cr, 0.85, 0.95, 1, rng.Uniform(0.15, 0.5));
        cairo_fill(cr);
    }
    for (int i = 0; i < 7; ++i) {
        std::string name = p.NextName("fish");
        int w = rng.Int(70, 150);
        Rgba body = r.fish[static_cast<size_t>(i) % r.fish.size()], fin = rng.Pick(r.fish);
        // The right limit leaves room for the widest fish: 150 pixels from W - 220 still ends 70
        // short of the edge. Body colours cycle through the list, while the fin is a random pick
        // and may match the body.
        p.AddActor(name, rng.Uniform(60, W - 220), rng.Uniform(200, 1050), w,
                   static_cast<int>(w * 0.6),
                   [&](cairo_t* f, int fw, int fh) { Fish(f, fw, fh, body, fin); });
        p.Sway(name, "position", {rng.Uniform(-70, -30), rng.Uniform(-12, 12)}, 1, 0);
    }
    Glints(p, rng, 12, 60, 1100, Hex(0xD8F4FF), 30);
}

// The look is captured by value because the recipe is run after this function has returned, when a
// reference to the parameter would dangle. The parameter has a fixed type, so callers can pass a
// bare braced list.
PictureRecipe Sea(const std::string& theme, SeaLook look, double length = 8) {
    return {theme, [look](Picture& p, Rng& rng) { Seascape(p, rng, look); }, length};
}
// Wraps any painter that takes a Picture, an Rng and its own look. Look is deduced from the
// argument, which a bare braced list can't provide, so callers must name the type, as in
// RangeLook{...}. Both the painter and the look are copied into the recipe.
template <typename Look, typename Fn>
PictureRecipe Of(const std::string& theme, Fn fn, Look look, double length = 8) {
    return {theme, [fn, look](Picture& p, Rng& rng) { fn(p, rng, look); }, length};
}
// Copies the colours and grout into the recipe, so it owns what it needs later. Mosaics have a
// fixed loop length of 6, against the default of 8 for the other families.
PictureRecipe Tiles(const std::string& theme, Tiling tiling, std::vector<Rgba> colors, Rgba grout) {
    return {theme, [=](Picture& p, Rng& rng) { MosaicScene(p, rng, tiling, colors, grout); }, 6};
}

}  // namespace

// Nothing is painted here: each entry only stores a theme, a callback and a length, and the
// drawing happens when the callback is run. Looks are filled by position, so reordering the fields
// of a look struct silently changes these pictures wherever neighbouring fields have the same
// type.
std::vector<PictureRecipe> AllPictures() {
    const Sky noon{Hex(0x3A7BD5), Hex(0x7FB8F0), Hex(0xDDF0FF)};
    const Sky dawn{Hex(0x4B3F8F), Hex(0xE58FA8), Hex(0xFFD3A1)};
    const Sky dusk{Hex(0x2B2158), Hex(0x8E4C8F), Hex(0xF59E6B)};
    // The only sky here that sets the night flag. Scenes using dusk are dark in colour but still
    // count as day, so they get no stars.
    const Sky night{Hex(0x070B24), Hex(0x18214F), Hex(0x3B3F7A), true};
    const Sky sunset{Hex(0x5B2C83), Hex(0xF0706A), Hex(0xFFC46B)};
    const Sky spring{Hex(0x55A3E8), Hex(0xA8D8F5), Hex(0xFFF1E0)};
    const std::vector<Rgba> warmWindows{Hex(0xFFD27A), Hex(0xFFF1C9), Hex(0xFF9E6B)};
    // Used for the fair, where it lights the windows, the river streaks and the wheel's lamps
    // alike.
    const std::vector<Rgba> neon{Hex(0xFF7AC8), Hex(0x7AE3FF), Hex(0xFFE27A), Hex(0xB58CFF)};
    return {
        Sea("sailing bay at noon",
            {noon, Hex(0x3C8CE7), Hex(0x1D4E89), Hex(0xE6F4FF), Hex(0xFFF6C8), 780, 160, 46}),
        Of("mountains at dawn", Mountains,
           RangeLook{dawn,
                     {Hex(0x9C7BB8), Hex(0x7A5A9A), Hex(0x5A3F7A), Hex(0x3E2B5E)},
                     Hex(0xFFC98A),
                     Hex(0x8A6FA8),
                     Hex(0x2E4A4A),
                     0.62}),
        Of("city at night", City,
           CityLook{night, Hex(0x2A2E5A), Hex(0x1C1F3F), Hex(0x1E2A5A), warmWindows, false}),
        Of("summer garden", Garden,
           GardenLook{spring,
                      Hex(0x7CC36A),
                      Hex(0x3E9A4E),
                      Hex(0x4FA85A),
                      {Hex(0xE8505B), Hex(0xFFD45A), Hex(0xFF8FB1), Hex(0xFFFFFF), Hex(0x8E5CD9)}}),
        Tiles("stained glass", Tiling::Voronoi,
              {Hex(0xE8505B), Hex(0xF5A623), Hex(0x2BB673), Hex(0x3C8CE7), Hex(0x8E5CD9),
               Hex(0x31D7E8), Hex(0xFFD45A)},
              Hex(0x2E2A3D)),
        Of("balloons over the valley", Fields,
           FieldLook{
               spring, {Hex(0x9BCB5A), Hex(0x6FAE4A), Hex(0xE8C95A)}, Hex(0x5FA84E), false, true}),
        Sea("palm beach at sunset", {sunset, Hex(0xF08A6A), Hex(0x4A3F8F), Hex(0xFFE3B0),
                                     Hex(0xFFD27A), 520, 470, 70, true}),
        Of("snowy village", North,
           NorthLook{night, {Hex(0x5AF0B0)}, Hex(0xE8EEFF), Hex(0x2E5A4A), true}),
        Of("northern lights", North,
           NorthLook{night, {Hex(0x3CF0A0), Hex(0x8A7AFF)}, Hex(0xBFC8E8), Hex(0x1E3A34), false}),
        Of("lavender fields", Fields,
           FieldLook{
               dawn, {Hex(0x8E5CD9), Hex(0xA47AE8), Hex(0x6E48B8)}, Hex(0x6A9A4A), false, false}),
        Sea("harbour at dusk", {dusk, Hex(0x6A4C8F), Hex(0x22214A), Hex(0xFFC98A), Hex(0xFFB46B),
                                300, 520, 40, false, true, false}),
        Of("desert dunes", Dunes, DuneLook{sunset, Hex(0xFFE08A), Hex(0xE8A25A)}),
        Of("autumn forest", Forest,
           ForestLook{noon,
                      {Hex(0xE8603C), Hex(0xF5A623), Hex(0xD4B106), Hex(0xB5523B)},
                      Hex(0x8A9A4A),
                      Hex(0x3C8CE7),
                      false}),
        Tiles("honeycomb tiles", Tiling::Hexagons,
              {Hex(0xF5A623), Hex(0xE8505B), Hex(0xFFD45A), Hex(0xFF8F5A), Hex(0xC94A6A),
               Hex(0xFFF1C9)},
              Hex(0x5C3A2E)),
        Of("coral reef", Reef,
           ReefLook{Hex(0x3FC6E8),
                    Hex(0x0E3A6A),
                    Hex(0xE8D29C),
                    {Hex(0xFF7A8A), Hex(0xF5A623), Hex(0xB58CFF), Hex(0xFF9EC4)},
                    {Hex(0xFFB020), Hex(0xFF6A3C), Hex(0x3CE8D8), Hex(0xFFE04A)}}),
        Of("fair at dusk", City,
           CityLook{dusk, Hex(0x4A3A7A), Hex(0x2A2050), Hex(0x3A2E6A), neon, true}),
        Of("alpine lake", Mountains,
           RangeLook{noon,
                     {Hex(0x8FB0D8), Hex(0x6F8FB8), Hex(0x4F7A6A), Hex(0x2F5A4A)},
                     Hex(0xFFF6C8),
                     Hex(0x3C9AC8),
                     Hex(0x1E4A3A),
                     0.55}),
        Of("tulips and windmill", Fields,
           FieldLook{spring,
                     {Hex(0xE8505B), Hex(0xFFD45A), Hex(0xFF8FB1), Hex(0xF5A623), Hex(0xFFFFFF)},
                     Hex(0x5FA84E),
                     true,
                     false}),
        Sea("moonlit sea",
            {night, Hex(0x1E2A5A), Hex(0x0A1030), Hex(0xB9C8FF), Hex(0xF4F1E0), 330, 230, 48}),
        Tiles("triangle quilt", Tiling::Triangles,
              {Hex(0x31D7E8), Hex(0x3C8CE7), Hex(0x2BB673), Hex(0x8E5CD9), Hex(0xB8F6FF),
               Hex(0x1D4E89)},
              Hex(0xF2F0F7)),
        Of("cherry blossom garden", Garden,
           GardenLook{dawn,
                      Hex(0x9BC36A),
                      Hex(0x5A9A5E),
                      Hex(0xFF9EC4),
                      {Hex(0xFF9EC4), Hex(0xFFFFFF), Hex(0xFFC8DD), Hex(0xE85A8A)}}),
        Of("balloons at sunset", Fields,
           FieldLook{
               sunset, {Hex(0xE8A25A), Hex(0xC98A3A), Hex(0xF0C070)}, Hex(0x7A8A3A), false, true}),
        Of("snow peaks", Mountains,
           RangeLook{spring,
                     {Hex(0xB8C8E8), Hex(0x8FA0C8), Hex(0x6A7AA8), Hex(0x4A5A88)},
                     Hex(0xFFFBE8),
                     Hex(0x5AA0D8),
                     Hex(0x2E4A5A),
                     0.4}),
        Tiles("mandala", Tiling::Rings,
              {Hex(0xE8505B), Hex(0xFFD45A), Hex(0x2BB673), Hex(0x3C8CE7), Hex(0xFF8FB1),
               Hex(0x8E5CD9), Hex(0xF5A623)},
              Hex(0xFFF4E6)),
        Sea("islands in the morning",
            {spring, Hex(0x31B7C8), Hex(0x1D6E89), Hex(0xE6FFFF), Hex(0xFFF1C9), 640, 250, 52}),
        Of("pine valley", Forest,
           ForestLook{dawn,
                      {Hex(0x2E7A4A), Hex(0x3E8A5A), Hex(0x1E5A3A), Hex(0x4E9A4A)},
                      Hex(0x6A8A5A),
                      Hex(0x5AA0D8),
                      true}),
        Of("deep blue reef", Reef,
           ReefLook{Hex(0x5A7AE8),
                    Hex(0x1A0E4A),
                    Hex(0xC8B8E8),
                    {Hex(0xFF5AA0), Hex(0x5AF0D0), Hex(0xFFB05A), Hex(0xB58CFF)},
                    {Hex(0xFFE04A), Hex(0xFF7AC8), Hex(0x7AE3FF), Hex(0xFFFFFF)}}),
        Of("aurora over the lake", North,
           NorthLook{dusk,
                     {Hex(0xFF7AC8), Hex(0x5AF0B0), Hex(0x7AC8FF)},
                     Hex(0xD8C8E8),
                     Hex(0x2A2A4A),
                     false}),
        Of("dunes under the stars", Dunes, DuneLook{night, Hex(0xF4F1E0), Hex(0x8A6A9A)}),
        Tiles("warm mosaic", Tiling::Voronoi,
              {Hex(0xB5523B), Hex(0xE8A25A), Hex(0xFFD45A), Hex(0x8A9A4A), Hex(0xF1E3C8),
               Hex(0xC94A6A), Hex(0x5C7A9A)},
              Hex(0x3B2A2E)),
    };
}

}  // namespace assetgen
