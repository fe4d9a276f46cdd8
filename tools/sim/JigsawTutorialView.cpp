/*
 * Writes the jigsaw tutorial's visible state into a report object, after walking from the manager
 * through the canvas to the tutorial.
 */
#include "JigsawTutorialView.h"

#include <cmath>

#include "jigsaw/JigsawManager.h"
#include "jigsaw/play/JigsawCanvas.h"
#include "jigsaw/play/JigsawTutorial.h"
#include "jigsaw/play/JigsawTutorialMask.h"

namespace sim {

using engine::json::Json;

namespace {

// Rounds to tenths: 12.34 becomes 12.3.
Json Point(engine::Vec2 p) {
    auto round = [](float v) { return std::round(v * 10) / 10; };
    return Json::array({round(p.x), round(p.y)});
}

// Null when a link is missing or when the tutorial or one of its parents is inactive.
const ZEPT::JigsawTutorial* ShownTutorial(engine::World& world) {
    ZEPT::JigsawManager* jigsaw = ZEPT::JigsawManager::Instance(world);
    const ZEPT::JigsawCanvas* canvas = jigsaw ? jigsaw->Canvas() : nullptr;
    const ZEPT::JigsawTutorial* tutorial = canvas ? canvas->jigsawTutorial : nullptr;
    return tutorial && tutorial->GetNode().ActiveInHierarchy() ? tutorial : nullptr;
}

}  // namespace

bool AddJigsawTutorial(engine::World& world, Json& tutorial) {
    const ZEPT::JigsawTutorial* shown = ShownTutorial(world);
    if (!shown) {
        // The key is written as null, while "hand" and "cutouts" are not touched.
        tutorial["jigsawStep"] = nullptr;
        return false;
    }
    tutorial["jigsawStep"] = shown->TutorialStep();
    tutorial["hand"] = shown->HandShown() ? Point(shown->HandPosition()) : Json(nullptr);
    Json cutouts = Json::array();
    // Without a mask group the cut-outs stay an empty array, not null.
    if (shown->maskGroup)
        for (engine::Vec2 p : shown->maskGroup->Positions()) cutouts.push_back(Point(p));
    tutorial["cutouts"] = std::move(cutouts);
    return true;
}

}  // namespace sim
