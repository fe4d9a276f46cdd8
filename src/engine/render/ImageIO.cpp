#include "engine/render/ImageIO.h"

#include <SDL.h>
#include <SDL_image.h>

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

// A stream that appends what is written to a string, so encoding needs no scratch file (whose
// failed writes the library does not report: a full disk gave a truncated picture).
SDL_RWops* StringWriter(std::string& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops*) -> Sint64 { return -1; };
    rw->seek = [](SDL_RWops* c, Sint64 offset, int whence) -> Sint64 {
        // Only "where am I" is answered: writes only ever append.
        if (offset == 0 && whence != RW_SEEK_SET)
            return static_cast<Sint64>(static_cast<std::string*>(c->hidden.unknown.data1)->size());
        return SDL_SetError("the encoder's stream cannot seek");
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* c, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(c->hidden.unknown.data1)
            ->append(static_cast<const char*>(data), size * count);
        return count;
    };
    rw->close = [](SDL_RWops* c) -> int {
        SDL_FreeRW(c);
        return 0;
    };
    return rw;
}

// The file's bytes of the pixels encoded by the library's `save`; empty (with a log line) on
// failure.
template <class Save>
std::string EncodeWith(const Bitmap& image, const char* what, Save save) {
    if (image.Empty()) {
        Log::Error(std::string(what) + ": empty image");
        return {};
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()),
                                                        image.width, image.height, 32,
                                                        image.width * 4, SDL_PIXELFORMAT_RGBA32);
    std::string bytes;
    SDL_RWops* rw = s ? StringWriter(bytes) : nullptr;
    int rc = rw ? save(s, rw) : -1;
    if (rw) SDL_RWclose(rw);
    if (s) SDL_FreeSurface(s);
    if (rc != 0) {
        Log::Error(std::string(what) + ": " + IMG_GetError());
        return {};
    }
    return bytes;
}

}  // namespace

bool SavePng(const Bitmap& image, const std::string& path) {
    std::string bytes = EncodePng(image);
    if (bytes.empty()) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) Log::Error("SavePng: cannot write " + path);
    return static_cast<bool>(out);
}

std::string EncodePng(const Bitmap& image) {
    return EncodeWith(image, "EncodePng",
                      [](SDL_Surface* s, SDL_RWops* rw) { return IMG_SavePNG_RW(s, rw, 0); });
}

std::string EncodeJpeg(const Bitmap& image, int quality) {
    return EncodeWith(image, "EncodeJpeg", [quality](SDL_Surface* s, SDL_RWops* rw) {
        return IMG_SaveJPG_RW(s, rw, 0, quality);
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
