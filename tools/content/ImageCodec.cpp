#include "ImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/store/Files.h"

namespace content {
namespace {

// SDL_image writes to files only; encode into a scratch file and read it back.
template <class Save>
engine::Result<std::string> EncodeVia(const engine::Bitmap& image, const char* ext, Save save) {
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface(
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width,
                                           image.height, 32, image.width * 4,
                                           SDL_PIXELFORMAT_RGBA32),
        SDL_FreeSurface);
    if (!surface) return engine::Failure{std::string("cannot wrap pixels: ") + SDL_GetError()};
    std::string scratch =
        (std::filesystem::temp_directory_path() / "pipsaw-content-XXXXXX").string() + ext;
    int fd = mkstemps(scratch.data(), static_cast<int>(std::char_traits<char>::length(ext)));
    if (fd < 0) return engine::Failure{"cannot make a scratch file for encoding"};
    close(fd);
    if (save(surface.get(), scratch.c_str()) != 0)
        return engine::Failure{std::string("cannot encode: ") + IMG_GetError()};
    auto bytes = engine::files::ReadAll(scratch);
    std::error_code ec;
    std::filesystem::remove(scratch, ec);
    if (!bytes) return engine::Failure{"cannot read back the encoded image"};
    return *bytes;
}

}  // namespace

engine::Bitmap CoverResize(const engine::Bitmap& image, int w, int h) {
    engine::Bitmap out;
    out.width = w;
    out.height = h;
    out.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
    if (image.Empty()) return out;
    double scale =
        std::max(static_cast<double>(w) / image.width, static_cast<double>(h) / image.height);
    double srcW = w / scale, srcH = h / scale;
    double left = (image.width - srcW) / 2, top = (image.height - srcH) / 2;
    for (int y = 0; y < h; ++y) {
        int y0 = std::clamp(static_cast<int>(top + y / scale), 0, image.height - 1);
        int y1 = std::clamp(static_cast<int>(top + (y + 1) / scale), y0 + 1, image.height);
        for (int x = 0; x < w; ++x) {
            int x0 = std::clamp(static_cast<int>(left + x / scale), 0, image.width - 1);
            int x1 = std::clamp(static_cast<int>(left + (x + 1) / scale), x0 + 1, image.width);
            unsigned sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += image.rgba[(static_cast<size_t>(sy) * image.width + sx) * 4 + c];
            unsigned n = static_cast<unsigned>((y1 - y0) * (x1 - x0));
            for (int c = 0; c < 4; ++c)
                out.rgba[(static_cast<size_t>(y) * w + x) * 4 + c] =
                    static_cast<uint8_t>((sum[c] + n / 2) / n);
        }
    }
    return out;
}

engine::Result<std::string> EncodeJpeg(const engine::Bitmap& image, int quality) {
    return EncodeVia(image, ".jpg", [quality](SDL_Surface* s, const char* path) {
        return IMG_SaveJPG(s, path, quality);
    });
}

engine::Result<std::string> EncodePng(const engine::Bitmap& image) {
    return EncodeVia(image, ".png",
                     [](SDL_Surface* s, const char* path) { return IMG_SavePNG(s, path); });
}

}  // namespace content
