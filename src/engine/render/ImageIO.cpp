#include "engine/render/ImageIO.h"

#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace engine {

namespace {

enum class Kind { Png, Jpeg, Other };

Kind KindOf(std::string_view bytes) {
    if (bytes.starts_with("\x89PNG\r\n\x1a\n")) return Kind::Png;
    if (bytes.starts_with("\xff\xd8\xff")) return Kind::Jpeg;
    return Kind::Other;
}

}  // namespace

ImageLoad LoadImageBytes(std::string_view bytes, const std::string& name,
                         const ImageLimits& limits) {
    ImageLoad out;
    // Only the two picture kinds the game ships and downloads: the library's other readers are
    // never reached by outside bytes.
    Kind kind = KindOf(bytes);
    if (kind == Kind::Other) {
        out.error = "not a PNG or JPEG picture: " + name;
        return out;
    }
    if (std::string problem = ImageHeaderProblem(bytes, name, limits); !problem.empty()) {
        out.error = std::move(problem);
        return out;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* loaded =
        rw ? (kind == Kind::Png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw)) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!loaded) {
        out.error = "cannot decode " + name + ": " + IMG_GetError();
        return out;
    }
    // Pictures that decode as RGBA already are copied out as they are, without a converted copy.
    SDL_Surface* rgba = loaded;
    if (loaded->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
    }
    if (!rgba) {
        out.error = "cannot convert " + name + ": " + SDL_GetError();
        return out;
    }
    out.image.width = rgba->w;
    out.image.height = rgba->h;
    out.image.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(
            &out.image.rgba[static_cast<size_t>(y) * rgba->w * 4],
            static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
            static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}

ImageLoad LoadImageFile(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return {{}, "no such file: " + path};
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) return {{}, "cannot read " + path};
    return LoadImageBytes(bytes, path);
}

namespace {

// Writes the pixels to `path` with the library's `save`; false (with a log line) on failure.
template <class Save>
bool SaveWith(const Bitmap& image, const std::string& path, const char* what, Save save) {
    if (image.Empty()) {
        Log::Error(std::string(what) + ": empty image for " + path);
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()),
                                                        image.width, image.height, 32,
                                                        image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        Log::Error(std::string(what) + ": " + SDL_GetError());
        return false;
    }
    int rc = save(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        Log::Error(std::string(what) + ": cannot write " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

// The library writes files only: encode into a scratch file of our own and read it back.
template <class Save>
std::string EncodeWith(const Bitmap& image, const char* ext, const char* what, Save save) {
    std::string scratch =
        (std::filesystem::temp_directory_path() / "pipsaw-encode-XXXXXX").string() + ext;
    int fd = mkstemps(scratch.data(), static_cast<int>(std::strlen(ext)));
    if (fd < 0) {
        Log::Error(std::string(what) + ": cannot make a scratch file");
        return {};
    }
    close(fd);
    std::string bytes;
    if (SaveWith(image, scratch, what, save)) {
        std::ifstream in(scratch, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::error_code ec;
    std::filesystem::remove(scratch, ec);
    return bytes;
}

}  // namespace

bool SavePng(const Bitmap& image, const std::string& path) {
    return SaveWith(image, path, "SavePng",
                    [](SDL_Surface* s, const char* p) { return IMG_SavePNG(s, p); });
}

std::string EncodePng(const Bitmap& image) {
    return EncodeWith(image, ".png", "EncodePng",
                      [](SDL_Surface* s, const char* p) { return IMG_SavePNG(s, p); });
}

std::string EncodeJpeg(const Bitmap& image, int quality) {
    return EncodeWith(image, ".jpg", "EncodeJpeg", [quality](SDL_Surface* s, const char* p) {
        return IMG_SaveJPG(s, p, quality);
    });
}

SpritePtr LoadSpriteFile(const std::string& path, float pixelsPerUnit, Vec2 pivot) {
    ImageLoad load = LoadImageFile(path);
    if (!load.Ok()) {
        Log::Error(load.error);
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    std::string name = std::filesystem::path(path).stem().string();
    sprite->rect = {0, 0, static_cast<float>(load.image.width),
                    static_cast<float>(load.image.height)};
    sprite->texture = std::make_shared<Texture>(std::move(load.image), name);
    sprite->pivot = pivot;
    sprite->pixelsPerUnit = pixelsPerUnit;
    sprite->name = std::move(name);
    return sprite;
}

}  // namespace engine
