/*
 * Resamples an RGBA bitmap to a requested size by averaging, for each output pixel, the block of
 * source pixels beneath it.
 */
#include "ImageCodec.h"

#include <algorithm>

namespace content {

engine::Bitmap CoverResize(const engine::Bitmap& image, int w, int h) {
    engine::Bitmap out;
    out.width = w;
    out.height = h;
    out.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
    if (image.Empty()) return out;
    // The larger ratio makes both sides cover: 2000x1000 to 520x694 gives max(0.26, 0.694), so
    // about 749 of the 2000 columns are used.
    double scale =
        std::max(static_cast<double>(w) / image.width, static_cast<double>(h) / image.height);
    double srcW = w / scale, srcH = h / scale;
    double left = (image.width - srcW) / 2, top = (image.height - srcH) / 2;
    for (int y = 0; y < h; ++y) {
        int y0 = std::clamp(static_cast<int>(top + y / scale), 0, image.height - 1);
        // The lower bound y0 + 1 keeps a row in the block even when enlarging, so n below is not
        // zero.
        int y1 = std::clamp(static_cast<int>(top + (y + 1) / scale), y0 + 1, image.height);
        for (int x = 0; x < w; ++x) {
            int x0 = std::clamp(static_cast<int>(left + x / scale), 0, image.width - 1);
            int x1 = std::clamp(static_cast<int>(left + (x + 1) / scale), x0 + 1, image.width);
            unsigned sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += image.rgba[(static_cast<size_t>(sy) * image.width + sx) * 4 + c];
            // Adding half of n before dividing rounds to nearest: a sum of 7 over 4 pixels gives
            // 2, not 1.
            unsigned n = static_cast<unsigned>((y1 - y0) * (x1 - x0));
            for (int c = 0; c < 4; ++c)
                out.rgba[(static_cast<size_t>(y) * w + x) * 4 + c] =
                    static_cast<uint8_t>((sum[c] + n / 2) / n);
        }
    }
    return out;
}

}  // namespace content
