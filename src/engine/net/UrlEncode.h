#pragma once
#include <string>
#include <string_view>

namespace engine {

// `text` percent-encoded for a URL: letters, digits and "-._~" stay, every other byte (a space
// too, never "+") becomes %XX; the bytes in `alsoKeep` stay as well (e.g. "/" in a path).
std::string PercentEncode(std::string_view text, std::string_view alsoKeep = {});

}  // namespace engine
