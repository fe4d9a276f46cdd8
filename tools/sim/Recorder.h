#pragma once
#include <string>

#include "AppHost.h"
#include "JigsawReport.h"
#include "engine/core/Log.h"
#include "engine/data/Json.h"

namespace sim {

// Collects what a step made the game do: the analytics sent (by channel name) and the log
// lines written, and turns the game's state after the step into the step's report.
class Recorder {
  public:
    // Listens to the analytics of `world` (each new app instance).
    void Attach(engine::World& world);
    // Forgets what the last step collected.
    void BeginStep();
    engine::json::Json StepReport(int index, const std::string& op, AppHost& app);

  private:
    engine::Log::Capture log_;
    engine::json::Json events_ = engine::json::Json::array();
    JigsawReport jigsaw_;
};

// The game state a report shows, without the step's own fields.
engine::json::Json GameState(AppHost& app);

}  // namespace sim
