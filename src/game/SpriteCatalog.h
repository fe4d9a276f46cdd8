#pragma once
#include <filesystem>

namespace engine {
class Assets;
}

namespace game {

// Reads the generated sprites' list (pixels per unit, pivot, nine-slice borders) into the
// asset settings, so each picture becomes the sprite its maker meant. A missing or bad list
// logs and leaves the defaults.
void LoadSpriteCatalog(engine::Assets& assets, const std::filesystem::path& file);

}  // namespace game
