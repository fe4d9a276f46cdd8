#pragma once
#include <string>

#include "AppHost.h"
#include "engine/core/Math.h"

namespace ZEPT {
class JigsawClip;
}

// The player's hands on the jigsaw game: the tray, the clips and the board through the pointer
// at the fixed frame step, and waits for the game to answer. Nothing here calls game code to
// make a move.
namespace sim {

class JigsawPlayer {
  public:
    explicit JigsawPlayer(AppHost& app) : app_(app) {}

    // Each returns an error naming why the step cannot be carried out; empty when it was.
    // From the main menu, opens picture `index` as the command line's --picture does; waits
    // until its transition has ended.
    std::string OpenPicture(int index);
    // Scrolls the tray until piece `piece` shows, pulls it out and lets it go with its centre at
    // board point `to`.
    std::string Pull(int piece, engine::Vec2 to);
    // Drags board clip `piece` (with its group) until its centre is at board point `to`.
    std::string Drag(int piece, engine::Vec2 to);
    // The same, let go over the tray at screen x `trayX` in reference pixels.
    std::string DragToTray(int piece, float trayX);
    std::string TapClip(int piece);
    // A sideways drag on the strip by `slots` slots (positive shows later list positions).
    std::string ScrollTray(int slots);

  private:
    engine::World& World() { return app_.World(); }
    // Moves the pressed finger so that the clip's centre goes to world point `aim` over
    // `frames` frames, correcting the last frame, then releases.
    void CarryTo(engine::Vec2 finger, const ZEPT::JigsawClip& clip, engine::Vec3 aim, int frames);
    std::string DragClipTo(int piece, engine::Vec3 aim);
    void AwaitSettled();
    template <class F>
    bool AdvanceUntil(F done, float limit);

    AppHost& app_;
};

}  // namespace sim
