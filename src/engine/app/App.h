#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/app/AppOptions.h"
#include "engine/core/World.h"
#include "engine/render/DrawList.h"

namespace engine {

class RenderOutput;
class FrameComposer;
class Platform;

// The host: one world, its output (window, software image or none) and the frame loop. Each
// frame: platform events become input, the world steps through its phases, then the frame is
// composed and presented. Headless and test hosts call Advance with the fixed step.
class App {
  public:
    static constexpr float kFrameStep = 1.0f / 60.0f;

    explicit App(AppOptions options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Opens the output the options ask for. False with a one-line message when there is no
    // display for a window.
    bool Open(std::string& error);
    World& GetWorld() { return *world_; }
    const AppOptions& Options() const { return options_; }

    // Runs frames until the window closes, a quit is requested (SIGTERM and SIGINT included,
    // once QuitSignals are installed) or --frames are done; writes the screenshot if asked;
    // returns the process exit code: 1 when the screenshot cannot be written.
    int Run();
    // Whether the game takes input yet; a screenshot without --frames is taken on the first frame
    // it does. Unset: the first frame.
    void SetInteractiveCheck(std::function<bool()> interactive) {
        interactive_ = std::move(interactive);
    }
    // Fixed steps of kFrameStep covering `seconds` (at least one frame).
    void Advance(float seconds);
    void Frame(float dt);
    void RequestQuit() { quitRequested_ = true; }
    // The app's quit sequence: tells the game, then tears the world down.
    void Quit();
    int64_t FrameCount() const;

  private:
    void Draw(bool present);
    bool WriteScreenshot();
    void prepareTextures();
    // Keeps the times of the active scene's first two frames and the slowest one after them
    // (logged at quit).
    void timeFrame(double seconds);

    AppOptions options_;
    std::unique_ptr<World> world_;
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<RenderOutput> output_;
    std::unique_ptr<FrameComposer> composer_;
    std::function<bool()> interactive_;
    uint64_t lastPrint_ = 0;
    DrawList presented_;  // the last frame presented
    bool dirtyOutput_ = true;
    bool quitRequested_ = false;
    bool quitDone_ = false;
    double clock_ = 0;
    std::string timedScene_;
    int64_t timedFrames_ = 0;
    double setUpFrames_[2] = {0, 0};
    double slowestFrame_ = 0;
    int64_t slowestAt_ = 0;
};

}  // namespace engine
