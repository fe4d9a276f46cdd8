#pragma once
#include "engine/core/World.h"
#include "engine/data/Json.h"

// What a player sees of the lessons' overlays, read from the scene without changing it.
namespace sim {

// {"page", "diamondStep", "pigShown", "jigsawStep", "hand", "cutouts"} while the dice lessons'
// overlay shows, else null. `page` is the first game's step while it runs (null after it),
// `diamondStep` the stored diamond-hint step, `pigShown` whether the piggy-bank hint is up,
// `hand` the hand's overlay position while it is on screen (else null), `cutouts` the overlay
// positions of the bright places. Overlay positions are reference pixels from the screen's
// centre, y up, to a tenth.
engine::json::Json TutorialJson(engine::World& world);

}  // namespace sim
