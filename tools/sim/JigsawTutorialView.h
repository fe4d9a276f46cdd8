#pragma once
#include "engine/core/World.h"
#include "engine/data/Json.h"

// What a player sees of the jigsaw tutorial, read from the scene without changing it.
namespace sim {

// Fills `tutorial` (the step report's "tutorial" object) with "jigsawStep": the jigsaw
// tutorial's step while it shows, else null; while it shows also "hand" (the hand's canvas
// position, or null while it is away) and "cutouts" (the mask's cut-out positions). Canvas
// positions are reference units from the canvas centre plus the tutorial's bias. True while the
// jigsaw tutorial shows.
bool AddJigsawTutorial(engine::World& world, engine::json::Json& tutorial);

}  // namespace sim
