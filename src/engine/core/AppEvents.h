#pragma once
#include <functional>
#include <map>

#include "engine/core/World.h"

namespace engine {

// App focus, back-key and quit notifications for game code: the host raises them when the window
// loses or regains focus (or is minimised), when the player presses Escape or a phone's back
// button, and before the app quits.
class AppEvents : public System {
  public:
    static constexpr Phase kPhase = Phase::Late;
    using PauseHandler = std::function<void(bool paused)>;
    using QuitHandler = std::function<void()>;
    using BackHandler = std::function<void()>;

    int OnPause(PauseHandler h) { return Add(pause_, std::move(h)); }
    int OnQuit(QuitHandler h) { return Add(quit_, std::move(h)); }
    int OnBack(BackHandler h) { return Add(back_, std::move(h)); }
    void Remove(int id) {
        pause_.erase(id);
        quit_.erase(id);
        back_.erase(id);
    }

    void RaisePause(bool paused) {
        if (paused == paused_) return;
        paused_ = paused;
        auto copy = pause_;  // handlers may unsubscribe
        for (auto& [id, h] : copy) h(paused);
    }
    void RaiseQuit() {
        auto copy = quit_;
        for (auto& [id, h] : copy) h();
    }
    void RaiseBack() {
        auto copy = back_;
        for (auto& [id, h] : copy) h();
    }
    bool Paused() const { return paused_; }
    void Tick(World&, float) override {}

  private:
    template <class H>
    int Add(std::map<int, H>& m, H h) {
        m.emplace(nextId_, std::move(h));
        return nextId_++;
    }
    std::map<int, PauseHandler> pause_;
    std::map<int, QuitHandler> quit_;
    std::map<int, BackHandler> back_;
    int nextId_ = 1;
    bool paused_ = false;
};

}  // namespace engine
