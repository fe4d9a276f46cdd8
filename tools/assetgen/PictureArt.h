#pragma once
// The pieces jigsaw scenes are built from: skies, ranges, water, towns, plants and mosaics.
// Everything draws at picture pixels (y down) and takes its randomness from the caller's Rng.
#include <vector>

#include "Picture.h"

namespace assetgen::art {

struct Stop {
    double at;
    Rgba color;
};

constexpr double W = kPictureWidth, H = kPictureHeight;

// Fills the band y0..y1 across the picture with a vertical gradient through `stops`.
void Band(cairo_t* cr, double y0, double y1, const std::vector<Stop>& stops);
// A round light fading out to nothing: suns, moons' halos, lamps.
void Light(cairo_t* cr, double cx, double cy, double r, const Rgba& color);
// A fluffy cloud filling a w x h box at (x, y), lit from above.
void Cloud(cairo_t* cr, double x, double y, double w, double h, Rng& rng, const Rgba& light,
           const Rgba& shade);
// Faint streaks of high cloud, so a clear sky still has texture.
void Wisps(cairo_t* cr, double y0, double y1, int count, Rng& rng, const Rgba& color);
void Stars(cairo_t* cr, double y0, double y1, int count, Rng& rng, const Rgba& color);
// A mountain range: ridge around `base` rising up to `height`, faceted by the light, with snow
// above `snow` (0..1 of the height; 1 for none).
void Range(cairo_t* cr, double base, double height, double roughness, uint32_t seed,
           const Rgba& top, const Rgba& bottom, double snow);
// Rolling hills with grass tufts.
void Hills(cairo_t* cr, double base, double height, double waves, uint32_t seed, const Rgba& top,
           const Rgba& bottom, Rng& rng);
// Water from y0 to y1 with waves that grow toward the viewer.
void Water(cairo_t* cr, double y0, double y1, const Rgba& far, const Rgba& near, const Rgba& wave,
           Rng& rng);
// A column of glitter on water under a light at x.
void Reflection(cairo_t* cr, double x, double y0, double y1, double width, const Rgba& color,
                Rng& rng);
// Buildings along `base`, windows lit with probability `lit`.
void Skyline(cairo_t* cr, double base, double minH, double maxH, const Rgba& body,
             const std::vector<Rgba>& windows, double lit, Rng& rng);
void RoundTree(cairo_t* cr, double x, double ground, double r, const Rgba& leaf, Rng& rng);
void Pine(cairo_t* cr, double x, double ground, double h, const Rgba& leaf, Rng& rng);
void Palm(cairo_t* cr, double x, double ground, double h, double lean, const Rgba& leaf);
void Flowers(cairo_t* cr, double y0, double y1, int count, const std::vector<Rgba>& colors,
             Rng& rng);
void House(cairo_t* cr, double x, double ground, double w, double h, const Rgba& wall,
           const Rgba& roof, const Rgba& window);
void Bird(cairo_t* cr, double x, double y, double size, const Rgba& color);

// Actors: each fills its own w x h surface.
void Sailboat(cairo_t* cr, int w, int h, const Rgba& hull, const Rgba& sail, const Rgba& stripe);
void Balloon(cairo_t* cr, int w, int h, const std::vector<Rgba>& stripes);
void Fish(cairo_t* cr, int w, int h, const Rgba& body, const Rgba& fin);
// A soft four-pointed glint for additive layers.
void Sparkle(cairo_t* cr, int w, int h, const Rgba& color);
void CloudActor(cairo_t* cr, int w, int h, Rng& rng, const Rgba& light, const Rgba& shade);

// Mosaics written straight into the scene's pixels.
enum class Tiling { Voronoi, Hexagons, Triangles, Rings };
void Mosaic(cairo_surface_t* surface, Tiling tiling, const std::vector<Rgba>& colors,
            const Rgba& grout, uint32_t seed);

// Adds a few drifting clouds, or glints that twinkle once a loop each at their own moment: the
// common idle motions.
void DriftingClouds(Picture& p, Rng& rng, int count, double y0, double y1, const Rgba& light,
                    const Rgba& shade);
void Glints(Picture& p, Rng& rng, int count, double y0, double y1, const Rgba& color,
            int size = 44);

}  // namespace assetgen::art
