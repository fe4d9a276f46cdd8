#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The largest picture we agree to decode. A decoder allocates what the header declares before it
// reads a single pixel, so a few hundred hostile bytes could otherwise ask for gigabytes.
struct ImageLimits {
    int maxSide = 4096;  // pixels, for width and height alike
};

struct ImageSize {
    int width = 0;
    int height = 0;
};

// The size a PNG (IHDR) or JPEG (first frame header) declares; none when the header cannot be
// found or read.
std::optional<ImageSize> ReadImageSize(std::string_view bytes);

// Why a PNG or JPEG file must not be decoded: its size cannot be read, or is zero, or exceeds the
// limits. Empty when it may be decoded. `name` labels the text.
std::string ImageHeaderProblem(std::string_view bytes, const std::string& name,
                               const ImageLimits& limits);

}  // namespace engine
