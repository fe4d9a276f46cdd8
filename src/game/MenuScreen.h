#pragma once
#include "engine/core/Node.h"

namespace ZEPT {
class MainMenu;
}

namespace game {

// The main menu on `canvas`: the gallery with its pages, tiles and "coming soon" marker, the
// game's name, the dice game's start button, the settings gear and the zoom overlay.
ZEPT::MainMenu& BuildMainMenu(engine::Node& canvas);

}  // namespace game
