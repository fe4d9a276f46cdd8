#pragma once
#include <optional>
#include <string>
#include <vector>

#include "AppHost.h"
#include "engine/core/Math.h"

// The player's hands on a running game: presses, taps and drags through the pointer at the fixed
// frame step, and waits for the game to answer. Nothing here calls game code to make a move.
namespace sim {

class Player {
  public:
    explicit Player(AppHost& app) : app_(app) {}

    // Each returns an error naming why the step cannot be carried out; empty when it was.
    // Presses the menu's start button, then waits (at most 3 s) until a game runs and the holder
    // holds a group.
    std::string Start();
    // Taps the held group `n` times, waiting for each turn to end.
    std::string Tap(int n);
    // Drops the held group with die 0 on cell (x, y) after `turns` taps; `next`, when given,
    // becomes the group dealt after this drop. Waits until the board settles and a group is held
    // again, the game left Ingame, or 10 s.
    std::string Place(int x, int y, int turns, const std::optional<std::vector<int>>& next);
    // The same drag, ending with the finger at world point `at`.
    std::string ReleaseAt(engine::Vec2 at);
    void Wait(float seconds);
    // Taps the named button where a player sees it; false when it was hidden or covered.
    bool Press(const std::string& name);
    void Pause(bool paused);

  private:
    engine::World& World() { return app_.World(); }
    std::optional<engine::Vec2> ToScreen(engine::Vec3 world);
    std::optional<engine::Vec2> HolderPoint();
    // Press on the holder and drag to `finger` (a screen point) over several frames; with
    // `target`, the last frame corrects the finger so die 0 ends exactly on it. Then release.
    std::string DragTo(engine::Vec3 finger, std::optional<engine::Vec3> target);
    void AwaitSettled(float limit);
    // Advances frame by frame until `done` or `limit` game seconds; whether it was done.
    template <class F>
    bool AdvanceUntil(F done, float limit);

    AppHost& app_;
};

}  // namespace sim
