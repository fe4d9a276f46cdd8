// The image loader on arbitrary bytes: it decodes or reports an error, and what it decodes is
// consistent.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/render/ImageIO.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    engine::ImageLoad load = engine::LoadImageBytes(bytes, "input");
    if (load.Ok()) {
        const engine::Bitmap& b = load.image;
        if (b.Empty() || b.rgba.size() != static_cast<size_t>(b.width) * b.height * 4) std::abort();
    } else if (load.error.empty()) {
        std::abort();
    }
    return 0;
}
