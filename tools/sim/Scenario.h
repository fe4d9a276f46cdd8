#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/Json.h"

namespace sim {

// One player action of a scenario.
struct Step {
    std::string op;  // "start", "tap", "place", "release_at", "wait", "press", "pause", ...
    int count = 0;   // tap: taps; place: turns
    int x = 0, y = 0;
    std::optional<std::vector<int>> next;  // place: the group dealt after the drop
    float wx = 0, wy = 0;                  // release_at: world point
    float seconds = 0;                     // wait
    std::string name;                      // press: player name of the button
    // Jigsaw steps: picture, pull, drag, tap_clip, scroll_tray (JigsawSteps.h).
    int piece = 0;         // picture, gallery: picture index; scroll_tray, scroll_gallery: slots or
                           // pages; else piece index
    float bx = 0, by = 0;  // pull, drag: board point
    bool toTray = false;   // drag: let go over the tray at screen x `trayX`
    float trayX = 0;
};

// {"seed": 1, "store": {KEY: VALUE, ...}, "steps": [STEP, ...]}
struct Scenario {
    uint64_t seed = 1;
    engine::json::Json store = engine::json::Json::object();
    std::vector<Step> steps;
};

// A scenario from its text; on failure `error` names what is wrong and `errorStep` the index
// of the faulty step (-1 when the fault is outside the steps).
std::optional<Scenario> ParseScenario(const std::string& text, std::string& error, int& errorStep);

}  // namespace sim
