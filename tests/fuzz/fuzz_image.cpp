// The image loader on arbitrary PNG and JPEG file contents: it decodes or reports an error, and
// what it decodes is consistent. Only those two kinds are fed to it because pictures reach the
// loader only as PNG or JPEG files (packages are checked for that before decoding).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/render/ImageIO.h"

namespace {

// The loader reads files, so each input goes through one scratch file of this process.
const std::string& ScratchPath() {
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("fuzz_image-" + std::to_string(getpid())))
            .string();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (!bytes.starts_with("\x89PNG\r\n\x1a\n") && !bytes.starts_with("\xff\xd8\xff")) return 0;
    const std::string& path = ScratchPath();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    engine::ImageLoad load = engine::LoadImageFile(path);
    std::remove(path.c_str());
    if (load.Ok()) {
        const engine::Bitmap& b = load.image;
        if (b.Empty() || b.rgba.size() != static_cast<size_t>(b.width) * b.height * 4) std::abort();
    } else if (load.error.empty()) {
        std::abort();
    }
    return 0;
}
