#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class SpriteRenderer;

// The world's tweens, advanced by the frame delta in Phase::Tweens:
//   world.Get<Tweens>().LocalMove(node, {0, 1, 0}, 0.1f).SetEase(Ease::Linear).OnComplete(f);
// A tween made before this frame's tween phase (in a component update, say) takes its first
// step in this frame; one made during the phase (in a completion callback) or after it takes
// its first step in the next frame. Every factory returns the new tween for its options.
class Tweens : public System {
  public:
    static constexpr Phase kPhase = Phase::Tweens;

    // Transform: positions in world space (Move*) or the parent's space (LocalMove*).
    Tween& Move(Node& node, Vec3 to, float duration);
    Tween& MoveX(Node& node, float to, float duration);
    Tween& MoveY(Node& node, float to, float duration);
    Tween& MoveZ(Node& node, float to, float duration);
    Tween& LocalMove(Node& node, Vec3 to, float duration);
    Tween& LocalMoveX(Node& node, float to, float duration);
    Tween& LocalMoveY(Node& node, float to, float duration);
    Tween& LocalMoveZ(Node& node, float to, float duration);
    Tween& Scale(Node& node, Vec3 to, float duration);
    Tween& Scale(Node& node, float to, float duration);
    // Degrees about z, interpolated as plain numbers (from 350 to 0 turns back 350 degrees).
    Tween& Rotate(Node& node, float to, float duration);
    Tween& LocalRotate(Node& node, float to, float duration);
    // Shakes the local position around where it is at the start and returns there at the end:
    // `vibrato` swings per second, each at most `strength` away per axis and turned from the
    // previous swing's direction by 180 degrees plus up to `randomness` degrees either way;
    // `fadeOut` shrinks the swings to nothing; `snapping` keeps the offsets whole numbers.
    // Linear unless given another ease.
    Tween& ShakePosition(Node& node, float duration, Vec3 strength, int vibrato = 10,
                         float randomness = 90, bool snapping = false, bool fadeOut = true);

    // Colour and alpha of sprites, UI graphics (images, texts) and canvas groups.
    Tween& ColorTo(SpriteRenderer& sprite, Color to, float duration);
    Tween& Fade(SpriteRenderer& sprite, float alpha, float duration);
    Tween& ColorTo(Graphic& graphic, Color to, float duration);
    Tween& Fade(Graphic& graphic, float alpha, float duration);
    Tween& Fade(CanvasGroup& group, float alpha, float duration);
    Tween& Fill(Image& image, float amount, float duration);
    Tween& AnchorPos(RectTransform& rect, Vec2 to, float duration);

    // A float from `from` to `to` handed to `setter`; `target` (optional) names it for Kill and
    // ends it when destroyed.
    Tween& To(std::function<void(float)> setter, float from, float to, float duration,
              Object* target = nullptr);
    // Any value read and written through accessors, starting from the value read at the start.
    Tween& To(Object* target, std::function<float()> get, std::function<void(float)> set, float to,
              float duration);
    Tween& To(Object* target, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to,
              float duration);
    Tween& To(Object* target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to,
              float duration);
    Tween& To(Object* target, std::function<Color()> get, std::function<void(Color)> set, Color to,
              float duration);

    // Ends every tween of `target` (a node or component, exactly as given to the factory):
    // killing runs no callback; completing jumps to the end values and runs OnComplete.
    // Returns how many tweens it ended.
    int Kill(const Object& target, bool complete = false);
    int Complete(const Object& target) { return Kill(target, true); }
    void KillAll();
    bool IsTweening(const Object& target) const;
    int PlayingCount() const;

    void Tick(World& world, float dt) override;

  private:
    Tween& Add(std::unique_ptr<Tween> tween);

    std::vector<std::unique_ptr<Tween>> tweens_;
    std::vector<std::unique_ptr<Tween>> added_;  // made during Tick; they join after it
    bool ticking_ = false;
};

}  // namespace engine
