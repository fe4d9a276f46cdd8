/*
 * Turns PNG and JPEG bytes into RGBA8 bitmaps, and bitmaps back into encoded bytes. Loading is a
 * chain that stops at the first error text: read the file, match its signature, check the declared
 * size, and only then let a decoder allocate and write pixels. Each helper reports by returning a
 * string, where empty means success. Encoding runs the other way, through a surface that borrows
 * the bitmap's pixels and a stream that appends to a string.
 */
#include "engine/render/ImageIO.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>
#include <unistd.h>

// The JPEG library's header needs the standard types declared first.
#include <jpeglib.h>
#include <cstdio>

#include <csetjmp>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <stdexcept>

#include "engine/core/Log.h"

namespace engine {

namespace {

enum class Kind { Png, Jpeg, Other };

// Tests the same signatures as ReadImageSize, so a kind found here is measured by the matching
// header parser. Bytes shorter than a signature, empty ones included, are Other.
Kind KindOf(std::string_view bytes) {
    if (bytes.starts_with("\x89PNG\r\n\x1a\n")) return Kind::Png;
    if (bytes.starts_with("\xff\xd8\xff")) return Kind::Jpeg;
    return Kind::Other;
}

// Room for the pixels; false when there is not enough memory (a header may declare any size).
bool Allocate(Bitmap& out, size_t bytes) {
    try {
        out.rgba.resize(bytes);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
}

constexpr const char* kNoMemory = "not enough memory for the size its header declares";

// The decoders write RGBA8 rows straight into the bitmap: one pass, no intermediate copy.
std::string DecodePng(std::string_view bytes, Bitmap& out) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) return png.message;
    // Must be set before PNG_IMAGE_SIZE, which works from the format: at 4 bytes per pixel, 3 x 2
    // pixels need 24 bytes. The library converts grey, palette and 16-bit pictures to it.
    png.format = PNG_FORMAT_RGBA;
    if (!Allocate(out, PNG_IMAGE_SIZE(png))) {
        png_image_free(&png);
        return kNoMemory;
    }
    // A row stride of 0 means tightly packed rows, top row first. No background colour is needed
    // because the alpha is kept.
    if (!png_image_finish_read(&png, nullptr, out.rgba.data(), 0, nullptr)) {
        std::string why = png.message;
        png_image_free(&png);
        out.rgba.clear();
        return why;
    }
    out.width = static_cast<int>(png.width);
    out.height = static_cast<int>(png.height);
    return {};
}

struct JpegErrors {
    // Must stay the first member: the library hands back only a pointer to it, and OnJpegError
    // casts that to the whole struct.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// The library requires that this handler never returns, and its default one ends the process. The
// text is formatted before the jump, while `info` still describes the error.
void OnJpegError(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    info->err->format_message(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Only trivially destructible locals live here: a decoding error jumps back to the setjmp.
bool DecodeJpegRows(jpeg_decompress_struct& jpeg, JpegErrors& errors, std::string_view bytes,
                    Bitmap& out) {
    // Returns 0 when first called and 1 when OnJpegError jumps back, so an error in the library
    // calls below ends up here.
    if (setjmp(errors.jump)) return false;
    jpeg_mem_src(&jpeg, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&jpeg, TRUE);
    // Has to sit between these two calls: reading the header resets the output colour space to a
    // default, and starting the decompression acts on it. The fourth byte of each pixel is filled
    // with 255.
    jpeg.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&jpeg);
    // The output size is known only once decompression has started. Widening the first factor
    // keeps the product out of 32-bit arithmetic.
    if (!Allocate(out, static_cast<size_t>(jpeg.output_width) * jpeg.output_height * 4)) {
        std::snprintf(errors.message, sizeof errors.message, "%s", kNoMemory);
        return false;
    }
    while (jpeg.output_scanline < jpeg.output_height) {
        // The read call advances output_scanline, so the row pointer is worked out anew each time:
        // at width 100, scanline 3 starts at byte 1200.
        JSAMPROW row = &out.rgba[static_cast<size_t>(jpeg.output_scanline) * jpeg.output_width * 4];
        jpeg_read_scanlines(&jpeg, &row, 1);
    }
    jpeg_finish_decompress(&jpeg);
    out.width = static_cast<int>(jpeg.output_width);
    out.height = static_cast<int>(jpeg.output_height);
    return true;
}

// Owns the decompressor while DecodeJpegRows does the work that may jump, so that it is destroyed
// on success and failure alike.
std::string DecodeJpeg(std::string_view bytes, Bitmap& out) {
    jpeg_decompress_struct jpeg{};
    JpegErrors errors{};
    // The handlers must be in place before the decompressor is created, since creating it can
    // already raise an error. The two overrides follow jpeg_std_error because it fills in the
    // defaults.
    jpeg.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = OnJpegError;
    errors.manager.output_message = [](j_common_ptr) {};  // warnings are not ours to print
    jpeg_create_decompress(&jpeg);
    bool ok = DecodeJpegRows(jpeg, errors, bytes, out);
    jpeg_destroy_decompress(&jpeg);
    if (ok) return {};
    out = {};
    return errors.message;
}

// Only the two picture kinds the game ships and downloads: no other reader is ever reached by
// outside bytes.
std::string NotAPicture(std::string_view bytes, const std::string& name) {
    return KindOf(bytes) == Kind::Other ? "not a PNG or JPEG picture: " + name : std::string();
}

// The file's bytes, or the reason they cannot be had.
std::string ReadBytes(const std::string& path, std::string& bytes) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return "no such file: " + path;
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A file that failed to open has neither good() nor eof() set, so it is caught here. An empty
    // file passes and is later refused for having no signature.
    if (!in.good() && !in.eof()) return "cannot read " + path;
    return {};
}

}  // namespace

ImageLoad LoadImageBytes(std::string_view bytes, const std::string& name,
                         const ImageLimits& limits) {
    ImageLoad out;
    out.error = NotAPicture(bytes, name);
    if (out.error.empty()) out.error = ImageHeaderProblem(bytes, name, limits);
    if (!out.error.empty()) return out;
    // Other was ruled out above, so whatever is not a PNG here is a JPEG.
    std::string why =
        KindOf(bytes) == Kind::Png ? DecodePng(bytes, out.image) : DecodeJpeg(bytes, out.image);
    if (!why.empty()) {
        out.image = {};
        out.error = "cannot decode " + name + ": " + why;
    }
    return out;
}

ImageLoad LoadImageFile(const std::string& path, const ImageLimits& limits) {
    std::string bytes;
    if (std::string why = ReadBytes(path, bytes); !why.empty()) return {{}, why};
    return LoadImageBytes(bytes, path, limits);
}

// Applies no limits and accepts a zero side, so a picture that LoadImageFile refuses may still
// report its size here.
ImageLoad ReadImageFileSize(const std::string& path) {
    std::string bytes;
    if (std::string why = ReadBytes(path, bytes); !why.empty()) return {{}, why};
    if (std::string why = NotAPicture(bytes, path); !why.empty()) return {{}, why};
    std::optional<ImageSize> size = ReadImageSize(bytes);
    if (!size) return {{}, "cannot read the size of " + path};
    ImageLoad out;
    out.image.width = size->width;
    out.image.height = size->height;
    return out;
}

namespace {

// A stream that appends what is written to a string, so encoding needs no scratch file (whose
// failed writes the library does not report: a full disk gave a truncated picture).
SDL_RWops* StringWriter(std::string& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    // The stream holds only a pointer, so the string must outlive it and stay where it is.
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
        // The result counts items, not bytes: 10 items of 4 bytes append 40 bytes and return 10.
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
    // The surface borrows the bitmap's pixels without copying or freeing them, so it must be freed
    // while `image` is alive. RGBA32 means the byte order R, G, B, A on any platform.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()),
                                                        image.width, image.height, 32,
                                                        image.width * 4, SDL_PIXELFORMAT_RGBA32);
    std::string bytes;
    SDL_RWops* rw = s ? StringWriter(bytes) : nullptr;
    int rc = rw ? save(s, rw) : -1;
    // The savers pass 0 for "free the stream", which leaves the one close to this line, whether or
    // not encoding worked.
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
    // Encoding comes first, so a failure there leaves an existing file at `path` untouched.
    std::string bytes = EncodePng(image);
    if (bytes.empty()) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so a write that fails only then still shows in the test
    // below.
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
    // Taken before the bitmap is moved into the texture on the next statement.
    sprite->rect = {0, 0, static_cast<float>(load.image.width),
                    static_cast<float>(load.image.height)};
    sprite->texture = std::make_shared<Texture>(std::move(load.image), name);
    sprite->pivot = pivot;
    sprite->pixelsPerUnit = pixelsPerUnit;
    sprite->name = std::move(name);
    return sprite;
}

}  // namespace engine
