#pragma once
#include <string>

#include "AppHost.h"
#include "Scenario.h"
#include "engine/data/Json.h"

// The scenario steps of the main menu's gallery: {"gallery": N} and {"scroll_gallery": N}.
namespace sim {

bool IsMenuOp(const std::string& key);
// Parses a gallery step whose op is set; an empty text when it is fine.
std::string ParseMenuStep(const engine::json::Json& s, Step& step);
// Carries it out through the pointer; an error naming why it could not be, else empty.
std::string PerformMenuStep(const Step& step, AppHost& app);

}  // namespace sim
