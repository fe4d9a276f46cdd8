/*
 * Builds tweens over node, sprite and UI properties and advances them on each Tick. The factories
 * wrap a getter and a setter in a ValueTween, or a shake in a ShakeTween, and hand it to Add,
 * which stores it and returns a reference for chaining options. Begin fixes where a tween starts,
 * and Apply turns eased progress into a value and writes it. Ended tweens stay in their list, no
 * longer alive, until Tick sweeps them out, so queries and kills test IsAlive first. While
 * ticking_ is set, new tweens go to added_, so the list being walked does not grow.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Weighted sums, so that t = 1 lands exactly on the end value.
float Mix(float a, float b, float t) {
    return a * (1 - t) + b * t;
}
Vec2 Mix(Vec2 a, Vec2 b, float t) {
    return {Mix(a.x, b.x, t), Mix(a.y, b.y, t)};
}
Vec3 Mix(Vec3 a, Vec3 b, float t) {
    return {Mix(a.x, b.x, t), Mix(a.y, b.y, t), Mix(a.z, b.z, t)};
}
Color Mix(Color a, Color b, float t) {
    return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}

float Sum(float a, float b) {
    return a + b;
}
Vec2 Sum(Vec2 a, Vec2 b) {
    return a + b;
}
Vec3 Sum(Vec3 a, Vec3 b) {
    return a + b;
}
// Adds alpha like the other channels and clamps nothing, so a relative colour tween can end
// outside 0 to 1.
Color Sum(Color a, Color b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}

float Gap(float a, float b) {
    return std::abs(b - a);
}
float Gap(Vec2 a, Vec2 b) {
    return Vec2::Distance(a, b);
}
float Gap(Vec3 a, Vec3 b) {
    return Vec3::Distance(a, b);
}
// Straight-line distance over four channels, alpha counting as much as a colour: from (0, 0, 0, 0)
// to (1, 1, 1, 1) it is 2.
float Gap(Color a, Color b) {
    float r = b.r - a.r, g = b.g - a.g, bl = b.b - a.b, al = b.a - a.a;
    return std::sqrt(r * r + g * g + bl * bl + al * al);
}

// A value read at the start and written every step.
template <class V>
class ValueTween : public Tween {
  public:
    ValueTween(Object* target, std::function<V()> get, std::function<void(V)> set, V end,
               float duration)
        : Tween(target, duration), get_(std::move(get)), set_(std::move(set)), end_(end) {}

  protected:
    // The start is read here and not in the constructor, so the tween sets out from wherever the
    // property is when it begins. If get_ returns 3 and end_ is 2, a relative tween ends at 5 and
    // an absolute one at 2.
    void Begin(bool relative) override {
        from_ = get_();
        to_ = relative ? Sum(from_, end_) : end_;
    }
    // Progress is not clamped, so an ease that overshoots carries the value past the end: from 0
    // to 10, e = 1.1 writes 11.
    void Apply(float e) override { set_(Mix(from_, to_, e)); }
    bool Distance(float& out) const override {
        out = Gap(from_, to_);
        return true;
    }

  private:
    std::function<V()> get_;
    std::function<void(V)> set_;
    V end_, from_{}, to_{};
};

// Moves a node through random offsets around its starting position, giving each swing an equal
// share of the eased progress.
class ShakeTween : public Tween {
  public:
    ShakeTween(Node& node, float duration, Vec3 strength, int vibrato, float randomness,
               bool snapping, bool fadeOut)
        : Tween(&node, duration),
          node_(node),
          strength_(strength),
          randomness_(randomness),
          snapping_(snapping),
          fadeOut_(fadeOut),
          swings_(std::max(2, static_cast<int>(std::lround(vibrato * duration)))) {}

  protected:
    // Ignores the relative flag, as a shake has no end value to offset.
    void Begin(bool) override {
        origin_ = node_.LocalPosition();
        // Waypoints of the swings; the last one is the origin itself.
        Random& random = node_.GetWorld().GetRandom();
        // With vibrato 10 over 0.5 seconds there are 5 swings: the loop fills points_[0] to
        // points_[3], and points_[4] stays zero to bring the node home. The minimum of 2 swings
        // leaves at least one real offset and keeps the divisor swings_ - 1 above zero.
        points_.assign(swings_, Vec3{});
        float angle = random.Range(0.0f, 360.0f);
        for (int i = 0; i + 1 < swings_; ++i) {
            if (i > 0) angle += 180 + random.Range(-randomness_, randomness_);
            // For 5 swings the fading sizes are 1, 0.75, 0.5 and 0.25.
            float size = fadeOut_ ? static_cast<float>(swings_ - 1 - i) / (swings_ - 1) : 1.0f;
            float rad = angle * kDeg2Rad;
            // The angle steers x and y only; z gets its own random share of its strength.
            Vec3 p{std::cos(rad) * strength_.x, std::sin(rad) * strength_.y,
                   random.Range(-1.0f, 1.0f) * strength_.z};
            points_[i] = p * size;
            if (snapping_)
                points_[i] = {std::round(points_[i].x), std::round(points_[i].y),
                              std::round(points_[i].z)};
        }
    }
    void Apply(float e) override {
        // Clamping keeps the index inside points_ when an ease leaves 0 to 1. With 5 swings, e =
        // 0.5 gives x = 2.5, halfway from points_[1] to points_[2]. At e = 1, x is 5 but i is held
        // at 4, so the fraction is 1 and the offset is the final zero.
        float x = Clamp01(e) * swings_;
        int i = std::min(static_cast<int>(x), swings_ - 1);
        Vec3 from = i == 0 ? Vec3{} : points_[i - 1];
        Vec3 offset = Vec3::Lerp(from, points_[i], x - i);
        // Rounded again because blending two whole offsets gives fractions. Only the offset is
        // rounded, so a node that started at 0.3 stays a whole number of units away from 0.3.
        if (snapping_) offset = {std::round(offset.x), std::round(offset.y), std::round(offset.z)};
        node_.SetLocalPosition(origin_ + offset);
    }
    // A shake has no single distance from start to end, so it returns false and leaves the output
    // unwritten.
    bool Distance(float&) const override { return false; }

  private:
    Node& node_;
    Vec3 strength_;
    float randomness_;
    bool snapping_, fadeOut_;
    int swings_;
    Vec3 origin_;
    std::vector<Vec3> points_;
};

// Callers passing lambdas must name V, since it cannot be deduced through the conversion to
// std::function.
template <class V>
std::unique_ptr<Tween> MakeValue(Object* target, std::function<V()> get, std::function<void(V)> set,
                                 V to, float duration) {
    return std::make_unique<ValueTween<V>>(target, std::move(get), std::move(set), to, duration);
}

// One axis of a position: the other axes are read fresh every step, so tweens of different
// axes of one node combine (a curved path from an x and a y tween with different eases).
std::unique_ptr<Tween> MakeAxis(Node& node, bool world, int axis, float to, float duration) {
    auto read = [&node, world] { return world ? node.Position() : node.LocalPosition(); };
    // Holds `read` and `axis` by copy because the closure outlives this call; the node itself is
    // held by reference and must exist whenever the closure runs.
    auto get = [read, axis] {
        Vec3 p = read();
        return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
    };
    auto set = [&node, read, world, axis](float v) {
        Vec3 p = read();
        (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = v;
        world ? node.SetPosition(p) : node.SetLocalPosition(p);
    };
    return MakeValue<float>(&node, get, set, to, duration);
}

}  // namespace

// The reference stays good when the vectors grow or the tween changes lists, since only the owning
// pointer moves. It ends when Tick removes the dead tween, so it should not be kept beyond that.
Tween& Tweens::Add(std::unique_ptr<Tween> tween) {
    Tween& ref = *tween;
    (ticking_ ? added_ : tweens_).push_back(std::move(tween));
    return ref;
}

// Writes the whole position each step, so beside a MoveX on the same node the tween later in the
// list decides x.
Tween& Tweens::Move(Node& node, Vec3 to, float duration) {
    return Add(MakeValue<Vec3>(
        &node, [&node] { return node.Position(); }, [&node](Vec3 p) { node.SetPosition(p); }, to,
        duration));
}

Tween& Tweens::MoveX(Node& node, float to, float duration) {
    return Add(MakeAxis(node, true, 0, to, duration));
}
Tween& Tweens::MoveY(Node& node, float to, float duration) {
    return Add(MakeAxis(node, true, 1, to, duration));
}
Tween& Tweens::MoveZ(Node& node, float to, float duration) {
    return Add(MakeAxis(node, true, 2, to, duration));
}

Tween& Tweens::LocalMove(Node& node, Vec3 to, float duration) {
    return Add(MakeValue<Vec3>(
        &node, [&node] { return node.LocalPosition(); },
        [&node](Vec3 p) { node.SetLocalPosition(p); }, to, duration));
}

Tween& Tweens::LocalMoveX(Node& node, float to, float duration) {
    return Add(MakeAxis(node, false, 0, to, duration));
}
Tween& Tweens::LocalMoveY(Node& node, float to, float duration) {
    return Add(MakeAxis(node, false, 1, to, duration));
}
Tween& Tweens::LocalMoveZ(Node& node, float to, float duration) {
    return Add(MakeAxis(node, false, 2, to, duration));
}

Tween& Tweens::Scale(Node& node, Vec3 to, float duration) {
    return Add(MakeValue<Vec3>(
        &node, [&node] { return node.LocalScale(); }, [&node](Vec3 s) { node.SetLocalScale(s); },
        to, duration));
}

// Gives the same target to each axis; a relative tween therefore adds `to` to x, y and z alike.
Tween& Tweens::Scale(Node& node, float to, float duration) {
    return Scale(node, Vec3{to, to, to}, duration);
}

Tween& Tweens::Rotate(Node& node, float to, float duration) {
    return Add(MakeValue<float>(
        &node, [&node] { return node.Rotation(); }, [&node](float r) { node.SetRotation(r); }, to,
        duration));
}

Tween& Tweens::LocalRotate(Node& node, float to, float duration) {
    return Add(MakeValue<float>(
        &node, [&node] { return node.LocalRotation(); },
        [&node](float r) { node.SetLocalRotation(r); }, to, duration));
}

Tween& Tweens::ShakePosition(Node& node, float duration, Vec3 strength, int vibrato,
                             float randomness, bool snapping, bool fadeOut) {
    // Linear progress makes the swings equally long; another ease would bunch them together where
    // it runs fast.
    return Add(std::make_unique<ShakeTween>(node, duration, strength, vibrato, randomness, snapping,
                                            fadeOut))
        .SetEase(Ease::Linear);
}

Tween& Tweens::ColorTo(SpriteRenderer& sprite, Color to, float duration) {
    return Add(MakeValue<Color>(
        &sprite, [&sprite] { return sprite.color; }, [&sprite](Color c) { sprite.color = c; }, to,
        duration));
}

// Touches only alpha, so it combines with code that changes the other channels. ColorTo writes
// alpha too, and would compete with it.
Tween& Tweens::Fade(SpriteRenderer& sprite, float alpha, float duration) {
    return Add(MakeValue<float>(
        &sprite, [&sprite] { return sprite.color.a; }, [&sprite](float a) { sprite.color.a = a; },
        alpha, duration));
}

Tween& Tweens::ColorTo(Graphic& graphic, Color to, float duration) {
    return Add(MakeValue<Color>(
        &graphic, [&graphic] { return graphic.color; }, [&graphic](Color c) { graphic.color = c; },
        to, duration));
}

Tween& Tweens::Fade(Graphic& graphic, float alpha, float duration) {
    return Add(MakeValue<float>(
        &graphic, [&graphic] { return graphic.color.a; },
        [&graphic](float a) { graphic.color.a = a; }, alpha, duration));
}

Tween& Tweens::Fade(CanvasGroup& group, float alpha, float duration) {
    return Add(MakeValue<float>(
        &group, [&group] { return group.alpha; }, [&group](float a) { group.alpha = a; }, alpha,
        duration));
}

Tween& Tweens::Fill(Image& image, float amount, float duration) {
    return Add(MakeValue<float>(
        &image, [&image] { return image.fillAmount; }, [&image](float f) { image.fillAmount = f; },
        amount, duration));
}

Tween& Tweens::AnchorPos(RectTransform& rect, Vec2 to, float duration) {
    return Add(MakeValue<Vec2>(
        &rect, [&rect] { return rect.AnchoredPosition(); },
        [&rect](Vec2 p) { rect.SetAnchoredPosition(p); }, to, duration));
}

Tween& Tweens::To(std::function<void(float)> setter, float from, float to, float duration,
                  Object* target) {
    // The getter returns the constant `from`, so the setter's current state is not consulted. Made
    // relative, the tween ends at the sum: from 10 with `to` 5 ends at 15.
    return Add(MakeValue<float>(
        target, [from] { return from; }, std::move(setter), to, duration));
}

Tween& Tweens::To(Object* target, std::function<float()> get, std::function<void(float)> set,
                  float to, float duration) {
    return Add(MakeValue<float>(target, std::move(get), std::move(set), to, duration));
}

Tween& Tweens::To(Object* target, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to,
                  float duration) {
    return Add(MakeValue<Vec2>(target, std::move(get), std::move(set), to, duration));
}

Tween& Tweens::To(Object* target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to,
                  float duration) {
    return Add(MakeValue<Vec3>(target, std::move(get), std::move(set), to, duration));
}

Tween& Tweens::To(Object* target, std::function<Color()> get, std::function<void(Color)> set,
                  Color to, float duration) {
    return Add(MakeValue<Color>(target, std::move(get), std::move(set), to, duration));
}

int Tweens::Kill(const Object& target, bool complete) {
    // Only the tweens that exist now: a completion callback may start new ones on the target.
    int ended = 0;
    for (auto* list : {&tweens_, &added_}) {
        size_t n = list->size();
        // Walks by index because a completion callback may append to this very list, and a
        // reallocation would invalidate iterators. The tween itself does not move, so `t` survives
        // that.
        for (size_t i = 0; i < n; ++i) {
            Tween& t = *(*list)[i];
            if (!t.IsAlive() || !t.IsTargeting(target)) continue;
            t.Kill(complete);
            ++ended;
        }
    }
    return ended;
}

// Only marks the tweens as ended and leaves both vectors intact, so a call from a callback inside
// Tick does not disturb its loop.
void Tweens::KillAll() {
    for (auto& t : tweens_) t->Die();
    for (auto& t : added_) t->Die();
}

// Searches added_ as well, so a tween made in a callback counts before it has joined the main
// list.
bool Tweens::IsTweening(const Object& target) const {
    for (auto* list : {&tweens_, &added_})
        for (auto& t : *list)
            if (t->IsAlive() && t->IsTargeting(target)) return true;
    return false;
}

int Tweens::PlayingCount() const {
    auto alive = [](const auto& t) { return t->IsAlive(); };
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), alive) +
                            std::count_if(added_.begin(), added_.end(), alive));
}

void Tweens::Tick(World&, float dt) {
    ticking_ = true;
    for (size_t i = 0; i < tweens_.size(); ++i) {
        Tween& t = *tweens_[i];
        // An earlier tween's callback may have killed this one during the same pass.
        if (!t.IsAlive()) continue;
        // Checked before Advance, because the accessors hold plain references to the target and
        // would reach into a destroyed object.
        if (t.TargetGone())
            t.Die();
        else
            t.Advance(dt);
    }
    ticking_ = false;
    // Removal waits until the loop is over, so indices and the tween being advanced stay valid
    // throughout. Tweens from added_ join afterwards, except those already killed.
    std::erase_if(tweens_, [](auto& t) { return !t->IsAlive(); });
    for (auto& t : added_)
        if (t->IsAlive()) tweens_.push_back(std::move(t));
    added_.clear();
}

}  // namespace engine
