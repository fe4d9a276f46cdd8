#pragma once
#include <string>

#include "AppHost.h"
#include "Scenario.h"
#include "engine/data/Json.h"

// The scenario steps of the jigsaw game: {"picture": N}, {"pull": P, "to": [X, Y]},
// {"drag": P, "to": [X, Y]}, {"drag": P, "to_tray_x": SX}, {"tap_clip": P}, {"scroll_tray": N}.
namespace sim {

bool IsJigsawOp(const std::string& key);
// Parses a jigsaw step whose op is set; an empty text when it is fine.
std::string ParseJigsawStep(const engine::json::Json& s, Step& step);
// Carries it out through the pointer; an error naming why it could not be, else empty.
std::string PerformJigsawStep(const Step& step, AppHost& app);

}  // namespace sim
