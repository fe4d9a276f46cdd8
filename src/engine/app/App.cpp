#include "engine/app/App.h"

#include <SDL.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/app/Platform.h"
#include "engine/app/QuitSignals.h"
#include "engine/app/SceneManager.h"
#include "engine/core/AppEvents.h"
#include "engine/core/Log.h"
#include "engine/render/Assets.h"
#include "engine/render/DrawList.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Screen.h"
#include "engine/render/SoftwareOutput.h"
#include "engine/render/WindowOutput.h"
#include "engine/store/Files.h"
#include "engine/ui/FrameComposer.h"

namespace engine {

namespace {
constexpr int kWindowWidth = 540, kWindowHeight = 960;
constexpr Color kLetterbox{0, 0, 0, 1};  // outside every camera's viewport

// Decoded pictures (previews, packages, masks) are large blocks made and freed again and again,
// on the worker too. The C library's moving threshold soon keeps such blocks in its heaps after
// they are freed; a fixed one hands every block of 128 KiB or more back to the system.
void ReturnLargeBlocksToTheSystem() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

}  // namespace

App::App(AppOptions options)
    : options_(std::move(options)),
      world_(std::make_unique<World>()),
      composer_(std::make_unique<FrameComposer>()) {
    ReturnLargeBlocksToTheSystem();
    // Log lines are diagnostics: silent unless asked for with --log.
    Log::SetOutputEnabled(false);
    Log::ForceOutput(options_.log);
    world_->Get<SceneManager>().Bind(*world_);
    world_->GetTime().realtimeSource = [this] { return clock_; };
    world_->GetTime().stepped = true;
}

App::~App() {
    Quit();
}

bool App::Open(std::string& error) {
    if (options_.headless || !options_.screenshot.empty()) {
        // Nothing to hear in runs nobody watches.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    // A screenshot needs a drawn frame, headless or not.
    if (!options_.screenshot.empty()) {
        output_ = std::make_unique<SoftwareOutput>(kWindowWidth, kWindowHeight);
    } else if (options_.headless) {
        output_ = std::make_unique<NullOutput>(kWindowWidth, kWindowHeight);
        // Nothing is drawn: pictures are decoded only if something reads their pixels.
        world_->Get<Assets>().decodeAtLoad = false;
    } else {
        platform_ = std::make_unique<Platform>();
        std::unique_ptr<WindowOutput> window;
        // Decide before any window exists: SDL's invisible fallback driver would still load GL.
        if (Platform::WindowIsVisible())
            window = WindowOutput::Create("Pipsaw", kWindowWidth, kWindowHeight);
        if (!window) {
            error =
                "pipsaw: no display to open a window on; run with --headless (no drawing) "
                "or --screenshot FILE";
            platform_.reset();
            return false;
        }
        output_ = std::move(window);
        double start = Platform::Now();
        world_->GetTime().realtimeSource = [start] { return Platform::Now() - start; };
        world_->GetTime().stepped = false;
    }
    world_->Get<Screen>().Resize(output_->Width(), output_->Height());
    return true;
}

int64_t App::FrameCount() const {
    return world_ ? world_->GetTime().frameCount : 0;
}

void App::Advance(float seconds) {
    int frames = std::max(1, static_cast<int>(seconds / kFrameStep + 0.5f));
    for (int i = 0; i < frames && world_; ++i) Frame(kFrameStep);
}

void App::Frame(float dt) {
    if (!world_) return;
    double start = Platform::Now();
    clock_ += dt;
    world_->Step(dt);
    // A screenshot run draws its last frame only; headless runs never draw.
    if (platform_) {
        Draw(true);
        prepareTextures();
    }
    timeFrame(Platform::Now() - start);
}

void App::timeFrame(double seconds) {
    const std::string& scene = world_->Get<SceneManager>().ActiveSceneName();
    if (scene != timedScene_) {
        timedScene_ = scene;
        timedFrames_ = 0;
        slowestFrame_ = 0;
    }
    // A scene's first frame wakes its objects and its second starts them (the main menu shows up
    // in it); the frames after those are the ones to watch.
    if (timedFrames_ < 2)
        setUpFrames_[timedFrames_] = seconds;
    else if (seconds > slowestFrame_)
        slowestFrame_ = seconds, slowestAt_ = timedFrames_ + 1;  // counted from 1
    ++timedFrames_;
}

void App::Draw(bool present) {
    Screen& screen = world_->Get<Screen>();
    if (screen.width != output_->Width() || screen.height != output_->Height())
        screen.Resize(output_->Width(), output_->Height());
    const DrawList& list = composer_->Compose(*world_);
    if (!present) return;
    // An unchanged frame is not presented again.
    if (!dirtyOutput_ && list.SameFrame(presented_)) return;
    presented_ = list;
    dirtyOutput_ = false;
    output_->Present(list, kLetterbox);
}

void App::prepareTextures() {
    // Pictures loaded while a scene is built (behind the loading screen) get ready a few at a
    // time, so the frame that first draws them does not pay for it.
    constexpr double kBudgetSeconds = 0.004;
    double start = Platform::Now();
    for (const auto& [name, texture] : world_->Get<Assets>().Textures())
        if (texture && !texture->bakeSource && output_->Prepare(*texture) &&
            Platform::Now() - start > kBudgetSeconds)
            return;
}

int App::Run() {
    if (!world_) return 1;
    auto* window = dynamic_cast<WindowOutput*>(output_.get());
    double last = Platform::Now();
    int frames = 0;
    // A screenshot without a frame count shows the game once it takes input.
    const bool shootWhenInteractive = !options_.screenshot.empty() && options_.frames <= 0;
    bool interactive = false;
    while (!quitRequested_ && !QuitSignals::Raised()) {
        float dt = kFrameStep;
        if (window) {
            Platform::Pumped p =
                platform_->Pump(*world_, window->WindowId(), window->Width(), window->Height(), 0);
            if (p.quit) break;
            // Uncovered, restored or resized: the window's pixels are gone, draw them again.
            if (p.resized || p.exposed) dirtyOutput_ = true;
            if (p.hidden) {
                // Minimised: nothing to draw and nothing to step until it comes back. What the
                // wait brings (shown again, a close) counts as much as any other pump's events.
                Platform::Pumped woke = platform_->Pump(*world_, window->WindowId(),
                                                        window->Width(), window->Height(), 0.25);
                if (woke.quit) break;
                if (woke.resized || woke.exposed) dirtyOutput_ = true;
                last = Platform::Now();
                continue;
            }
            double now = Platform::Now();
            dt = static_cast<float>(std::clamp(now - last, 0.0, 0.1));
            last = now;
        }
        double frameStart = Platform::Now();
        Frame(dt);
        ++frames;
        if (options_.frames > 0 && frames >= options_.frames) break;
        if (!interactive && (!interactive_ || interactive_())) {
            interactive = true;
            Log::Info("App: takes input after " + std::to_string(frames) + " frames");
            if (shootWhenInteractive) break;
        }
        // Vsync paces the window; without it (or headless without a frame limit) sleep out the
        // rest of the frame rather than spin.
        if (options_.frames <= 0 || window) {
            double spent = Platform::Now() - frameStart;
            if (spent < kFrameStep * 0.9) Platform::Sleep(kFrameStep - spent);
        }
    }
    int code = options_.screenshot.empty() || WriteScreenshot() ? 0 : 1;
    Quit();
    return code;
}

bool App::WriteScreenshot() {
    std::string png;
    if (auto* soft = dynamic_cast<SoftwareOutput*>(output_.get())) {
        Draw(true);
        png = EncodePng(soft->Frame());
    }
    // Written whole or not at all: a full disk leaves no truncated picture behind.
    errno = 0;
    if (!png.empty() && files::WriteAtomic(options_.screenshot, png)) return true;
    int why = errno;
    std::fprintf(stderr, "pipsaw: cannot write the screenshot %s%s%s\n",
                 options_.screenshot.c_str(), why ? ": " : "", why ? std::strerror(why) : "");
    return false;
}

void App::Quit() {
    if (quitDone_ || !world_) return;
    quitDone_ = true;
    Log::Info("App: quit sequence");
    if (timedFrames_ > 2) {
        auto ms = [](double seconds) { return std::to_string(seconds * 1000) + " ms"; };
        Log::Info("Frames of " + timedScene_ + ": its first took " + ms(setUpFrames_[0]) +
                  ", its second " + ms(setUpFrames_[1]) + "; the slowest of the " +
                  std::to_string(timedFrames_ - 2) + " after them " + ms(slowestFrame_) +
                  " (its frame " + std::to_string(slowestAt_) + ")");
    }
    world_->Get<AppEvents>().RaiseQuit();
    world_.reset();
    output_.reset();
    platform_.reset();
}

}  // namespace engine
