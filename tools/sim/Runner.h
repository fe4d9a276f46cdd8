#pragma once
#include <ostream>

#include "Scenario.h"
#include "game/GameApp.h"

namespace sim {

// Plays a scenario on a fresh store in a temporary data folder, writing one JSON object per step
// and the final store to `out`. Returns the exit code: 0, 2 when a step cannot be carried out
// (after one error object), 1 when the game never reached its menu.
int RunScenario(const Scenario& scenario, const game::GameFolders& folders, std::ostream& out);

// The one-line error object the simulator prints for a bad scenario or step.
void PrintError(std::ostream& out, const std::string& message, int step, const std::string& op);

}  // namespace sim
