#pragma once
// A scenario played by the built pipsaw-sim, as a player's session would run it.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/data/Json.h"
#include "support/Programs.h"
#include "support/TestPaths.h"

struct SimRun {
    int code = 0;
    std::vector<engine::json::Json> lines;  // one per step, the first after the launch
    std::string output;                     // everything it printed
};

inline SimRun RunSimScenario(const engine::json::Json& scenario) {
    testing_support::TempDir dir("pipsaw-sim-scenario");
    const auto file = dir / "scenario.json";
    std::ofstream(file) << engine::json::Dump(scenario);
    auto r = testing_support::RunProgram("pipsaw-sim", "scenario '" + file.string() + "'");
    SimRun run{r.code, {}, r.output};
    std::istringstream in(r.output);
    for (std::string line; std::getline(in, line);)
        if (auto parsed = engine::json::Parse(line); parsed && parsed->is_object())
            run.lines.push_back(*parsed);
    return run;
}
