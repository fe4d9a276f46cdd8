#include "engine/render/ImageHeader.h"

#include <cstdint>

namespace engine {

namespace {

uint32_t BigEndian(std::string_view bytes, size_t at, int count) {
    uint32_t v = 0;
    for (int i = 0; i < count; ++i) v = (v << 8) | static_cast<uint8_t>(bytes[at + i]);
    return v;
}

std::optional<ImageSize> PngSize(std::string_view bytes) {
    // Signature, then the IHDR chunk, which must come first: length, "IHDR", width, height.
    if (bytes.size() < 24 || bytes.substr(12, 4) != "IHDR") return std::nullopt;
    uint32_t w = BigEndian(bytes, 16, 4), h = BigEndian(bytes, 20, 4);
    // Larger than 2^31 - 1 is not a valid PNG; keep it out of int range checks.
    if (w > 0x7fffffff || h > 0x7fffffff) return std::nullopt;
    return ImageSize{static_cast<int>(w), static_cast<int>(h)};
}

// Start-of-frame markers carry the frame's size; C4 (Huffman tables), C8 (reserved) and CC
// (arithmetic conditioning) share the range but are not frames.
bool IsFrameMarker(uint8_t m) {
    return m >= 0xc0 && m <= 0xcf && m != 0xc4 && m != 0xc8 && m != 0xcc;
}

std::optional<ImageSize> JpegSize(std::string_view bytes) {
    size_t at = 2;  // past the start-of-image marker
    while (at + 4 <= bytes.size()) {
        if (static_cast<uint8_t>(bytes[at]) != 0xff) return std::nullopt;
        uint8_t marker = static_cast<uint8_t>(bytes[at + 1]);
        if (marker == 0xff) {  // fill byte before a marker
            ++at;
            continue;
        }
        // Markers without a segment.
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8)) {
            at += 2;
            continue;
        }
        // The frame header must come before the scan data and the end of the image.
        if (marker == 0xd9 || marker == 0xda) return std::nullopt;
        uint32_t length = BigEndian(bytes, at + 2, 2);
        if (length < 2) return std::nullopt;
        if (IsFrameMarker(marker)) {
            // Length, precision, height, width.
            if (length < 7 || at + 9 > bytes.size()) return std::nullopt;
            return ImageSize{static_cast<int>(BigEndian(bytes, at + 7, 2)),
                             static_cast<int>(BigEndian(bytes, at + 5, 2))};
        }
        at += 2 + length;
    }
    return std::nullopt;
}

}  // namespace

std::optional<ImageSize> ReadImageSize(std::string_view bytes) {
    if (bytes.starts_with("\x89PNG\r\n\x1a\n")) return PngSize(bytes);
    if (bytes.starts_with("\xff\xd8\xff")) return JpegSize(bytes);
    return std::nullopt;
}

std::string ImageHeaderProblem(std::string_view bytes, const std::string& name,
                               const ImageLimits& limits) {
    std::optional<ImageSize> size = ReadImageSize(bytes);
    if (!size) return "cannot read the picture size of " + name;
    std::string declared = std::to_string(size->width) + " x " + std::to_string(size->height);
    if (size->width <= 0 || size->height <= 0) return name + " declares an empty picture";
    if (size->width > limits.maxSide || size->height > limits.maxSide)
        return name + " declares " + declared + " pixels, more than the limit of " +
               std::to_string(limits.maxSide) + " per side";
    return {};
}

}  // namespace engine
