#pragma once
// Die faces as functions, so other sprites (fly-out faces, the rocket parts, the contact sheet
// of a later picture) can reuse them at any size.
#include "Paint.h"

namespace assetgen {

constexpr int kDieSize = 150;  // px at the 1080 reference, 1.5 world units

// The rounded cube of side s with its top-left corner at (x, y); its top face is centred on
// (x + s / 2, DieFaceCentreY(y, s)).
void DrawDieBody(cairo_t* cr, double x, double y, double s);
// Centre of the top face of a die of side s drawn at (x, y).
inline double DieFaceCentreY(double y, double s) {
    return y + s * 0.4625;
}
// The whole die of number 1 to 10 (7 diamond, 8 and 9 rockets, 10 bomb) at (x, y), side s.
void DrawDie(cairo_t* cr, int number, double x, double y, double s);
// A rocket of length `len` centred on (cx, cy), nose pointing right.
void DrawRocket(cairo_t* cr, double cx, double cy, double len);
// The bomb ball with its fuse and spark, fitting a square of side s centred on (cx, cy).
void DrawBomb(cairo_t* cr, double cx, double cy, double s);

}  // namespace assetgen
