#pragma once

namespace engine {
class World;
}

namespace game {

class ConfigAssets;

// Registers the templates of every jigsaw scene object (camera, canvas with its tray strip,
// popups, tutorial and view pool, transition screen, board, clip, picture views, piece marker)
// under the names the jigsaw settings give, for the jigsaw controller to make them from.
void RegisterJigsawTemplates(engine::World& world, ConfigAssets& config);

}  // namespace game
