/*
 * Turns the rectangles of the shown cut-outs into the alpha channel of one texture. Show places
 * the cut-outs and calls Update at once; after that Update compares the current windows and veil
 * area with those last baked and calls bake only on a difference. bake stores both before
 * painting, because darknessAt reads the stored windows for each texel.
 */
#include "jigsaw/play/JigsawTutorialMask.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace ZEPT {

namespace {

// Canvas units per texel of the baked veil; the soft edge spans two texels, smoothed further by
// the texture's filtering.
constexpr float kTexel = 4;
constexpr float kFeather = 2 * kTexel;

// Signed distance from p to a rounded rectangle: negative inside.
float RoundedDistance(engine::Vec2 p, const engine::Rect& r, float radius) {
    const engine::Vec2 c = r.Center();
    // The radius is held to half the shorter side, so a window of 100 by 40 with radius 30 is
    // rounded by 20.
    const float k = std::min({radius, r.w / 2, r.h / 2});
    const float qx = std::abs(p.x - c.x) - r.w / 2 + k;
    const float qy = std::abs(p.y - c.y) - r.h / 2 + k;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    // The first term counts beyond the straight edges, the second inside them. For a 100 by 100
    // window with radius 30, the centre has qx = qy = -20 and gives 0 - 20 - 30 = -50, its
    // distance to the edge.
    return outside + std::min(std::max(qx, qy), 0.0f) - k;
}

}  // namespace

void JigsawTutorialMask::Show(const std::vector<engine::Vec2>& posLst) {
    GetNode().SetActive(true);
    positions = posLst;
    for (size_t i = 0; i < images.size(); ++i) {
        engine::RectTransform* image = images[i];
        if (!image) continue;
        // Positions beyond the number of images get no window, though Positions still returns
        // them.
        const bool shown = i < posLst.size();
        if (shown) image->SetAnchoredPosition(posLst[i] + bias);
        image->GetNode().SetActive(shown);
    }
    // Bakes right away, so the new windows need not wait for the next frame's update.
    Update(0);
}

void JigsawTutorialMask::Hide() {
    if (GetNode().ActiveSelf()) GetNode().SetActive(false);
}

std::vector<engine::Rect> JigsawTutorialMask::currentWindows() const {
    std::vector<engine::Rect> now;
    if (!veil) return now;
    const engine::Node& space = veil->GetNode();
    for (const engine::RectTransform* image : images) {
        if (!image || !image->GetNode().ActiveInHierarchy()) continue;
        engine::Vec3 corners[4];
        image->WorldCorners(corners);
        const engine::Vec3 a = space.InverseTransformPoint(corners[0]);
        // Two opposite corners are enough; the minima and maxima below put them in order whichever
        // way the spaces are turned.
        const engine::Vec3 b = space.InverseTransformPoint(corners[2]);
        float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
        float x1 = std::max(a.x, b.x), y1 = std::max(a.y, b.y);
        if (windowBounds.w > 0) {
            x0 = std::max(x0, windowBounds.x);
            y0 = std::max(y0, windowBounds.y);
            x1 = std::min(x1, windowBounds.x + windowBounds.w);
            y1 = std::min(y1, windowBounds.y + windowBounds.h);
        }
        // A window wholly outside the bounds comes out inverted and is dropped: one from 10 to 50
        // against bounds starting at 60 gives x0 = 60 and x1 = 50.
        if (x1 > x0 && y1 > y0) now.push_back({x0, y0, x1 - x0, y1 - y0});
    }
    return now;
}

void JigsawTutorialMask::Update(float) {
    auto* rect = veil ? veil->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) return;
    const engine::Rect area = rect->LocalRect();
    std::vector<engine::Rect> now = currentWindows();
    // The null texture forces the first bake, even when there are no windows and the area equals
    // its default.
    if (texture && area == bakedArea && now == windows) return;
    bake(now, area);
}

float JigsawTutorialMask::darknessAt(engine::Vec2 local) const {
    float distance = std::numeric_limits<float>::max();
    for (const engine::Rect& w : windows)
        distance = std::min(distance, RoundedDistance(local, w, cornerRadius));
    // The edge itself is half dark, and the fade runs 4 units to either side: -4 gives 0, 0 gives
    // 0.5 and 4 gives 1. With no windows the distance stays at its maximum and the veil is fully
    // dark.
    return std::clamp(distance / kFeather + 0.5f, 0.0f, 1.0f);
}

void JigsawTutorialMask::bake(const std::vector<engine::Rect>& now, engine::Rect area) {
    windows = now;
    bakedArea = area;
    engine::Bitmap pixels;
    // Rounded up, so a width of 1001 takes 251 texels; the sampling below divides the area by that
    // count and still covers it exactly. An empty area gets one texel.
    pixels.width = std::max(1, static_cast<int>(std::ceil(area.w / kTexel)));
    pixels.height = std::max(1, static_cast<int>(std::ceil(area.h / kTexel)));
    // All channels start at 255 and only alpha is rewritten, so the veil's own colour sets the
    // tint.
    pixels.rgba.assign(static_cast<size_t>(pixels.width) * pixels.height * 4, 255);
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x) {
            // Row 0 is the top of the veil.
            const engine::Vec2 at{area.x + (x + 0.5f) * area.w / pixels.width,
                                  area.y + area.h - (y + 0.5f) * area.h / pixels.height};
            const size_t i = (static_cast<size_t>(y) * pixels.width + x) * 4;
            pixels.rgba[i + 3] = static_cast<uint8_t>(darknessAt(at) * 255 + 0.5f);
        }
    if (texture) {
        texture->SetPixels(std::move(pixels));
    } else {
        texture = std::make_shared<engine::Texture>(std::move(pixels), "tutorial_veil");
    }
    // Made anew for each bake, as its rectangle must match a texture size that may have changed.
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->texture = texture;
    sprite->rect = {0, 0, static_cast<float>(texture->Width()),
                    static_cast<float>(texture->Height())};
    sprite->name = "tutorial_veil";
    if (veil) veil->sprite = std::move(sprite);
}

}  // namespace ZEPT
