#pragma once

namespace engine {

// SIGTERM and SIGINT as a request to quit: the frame loop sees it and runs the app's quit
// sequence (the game saves), so a terminated run ends like a closed window. The flag is process
// wide because signals are.
class QuitSignals {
  public:
    // Installs the handlers; SDL is told to leave the two signals alone.
    static void Install();
    static bool Raised();
};

}  // namespace engine
