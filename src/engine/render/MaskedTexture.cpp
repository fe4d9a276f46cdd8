#include "engine/render/MaskedTexture.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

constexpr int kMaxBakeSide = 1024;

// Pixel bounds to sample within, so an atlas cell never bleeds into its neighbours.
struct Cell {
    int x0, y0, x1, y1;
};

// The index of the pixel holding coordinate `t` (0..1) of a side of `n` pixels; -1 outside.
int PixelIndex(float t, int n) {
    if (t < 0 || t >= 1) return -1;
    return std::min(static_cast<int>(t * n), n - 1);
}

// The two pixels a bilinear sample at pixel coordinate `f` (pixel centres at .5 less) blends
// along one axis, clamped to [lo, hi], and the weight of the second.
struct Tap {
    int a, b;
    float t;
    static Tap At(float f, int lo, int hi) {
        const int i = static_cast<int>(std::floor(f));
        return {std::clamp(i, lo, hi), std::clamp(i + 1, lo, hi), f - i};
    }
};

// The two mask rows a sample blends (pointers to their alpha bytes) and the second's weight.
struct Rows {
    const uint8_t* a;
    const uint8_t* b;
    float t;
    static Rows At(const Bitmap& img, const Tap& y) {
        const size_t stride = static_cast<size_t>(img.width) * 4;
        return {&img.rgba[y.a * stride + 3], &img.rgba[y.b * stride + 3], y.t};
    }
};

// Bilinear alpha of the mask; whole pixels of the shape's inside and outside skip the blend.
inline uint8_t AlphaAt(const Rows& y, const Tap& x) {
    const int a00 = y.a[x.a * 4], a10 = y.a[x.b * 4], a01 = y.b[x.a * 4], a11 = y.b[x.b * 4];
    if ((a00 & a10 & a01 & a11) == 255) return 255;
    if ((a00 | a10 | a01 | a11) == 0) return 0;
    float v = Lerp(Lerp(a00, a10, x.t), Lerp(a01, a11, x.t), y.t);
    return static_cast<uint8_t>(v + 0.5f);
}

}  // namespace

bool MaskedTexture::Same(const Texture* picture, const Texture& mask, const Vec2 (&uv0)[4],
                         const Vec2 (&uv1)[4]) const {
    if (!baked_ || picture != picture_ || &mask != mask_ || mask.Version() != maskVersion_ ||
        (picture && picture->Version() != pictureVersion_))
        return false;
    return std::equal(uv0, uv0 + 4, uv0_) && std::equal(uv1, uv1 + 4, uv1_);
}

const Texture* MaskedTexture::Update(const Texture* picture, const Texture& mask,
                                     const Vec2 (&uv0)[4], const Vec2 (&uv1)[4],
                                     Vec2 (&bakedUv)[4]) {
    if (!Same(picture, mask, uv0, uv1)) {
        picture_ = picture;
        mask_ = &mask;
        pictureVersion_ = picture ? picture->Version() : 0;
        maskVersion_ = mask.Version();
        std::copy(uv0, uv0 + 4, uv0_);
        std::copy(uv1, uv1 + 4, uv1_);
        Bake(picture, mask);
    }
    if (!baked_) return nullptr;
    for (int i = 0; i < 4; ++i)
        bakedUv[i] = {(uv0[i].x - bounds_.x) / bounds_.w, 1 - (uv0[i].y - bounds_.y) / bounds_.h};
    return baked_.get();
}

void MaskedTexture::Bake(const Texture* picture, const Texture& mask) {
    baked_.reset();
    float minU = uv0_[0].x, maxU = minU, minV = uv0_[0].y, maxV = minV;
    for (const Vec2& p : uv0_) {
        minU = std::min(minU, p.x), maxU = std::max(maxU, p.x);
        minV = std::min(minV, p.y), maxV = std::max(maxV, p.y);
    }
    bounds_ = {minU, minV, maxU - minU, maxV - minV};
    // The mask channel follows the picture channel affinely: solve it from three corners.
    Vec2 p1 = uv0_[1] - uv0_[0], p2 = uv0_[2] - uv0_[0];
    Vec2 q1 = uv1_[1] - uv1_[0], q2 = uv1_[2] - uv1_[0];
    float det = p1.x * p2.y - p2.x * p1.y;
    if (bounds_.w <= 0 || bounds_.h <= 0 || det == 0 || mask.Pixels().Empty()) return;
    Affine inv{p2.y / det, -p1.y / det, -p2.x / det, p1.x / det, 0, 0, 0};
    Affine q{q1.x, q1.y, q2.x, q2.y, 0, 0, 0};
    Affine toMask = q * inv;

    const Bitmap& mp = mask.Pixels();
    float mu0 = uv1_[0].x, mu1 = mu0, mv0 = uv1_[0].y, mv1 = mv0;
    for (const Vec2& p : uv1_) {
        mu0 = std::min(mu0, p.x), mu1 = std::max(mu1, p.x);
        mv0 = std::min(mv0, p.y), mv1 = std::max(mv1, p.y);
    }
    auto px = [](float t, int n) {
        return std::clamp(static_cast<int>(std::floor(t * n)), 0, n - 1);
    };
    auto pxEnd = [](float t, int n) {
        return std::clamp(static_cast<int>(std::ceil(t * n)) - 1, 0, n - 1);
    };
    Cell cell{px(mu0, mp.width), px(1 - mv1, mp.height), pxEnd(mu1, mp.width),
              pxEnd(1 - mv0, mp.height)};
    const Bitmap* pic = picture && !picture->Pixels().Empty() ? &picture->Pixels() : nullptr;
    const Bitmap& src = pic ? *pic : mask.Pixels();
    int w = std::clamp(static_cast<int>(std::ceil(bounds_.w * src.width)), 1, kMaxBakeSide);
    int h = std::clamp(static_cast<int>(std::ceil(bounds_.h * src.height)), 1, kMaxBakeSide);
    Bitmap out;
    out.width = w;
    out.height = h;
    out.rgba.resize(static_cast<size_t>(w) * h * 4);
    // The mask point of bake pixel (x, y), in mask pixels, is affine in x and y: a start plus a
    // step per column and per row.
    auto maskPixel = [&](float u, float v) {
        Vec2 m = toMask.ApplyVector(Vec2{u, v} - uv0_[0]) + uv1_[0];
        return Vec2{m.x * mp.width - 0.5f, (1 - m.y) * mp.height - 0.5f};
    };
    const float du = bounds_.w / w, dv = bounds_.h / h;
    const Vec2 start = maskPixel(minU + 0.5f * du, maxV - 0.5f * dv);
    const Vec2 stepX = maskPixel(minU + 1.5f * du, maxV - 0.5f * dv) - start;
    const Vec2 stepY = maskPixel(minU + 0.5f * du, maxV - 1.5f * dv) - start;
    std::vector<int> columns(pic ? w : 0);
    for (int x = 0; x < static_cast<int>(columns.size()); ++x)
        columns[x] = PixelIndex(minU + (x + 0.5f) * du, pic->width);
    // When the mask is not turned against the picture (the usual case), a column's mask taps
    // are the same on every row: work them out once.
    const bool separable = stepX.y == 0 && stepY.x == 0;
    std::vector<Tap> columnTaps(separable ? w : 0);
    for (int x = 0; x < static_cast<int>(columnTaps.size()); ++x)
        columnTaps[x] = Tap::At(start.x + stepX.x * x, cell.x0, cell.x1);
    for (int y = 0; y < h; ++y) {
        uint8_t* d = &out.rgba[static_cast<size_t>(y) * w * 4];
        const Vec2 rowStart = start + stepY * static_cast<float>(y);
        const Rows rows = Rows::At(mp, Tap::At(rowStart.y, cell.y0, cell.y1));
        // Picture rows count from the top; v from the bottom.
        const int row = pic ? PixelIndex(1 - (maxV - (y + 0.5f) * dv), pic->height) : -1;
        const uint8_t* prow =
            row >= 0 ? &pic->rgba[static_cast<size_t>(row) * pic->width * 4] : nullptr;
        for (int x = 0; x < w; ++x, d += 4) {
            uint8_t a;
            if (separable) {
                a = AlphaAt(rows, columnTaps[x]);
            } else {
                const Vec2 m = rowStart + stepX * static_cast<float>(x);
                a = AlphaAt(Rows::At(mp, Tap::At(m.y, cell.y0, cell.y1)),
                            Tap::At(m.x, cell.x0, cell.x1));
            }
            if (!pic) {
                d[0] = d[1] = d[2] = 255;
                d[3] = a;
                continue;
            }
            if (!prow || columns[x] < 0) continue;  // outside the picture: already clear
            // Clear pixels keep the picture's colour, so filtering at the shape's edge never
            // blends in black.
            const uint8_t* s = prow + columns[x] * 4;
            d[0] = s[0], d[1] = s[1], d[2] = s[2];
            d[3] = a == 255 ? s[3] : static_cast<uint8_t>(s[3] * (a / 255.0f) + 0.5f);
        }
    }
    baked_ = std::make_shared<Texture>(std::move(out), "masked");
}

}  // namespace engine
