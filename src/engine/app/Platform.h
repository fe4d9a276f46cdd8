#pragma once
#include <cstdint>

namespace engine {

class World;

// Desktop events for the app loop: pointer and touch into Input, focus, minimise and the back key
// (Escape, or a phone's back button) into AppEvents, window size into Screen.
class Platform {
  public:
    Platform();
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    struct Pumped {
        bool quit = false;
        bool resized = false;
        bool hidden = false;   // minimised or hidden: the loop waits instead of stepping
        bool exposed = false;  // uncovered, restored or shown: the window needs drawing again
    };
    // Drains waiting events; with `waitSeconds` > 0 blocks up to that long for the first one.
    // `drawableWidth/Height`: the output's size in pixels, which may exceed the window's size in
    // points on high-density displays.
    Pumped Pump(World& world, uint32_t windowId, int drawableWidth, int drawableHeight,
                double waitSeconds);
    // False when there is no video driver, or SDL fell back to its invisible offscreen driver
    // because no display was found (a window there would show nothing to anyone). When true the
    // video subsystem stays started for the WindowOutput made next, which takes it over.
    static bool WindowIsVisible();
    static double Now();
    static void Sleep(double seconds);

  private:
    bool hidden_ = false;
};

}  // namespace engine
