#include "Player.h"

#include "GameView.h"
#include "MenuView.h"
#include "dice/board/CheckerBoardManager.h"
#include "dice/board/Dice.h"
#include "dice/supply/ApplicationModel.h"
#include "dice/supply/DiceHolder.h"
#include "engine/core/AppEvents.h"
#include "engine/input/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"

namespace sim {
namespace {

constexpr float kStartLimit = 3;
constexpr float kTurnLimit = 1;
constexpr float kSettleLimit = 10;
// A drag as a quick finger makes it: fast enough to start moving at once.
constexpr int kDragFrames = 6;

}  // namespace

template <class F>
bool Player::AdvanceUntil(F done, float limit) {
    for (float t = 0; t < limit; t += engine::App::kFrameStep) {
        if (done()) return true;
        app_.Host().Frames(1);
    }
    return done();
}

std::optional<engine::Vec2> Player::ToScreen(engine::Vec3 world) {
    engine::Camera* camera = DiceCamera(World());
    if (!camera) return std::nullopt;
    return camera->WorldToScreenPoint(world);
}

std::optional<engine::Vec2> Player::HolderPoint() {
    DiceHolder* holder = Holder(World());
    engine::Node* pad = holder ? holder->GetNode().Parent() : nullptr;
    if (!pad) return std::nullopt;
    engine::Vec3 at = pad->Position();
    if (auto* collider = pad->GetComponent<engine::Collider2D>())
        at = pad->TransformPoint({collider->offset.x, collider->offset.y, 0});
    return ToScreen(at);
}

std::string Player::Start() {
    // A player waits for the menu's own animation (pieces flying in) to end before pressing.
    AdvanceUntil([this] { return !MenuShown(World()) || MenuIdle(World()); }, kStartLimit);
    if (!Press("MainMenu.Start")) return "the main menu's start button is not reachable";
    // The game starts in the middle of the menu's fade, which takes touches until it is gone;
    // a paused game keeps its group in hand.
    AdvanceUntil(
        [this] {
            engine::World& w = World();
            return StateName(w) == "Ingame" && HoldsGroup(w) && !TransitionShown(w);
        },
        kStartLimit);
    return {};
}

std::string Player::Tap(int n) {
    for (int i = 0; i < n; ++i) {
        if (!HoldsGroup(World())) return "no group to tap";
        auto at = HolderPoint();
        if (!at) return "no holder to tap";
        app_.Host().Tap(*at);
        DiceHolder* holder = Holder(World());
        AdvanceUntil([holder] { return !holder->IsRotating(); }, kTurnLimit);
    }
    return {};
}

std::string Player::DragTo(engine::Vec3 finger, std::optional<engine::Vec3> target) {
    DiceHolder* holder = Holder(World());
    auto from = HolderPoint();
    auto to = ToScreen(finger);
    if (!holder || !from || !to) return "no holder or camera to drag with";
    engine::HeadlessHost& host = app_.Host();
    host.PointerDown(*from);
    host.Frames(1);
    if (!holder->IsDragging()) {
        host.PointerUp(*from);
        host.Frames(1);
        return "the holder did not take the press";
    }
    engine::Vec2 end = *to;
    for (int i = 1; i <= kDragFrames; ++i) {
        host.PointerMove(*from + (end - *from) * (static_cast<float>(i) / kDragFrames));
        host.Frames(1);
    }
    HolderGroup* group = holder->Group();
    if (target && group && !group->DiceGroup().empty()) {
        // The finger lands where the group's own transform says; correct any rounding left.
        engine::Vec3 miss = *target - group->DiceGroup()[0]->GetNode().Position();
        if (auto fixed = ToScreen(finger + miss)) {
            end = *fixed;
            host.PointerMove(end);
            host.Frames(1);
        }
    }
    host.PointerUp(end);
    host.Frames(1);
    return {};
}

void Player::AwaitSettled(float limit) {
    AdvanceUntil(
        [this] {
            engine::World& w = World();
            // A full board deals nothing while it offers the revive.
            return StateName(w) != "Ingame" || (!MergeLocked(w) && HoldsGroup(w)) ||
                   TopScreen(w) == "Revive";
        },
        limit);
}

std::string Player::Place(int x, int y, int turns, const std::optional<std::vector<int>>& next) {
    if (x < 0 || x > 4 || y < 0 || y > 4) return "cell is off the board";
    if (!HoldsGroup(World())) return "no group to place";
    if (next) ApplicationModel::Get().NextDiceNumGroup = *next;
    if (auto error = Tap(turns); !error.empty()) return error;
    DiceHolder* holder = Holder(World());
    CheckerBoardManager* board = Board(World());
    HolderGroup* group = holder->Group();
    if (!board || !group || group->DiceGroup().empty()) return "no group to place";
    // Die 0 is to rest over the cell's centre plus the dice bias; the holder hangs at biasPos
    // from the finger, and die 0 sits at its offset in the holder as the holder is turned now.
    const engine::Vec3 target = board->GetPosition(x, y) + CheckerBoardManager::DiceBias;
    const engine::Vec3 offset =
        group->DiceGroup()[0]->GetNode().Position() - holder->GetNode().Position();
    const engine::Vec3 finger = target - DiceHolder::biasPos - offset;
    if (auto error = DragTo(finger, target); !error.empty()) return error;
    AwaitSettled(kSettleLimit);
    return {};
}

std::string Player::ReleaseAt(engine::Vec2 at) {
    if (!HoldsGroup(World())) return "no group to drag";
    const float z = Holder(World())->GetNode().Position().z;
    if (auto error = DragTo({at.x, at.y, z}, std::nullopt); !error.empty()) return error;
    AwaitSettled(kSettleLimit);
    return {};
}

void Player::Wait(float seconds) {
    if (seconds > 0) app_.Host().Advance(seconds);
}

bool Player::Press(const std::string& name) {
    engine::Button* button = FindButton(World(), name);
    return button && app_.Host().Press(*button);
}

void Player::Pause(bool paused) {
    World().Get<engine::AppEvents>().RaisePause(paused);
    app_.Host().Frames(1);
}

}  // namespace sim
