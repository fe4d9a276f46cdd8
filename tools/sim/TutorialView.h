#pragma once
#include "engine/core/World.h"
#include "engine/data/Json.h"

// What a player sees of the lessons' overlays, read from the scene without changing it.
namespace sim {

// {"page", "diamondStep", "pigShown", "jigsawStep", "hand", "cutouts"} while a lesson's overlay
// shows (the dice lessons' or the jigsaw tutorial's), else null. `page` is the first dice game's
// step while it runs (null after it), `diamondStep` the stored diamond-hint step, `pigShown`
// whether the piggy-bank hint is up, `jigsawStep` the jigsaw tutorial's step while it shows (else
// null), `hand` the hand's position while it is on screen (else null), `cutouts` the positions of
// the overlay's windows. Dice positions are reference pixels from the screen's centre, y up;
// jigsaw ones are canvas units from the canvas centre plus the tutorial's bias; both to a tenth.
engine::json::Json TutorialJson(engine::World& world);

}  // namespace sim
