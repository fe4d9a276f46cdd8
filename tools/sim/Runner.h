#pragma once
#include <functional>
#include <ostream>
#include <string>

#include "Scenario.h"
#include "game/GameApp.h"

namespace sim {

// Plays a scenario in the data folder `dataDir` (kept, store and all), or on a fresh store in a
// temporary one when it is empty, writing one JSON object per step and the final store to `out`.
// Returns the exit code: 0, 2 when a step cannot be carried out or the folder cannot be made
// (after one error object), 1 when the game never reached its menu.
// `configFile` names the settings (empty: the shipped ones). `onStarted`, when given, runs on each
// instance's world once it has reached its main menu (tests put their own services there).
int RunScenario(const Scenario& scenario, const game::GameFolders& folders,
                const std::string& dataDir, const std::string& configFile, std::ostream& out,
                const std::function<void(engine::World&)>& onStarted = {});

// The one-line error object the simulator prints for a bad scenario or step.
void PrintError(std::ostream& out, const std::string& message, int step, const std::string& op);

}  // namespace sim
