#pragma once
#include <cstdint>
#include <functional>

namespace engine {

// The frame clock. Game time advances by each frame's delta; real time comes from a source the
// host sets (the wall clock in the app, the summed frame steps in tests and the simulator).
struct Time {
    float deltaTime = 0;
    double time = 0;
    int64_t frameCount = 0;
    std::function<double()> realtimeSource;
    // Set while real time is the summed frame steps (headless runs, tests, the simulator): work
    // handed to a background thread then lands by the next frame, so such runs repeat exactly.
    bool stepped = false;
    double RealtimeSinceStartup() const { return realtimeSource ? realtimeSource() : time; }
};

}  // namespace engine
