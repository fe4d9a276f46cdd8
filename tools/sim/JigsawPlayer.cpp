/*
 * Plays the jigsaw game by pressing, moving and releasing a pointer on the headless host, with
 * frames run in between. A step checks that its target can be reached, presses, moves far enough
 * to start a drag, steers the finger by how far the clip's centre still is from its aim, releases
 * and waits for the game to settle. The finger is a screen point and the aim a world point, so
 * both sides are projected before they are compared. A drag given up after the press still
 * releases the pointer, so that the next step starts with it up.
 */
#include "JigsawPlayer.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "GameView.h"
#include "JigsawView.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "jigsaw/JigsawManager.h"
#include "jigsaw/content/MainMenu.h"
#include "jigsaw/play/JigsawCanvas.h"
#include "jigsaw/play/JigsawClip.h"
#include "jigsaw/play/JigsawClipDrag.h"
#include "jigsaw/play/JigsawScrollController.h"
#include "jigsaw/play/JigsawScrollView.h"
#include "ui/UIManager.h"

namespace sim {
namespace {

// Both limits are counted in frame steps of game time, not by the wall clock, so a slow machine
// does not shorten them.
constexpr float kOpenLimit = 15;
constexpr float kSettleLimit = 5;
// A quick finger: a drag over this many frames, then the last frame's correction.
constexpr int kCarryFrames = 12;
// The most extra frames spent on corrections; CarryTo stops sooner once the clip is on its aim.
constexpr int kCorrections = 4;
// Screen pixels a finger first moves to start a drag for sure (the gestures' threshold is 10).
constexpr float kStartMove = 40;
// Screen pixels just past the interface's drag threshold (10).
constexpr float kDragStart = 12;

// Null as soon as one link of the chain is missing, so callers test the result before use.
ZEPT::JigsawScrollView* Strip(engine::World& world) {
    ZEPT::JigsawManager* jigsaw = Jigsaw(world);
    return jigsaw && jigsaw->Canvas() ? jigsaw->Canvas()->ScrollView() : nullptr;
}

// The rectangle of the strip's scrolling view (without the switch beside it) on the screen.
engine::Rect StripRect(engine::World& world) {
    ZEPT::JigsawScrollView* strip = Strip(world);
    engine::Camera* camera = JigsawCamera(world);
    auto* scroll = strip ? strip->GetComponent<ZEPT::JigsawScrollRect>() : nullptr;
    engine::RectTransform* rect =
        scroll && scroll->viewport
            ? scroll->viewport
            : (strip ? strip->GetComponent<engine::RectTransform>() : nullptr);
    // An empty rectangle stands for no strip or no camera; DragToTray tells it by its width of 0.
    if (!rect || !camera) return {};
    engine::Vec3 corners[4];
    rect->WorldCorners(corners);
    // Corners 0 and 2 are taken as opposite ones, which is enough for an upright rectangle.
    const engine::Vec2 a = camera->WorldToScreenPoint(corners[0]);
    const engine::Vec2 b = camera->WorldToScreenPoint(corners[2]);
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

engine::Vec2 ToScreen(engine::World& world, engine::Vec3 at) {
    engine::Camera* camera = JigsawCamera(world);
    return camera ? camera->WorldToScreenPoint(at) : engine::Vec2{at.x, at.y};
}

}  // namespace

// Tests before each frame, so nothing runs when the condition already holds, and once more after
// the last frame, so one that comes true just at the limit still counts.
template <class F>
bool JigsawPlayer::AdvanceUntil(F done, float limit) {
    for (float t = 0; t < limit; t += engine::App::kFrameStep) {
        if (done()) return true;
        app_.Host().Frames(1);
    }
    return done();
}

// The result of the wait is dropped: a game still moving at the limit does not turn the step into
// an error.
void JigsawPlayer::AwaitSettled() {
    AdvanceUntil([this] { return JigsawSettled(World()); }, kSettleLimit);
}

std::string JigsawPlayer::OpenPicture(int index) {
    auto* ui = ZEPT::UIManager::Instance(World());
    auto* menu =
        ui ? dynamic_cast<ZEPT::MainMenu*>(ui->getUiBase(ZEPT::UIType::MainMenu)) : nullptr;
    if (!menu || TopScreen(World()) != "MainMenu") return "the main menu is not shown";
    menu->PlayPicture(index);
    // Both conditions are needed: the game may have started while the fade still covers the screen
    // and would take the next step's touches.
    const bool opened = AdvanceUntil(
        [this] { return ZEPT::JigsawManager::IsGameStart(World()) && !TransitionShown(World()); },
        kOpenLimit);
    return opened ? "" : "picture " + std::to_string(index) + " did not open";
}

// Steers by feedback: each frame measures what is left and moves the finger by an equal share of
// it. With 12 frames and 120 pixels to go, the first move is 120/12 = 10, the next 110/11 = 10,
// and the last takes the whole rest, provided the clip follows the finger one to one.
void JigsawPlayer::CarryTo(engine::Vec2 finger, const ZEPT::JigsawClip& clip, engine::Vec3 aim,
                           int frames) {
    engine::HeadlessHost& host = app_.Host();
    // Measured from the clip's centre, not the finger, so it does not matter where on the clip the
    // press landed.
    auto miss = [&] {
        return ToScreen(World(), aim) - ToScreen(World(), clip.GetNode().Position());
    };
    for (int i = 0; i < frames; ++i) {
        finger = finger + miss() * (1.0f / static_cast<float>(frames - i));
        host.PointerMove(finger);
        host.Frames(1);
    }
    // Makes up for a clip that trails the finger: each pass moves by the whole remaining miss,
    // then runs a frame so that the next measurement sees the effect.
    for (int i = 0; i < kCorrections; ++i) {
        const engine::Vec2 m = miss();
        if (std::fabs(m.x) < 1e-3f && std::fabs(m.y) < 1e-3f) break;
        finger = finger + m;
        host.PointerMove(finger);
        host.Frames(1);
    }
    host.PointerUp(finger);
    host.Frames(1);
}

// Content follows the finger, so later positions need a move to the left, hence the minus sign.
// With 2 slots, a cell of 100, spacing of 20 and a scale of 0.5 the distance is -120 pixels, made
// in ten moves of -12.
std::string JigsawPlayer::ScrollTray(int slots) {
    ZEPT::JigsawScrollView* strip = Strip(World());
    if (!strip || !strip->GetNode().ActiveInHierarchy()) return "the tray is not shown";
    const engine::Rect r = StripRect(World());
    auto* canvas = strip->GetNode().GetComponentInParent<engine::Canvas>();
    const float scale = canvas ? canvas->ScaleFactor() : 1;
    const float distance =
        -static_cast<float>(slots) * (strip->cellSize.x + strip->spacing.x) * scale;
    engine::HeadlessHost& host = app_.Host();
    engine::Vec2 finger{r.x + r.w / 2, r.y + r.h / 2};
    host.PointerDown(finger);
    host.Frames(1);
    // The strip follows the finger from where the drag begins, past the drag threshold.
    finger.x += distance < 0 ? -kDragStart : kDragStart;
    host.PointerMove(finger);
    host.Frames(1);
    constexpr int kFrames = 10;
    for (int i = 0; i < kFrames; ++i) {
        finger.x += distance / kFrames;
        host.PointerMove(finger);
        host.Frames(1);
    }
    // Held still before letting go, so the strip barely glides on.
    host.Frames(30);
    host.PointerUp(finger);
    host.Frames(1);
    // The strip's speed is tested apart from JigsawSettled, which does not look at it. The strip
    // is looked up anew in each test.
    AdvanceUntil(
        [this] {
            auto* s = Strip(World());
            auto* rect = s ? s->GetComponent<ZEPT::JigsawScrollRect>() : nullptr;
            return (!rect || rect->Velocity().x == 0) && JigsawSettled(World());
        },
        kSettleLimit);
    return {};
}

// Scrolls until the clip shows, lifts it out of the tray and hands the still pressed finger to
// CarryTo.
std::string JigsawPlayer::Pull(int piece, engine::Vec2 to) {
    ZEPT::JigsawManager* jigsaw = Jigsaw(World());
    ZEPT::JigsawScrollController* tray = jigsaw ? jigsaw->ScrollController() : nullptr;
    ZEPT::JigsawClip* clip = JigsawClipOf(World(), piece);
    if (!tray || !clip || !tray->GetNode().ActiveInHierarchy()) return "no tray to pull from";
    const auto& list = tray->CurrentList();
    auto at = std::find(list.begin(), list.end(), piece);
    if (at == list.end()) return "piece " + std::to_string(piece) + " is not in the tray";
    // The place in the tray's list, not the piece index: in a list 7, 3, 9 piece 9 has position 2.
    const int position = static_cast<int>(std::distance(list.begin(), at));
    // Sideways drags until the clip shows whole inside the strip.
    for (int tries = 0; tries < 40; ++tries) {
        const engine::Rect r = StripRect(World());
        const float half = ZEPT::JigsawClip::HalfExtent(clip->GetNode().LossyScale().y);
        if (tray->GetScrollClip(clip)) {
            const engine::Node& node = clip->GetNode();
            // Only the left and right edges are compared, since the strip scrolls sideways.
            const float left = ToScreen(World(), node.Position() - engine::Vec3{half, 0, 0}).x;
            const float right = ToScreen(World(), node.Position() + engine::Vec3{half, 0, 0}).x;
            if (left >= r.x && right <= r.x + r.w) break;
        }
        const int first = tray->ClipScroll()->ScrollStatus().FirstIndex;
        const int length = tray->ClipScroll()->ScrollStatus().Length;
        // Aims to bring the piece to the middle of the shown range: with first 4, length 6 and
        // position 12 the step is 12 - 7 = 5 slots.
        int step = position - (first + length / 2);
        if (step == 0) step = position < first + length / 2 ? -1 : 1;
        if (auto error = ScrollTray(step); !error.empty()) return error;
    }
    // After the last try a clip that shows only in part is still accepted; only one without a
    // shown entry is an error.
    if (!tray->GetScrollClip(clip)) return "piece " + std::to_string(piece) + " never showed";
    engine::HeadlessHost& host = app_.Host();
    engine::Vec2 finger = ToScreen(World(), clip->GetNode().Position());
    host.PointerDown(finger);
    host.Frames(1);
    // Straight up out of the tray.
    for (int i = 0; i < 3; ++i) {
        finger.y += kStartMove;
        host.PointerMove(finger);
        host.Frames(1);
    }
    // A clip the tray still lists as shown was not taken by the finger, so carrying on would steer
    // a clip that does not follow.
    if (tray->GetScrollClip(clip)) {
        host.PointerUp(finger);
        host.Frames(1);
        return "the tray did not let piece " + std::to_string(piece) + " out";
    }
    CarryTo(finger, *clip, BoardToWorld(World(), to), kCarryFrames);
    AwaitSettled();
    return {};
}

// Shared end of Drag and DragToTray. The clip must be active, have the Board status and allow
// dragging.
std::string JigsawPlayer::DragClipTo(int piece, engine::Vec3 aim) {
    ZEPT::JigsawClip* clip = JigsawClipOf(World(), piece);
    if (!clip || !clip->GetNode().ActiveInHierarchy() ||
        clip->Status() != ZEPT::ClipStatus::Board || !clip->quickDrag ||
        !clip->quickDrag->IsEnableDrag())
        return "piece " + std::to_string(piece) + " is not loose on the board";
    // The point may lie off the centre when another clip or the interface covers it.
    auto from = VisiblePointOf(World(), *clip);
    if (!from) return "piece " + std::to_string(piece) + " is covered";
    engine::HeadlessHost& host = app_.Host();
    engine::Vec2 finger = *from;
    host.PointerDown(finger);
    host.Frames(1);
    finger.y += kStartMove;
    host.PointerMove(finger);
    host.Frames(1);
    // Without a started drag the clip would not follow and CarryTo would chase a miss that never
    // shrinks.
    if (!clip->quickDrag->IsOnDrag()) {
        host.PointerUp(finger);
        host.Frames(1);
        return "piece " + std::to_string(piece) + " did not take the drag";
    }
    CarryTo(finger, *clip, aim, kCarryFrames);
    AwaitSettled();
    return {};
}

std::string JigsawPlayer::Drag(int piece, engine::Vec2 to) {
    return DragClipTo(piece, BoardToWorld(World(), to));
}

std::string JigsawPlayer::DragToTray(int piece, float trayX) {
    const engine::Rect r = StripRect(World());
    engine::Camera* camera = JigsawCamera(World());
    if (!camera || r.w <= 0) return "the tray is not shown";
    // Only x comes from the reference point; y is the middle of the strip.
    const engine::Vec2 screen{ReferenceToScreen(World(), {trayX, 0}).x, r.y + r.h / 2};
    ZEPT::JigsawClip* clip = JigsawClipOf(World(), piece);
    // A missing clip gets depth 0 here and its error from DragClipTo.
    const float z = clip ? clip->GetNode().Position().z : 0;
    engine::Vec3 aim = camera->ScreenToWorldPoint(screen);
    // The aim takes the clip's own depth, so that both are projected from the same plane.
    aim.z = z;
    return DragClipTo(piece, aim);
}

std::string JigsawPlayer::TapClip(int piece) {
    ZEPT::JigsawClip* clip = JigsawClipOf(World(), piece);
    if (!clip || !clip->GetNode().ActiveInHierarchy())
        return "piece " + std::to_string(piece) + " is not on the board";
    auto at = VisiblePointOf(World(), *clip);
    if (!at) return "piece " + std::to_string(piece) + " is covered";
    app_.Host().Tap(*at);
    AwaitSettled();
    return {};
}

}  // namespace sim
