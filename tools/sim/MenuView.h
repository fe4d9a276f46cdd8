#pragma once
#include <string>

#include "engine/core/World.h"
#include "engine/data/Json.h"
#include "jigsaw/content/PictureItem.h"

namespace ZEPT {
class GalleryScroll;
class MainMenu;
}  // namespace ZEPT

// What a player sees of the main menu and its gallery, read from the scene without changing it.
namespace sim {

ZEPT::MainMenu* Menu(engine::World& world);
ZEPT::GalleryScroll* Gallery(engine::World& world);
// The menu is the top screen and on screen.
bool MenuShown(engine::World& world);
// Shown, taking presses, and no page change, transfer, zoom or flourish runs.
bool MenuIdle(engine::World& world);
// "locked", "next", "download", "play", "complete" or "empty".
std::string PageStateName(ZEPT::PictureItem::State state);
// {"pages": [{"index", "state", "progress", "hand"}], "contentWidth", "comingSoon", "playHand",
// "lifted"} of the recycled pages in their slot order; null while the menu is not shown.
engine::json::Json MenuJson(engine::World& world);

}  // namespace sim
