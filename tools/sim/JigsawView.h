#pragma once
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/data/Json.h"

namespace engine {
class Camera;
}
namespace ZEPT {
class JigsawClip;
class JigsawManager;
}  // namespace ZEPT

// What a player sees of the jigsaw game, read from the scene without changing it.
namespace sim {

ZEPT::JigsawManager* Jigsaw(engine::World& world);
engine::Camera* JigsawCamera(engine::World& world);
// The clip of piece `index` of the open picture; null when there is none.
ZEPT::JigsawClip* JigsawClipOf(engine::World& world, int index);
// A screen point where a press picks `clip` (the top clip there) and no UI element lies; none
// when every point of it is covered.
std::optional<engine::Vec2> VisiblePointOf(engine::World& world, const ZEPT::JigsawClip& clip);
// Board units (the clips' local positions) to world points and back.
engine::Vec3 BoardToWorld(engine::World& world, engine::Vec2 board);
engine::Vec2 WorldToBoard(engine::World& world, engine::Vec3 world_);
// A point of the jigsaw canvas in reference pixels (x from the left, y from the bottom) on the
// screen.
engine::Vec2 ReferenceToScreen(engine::World& world, engine::Vec2 reference);
// No clip moves, scales or turns, the tray does not slide and no transition covers the screen.
bool JigsawSettled(engine::World& world);
// "JigsawNoPiece", "JigsawComplete" (the top one when both show) or empty.
std::string JigsawPopup(engine::World& world);
// The step report's "jigsaw" object; null when no picture is built.
engine::json::Json JigsawState(engine::World& world);

}  // namespace sim
