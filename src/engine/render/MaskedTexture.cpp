#include "engine/render/MaskedTexture.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr int kMaxBakeSide = 1024;

// Nearest pixel at (u, v), origin bottom-left; transparent outside the picture.
const uint8_t* PixelAt(const Bitmap& img, float u, float v) {
    static constexpr uint8_t kClear[4] = {0, 0, 0, 0};
    if (u < 0 || u >= 1 || v <= 0 || v > 1) return kClear;
    int x = std::min(static_cast<int>(u * img.width), img.width - 1);
    int y = std::min(static_cast<int>((1 - v) * img.height), img.height - 1);
    return &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
}

// Pixel bounds to sample within, so an atlas cell never bleeds into its neighbours.
struct Cell {
    int x0, y0, x1, y1;
};

// Bilinear alpha at (u, v), origin bottom-left, clamped to the cell.
float AlphaAt(const Bitmap& img, const Cell& cell, float u, float v) {
    float fx = u * img.width - 0.5f, fy = (1 - v) * img.height - 0.5f;
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float tx = fx - x0, ty = fy - y0;
    auto a = [&](int x, int y) {
        x = std::clamp(x, cell.x0, cell.x1);
        y = std::clamp(y, cell.y0, cell.y1);
        return img.rgba[(static_cast<size_t>(y) * img.width + x) * 4 + 3] / 255.0f;
    };
    return Lerp(Lerp(a(x0, y0), a(x0 + 1, y0), tx), Lerp(a(x0, y0 + 1), a(x0 + 1, y0 + 1), tx), ty);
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
    for (int y = 0; y < h; ++y) {
        float v = maxV - (y + 0.5f) / h * bounds_.h;
        for (int x = 0; x < w; ++x) {
            float u = minU + (x + 0.5f) / w * bounds_.w;
            Vec2 m = toMask.ApplyVector(Vec2{u, v} - uv0_[0]) + uv1_[0];
            float a = AlphaAt(mp, cell, m.x, m.y);
            uint8_t* d = &out.rgba[(static_cast<size_t>(y) * w + x) * 4];
            if (pic) {
                const uint8_t* s = PixelAt(*pic, u, v);
                d[0] = s[0], d[1] = s[1], d[2] = s[2];
                d[3] = static_cast<uint8_t>(s[3] * a + 0.5f);
            } else {
                d[0] = d[1] = d[2] = 255;
                d[3] = static_cast<uint8_t>(255 * a + 0.5f);
            }
        }
    }
    baked_ = std::make_shared<Texture>(std::move(out), "masked");
}

}  // namespace engine
