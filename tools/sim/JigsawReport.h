#pragma once
#include <string>

#include "engine/core/World.h"
#include "engine/data/Json.h"

namespace sim {

// Hears the jigsaw game's static events and adds the step report's "jigsaw" (while a picture is
// open or was during the step) and "jigsawEvents" (every event raised during the step, in order,
// with its arguments).
class JigsawReport {
  public:
    // Listens to the events of `world` (each new app instance).
    void Attach(engine::World& world);
    void BeginStep();
    // Adds the step's jigsaw fields to `report`.
    void AddTo(engine::json::Json& report, engine::World& world) const;

  private:
    void note(const std::string& name, engine::json::Json args);

    engine::json::Json events_ = engine::json::Json::array();
};

}  // namespace sim
