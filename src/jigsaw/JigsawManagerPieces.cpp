// Piece earning as other screens reach it: forwarders to the piece counters, the catalogue
// questions that depend on them, and the markers' pool and flight to the in-game counter.
#include <algorithm>
#include <cmath>

#include "core/UiWorldPoint.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "jigsaw/JigsawManager.h"
#include "jigsaw/content/JigsawDiceInGameData.h"
#include "jigsaw/content/JigsawPiece.h"
#include "jigsaw/content/JigsawPieceCalculator.h"
#include "jigsaw/content/JigsawPieceReceiver.h"
#include "jigsaw/play/JigsawPools.h"

namespace ZEPT {

using Calculator = JigsawPieceCalculator;

namespace {

// The world's registered in-game piece counter; kept by the world, so the screen may register
// before the controller exists.
class PieceReceiverSlot : public engine::System {
  public:
    // The empty Tick means the phase has no effect; being a System only gives the slot a place in
    // the world.
    static constexpr engine::Phase kPhase = engine::Phase::Late;
    // Held weakly, so a counter destroyed with its screen reads as empty and FlyReceive takes its
    // path without a receiver.
    engine::Weak<JigsawPieceReceiver> receiver;
    void Tick(engine::World&, float) override {}
};

// The flight: a swell, then the move to the counter, growing; speed in world units a second.
constexpr float kSwellScale = 1.5f, kSwellTime = 0.15f;
// The minimum time applies to distances under 6.75 units (15 * 0.45). A flight of 15 units takes
// one second.
constexpr float kFlightScale = 2, kFlightSpeed = 15, kFlightMinTime = 0.45f;
// Over every die and board effect while it flies.
constexpr int kFlightOrder = 2000;

}  // namespace

// The world is unnamed here and in the similar forwarders because Calculator's functions are
// called without one; only questions about the number of pictures need it.
int JigsawManager::GetHomePieceCount(engine::World&) {
    return Calculator::GetPieceOut();
}

int JigsawManager::GetGamePieceCount(engine::World&) {
    return Calculator::GetPieceIngame();
}

bool JigsawManager::NeedGamePieceMerge(engine::World&) {
    return Calculator::NeedPieceMerge();
}

void JigsawManager::MergeGamePieceToHome(engine::World&) {
    Calculator::MergePiece();
}

int JigsawManager::GetCurrentPieceLockIndex(engine::World&) {
    return Calculator::GetCurrentLockIndex();
}

int JigsawManager::GetPieceUnlockNeed(engine::World&, int index) {
    return Calculator::GetPieceUnlockNeed(index);
}

void JigsawManager::MarkGamePieceMergeStatus(engine::World&) {
    Calculator::MarkMerge();
}

// The calculator is handed the catalogue's size with each call, as the count comes from the world.
void JigsawManager::FreshPieceLockStatus(engine::World& world) {
    Calculator::FreshPieceLockStatus(GetJigsawCount(world));
}

bool JigsawManager::CanShowPieceInGame(engine::World&, int score) {
    return Calculator::CanShowPiece(score);
}

// Two records take the same amount and must stay in step: the calculator's in-game count and the
// dice game's own data.
void JigsawManager::CollectGamePiece(engine::World&, int add) {
    Calculator::AddPieceInGame(add);
    JigsawDiceInGameData::AddGamePiece(add);
}

void JigsawManager::CalculateNextPieceScore(engine::World&, int curreScore) {
    Calculator::NextPiece(curreScore);
}

// Shows five pictures beyond the lock index, capped at the catalogue's size. With 20 pictures,
// lock 3 gives 8, while lock 17 exceeds 15 and gives 20.
int JigsawManager::GetCanShowJigsawCount(engine::World& world) {
    const int lock = Calculator::GetCurrentLockIndex();
    const int count = GetJigsawCount(world);
    return lock > count - 5 ? count : lock + 5;
}

// The lock index is the first locked picture, so index must be below it, and also below the count
// because the lock index can reach or pass the catalogue's end.
bool JigsawManager::IsJigsawUnlock(engine::World& world, int index) {
    // No picture has a negative index.
    return index >= 0 && index < Calculator::GetCurrentLockIndex() && index < GetJigsawCount(world);
}

bool JigsawManager::IsJigawAllUnlock(engine::World& world) {
    return Calculator::GetCurrentLockIndex() >= GetJigsawCount(world);
}

void JigsawManager::SetPieceReceiver(engine::World& world, JigsawPieceReceiver* receiver) {
    world.Get<PieceReceiverSlot>().receiver = receiver;
}

// Returns null when there is no controller or no pool. FlyReceive and ReturnPiece both accept that
// null, so a caller may pass the result straight on.
JigsawPiece* JigsawManager::RequestJigsawPiece(engine::World& world) {
    JigsawManager* manager = Instance(world);
    JigsawPiecePool* pool = manager ? manager->jigswaPiecePool : nullptr;
    if (!pool) {
        engine::Log::Warning("JigsawManager: no piece pool");
        return nullptr;
    }
    return pool->Request();
}

void JigsawManager::ReturnPiece(engine::World& world, JigsawPiece* piece) {
    if (!piece) return;
    // Following is reset before the piece goes back, so a pooled marker does not keep its old
    // target for the next user.
    piece->RestFollow();
    JigsawManager* manager = Instance(world);
    if (manager && manager->jigswaPiecePool)
        manager->jigswaPiecePool->Return(piece);
    else
        piece->GetNode().Destroy();
}

// Sends a piece to the registered counter in two stages, a swell and then a move, and adds one to
// the counter on arrival. With no piece or no receiver there is no flight and the counter is not
// raised, but the callback runs at once so that the caller can go on.
void JigsawManager::FlyReceive(engine::World& world, JigsawPiece* piece,
                               std::function<void()> callback) {
    if (!piece) {
        if (callback) callback();
        return;
    }
    engine::Weak<JigsawPieceReceiver> receiver = world.Get<PieceReceiverSlot>().receiver;
    if (!receiver) {
        ReturnPiece(world, piece);
        if (callback) callback();
        return;
    }
    engine::Node& node = piece->GetNode();
    piece->RestFollow();
    piece->SetSortingOrder(kFlightOrder);
    // The target is worked out once, before the swell, at the piece's own depth; a counter that
    // moves later is not followed.
    const engine::Vec3 target =
        UiWorldPoint(receiver->GetNode(), receiver->worldCamera, node.Position().z);
    auto& tweens = world.Get<engine::Tweens>();
    // The tweens outlive this call, so piece and receiver are captured weakly and tested again
    // when each stage ends.
    engine::Weak<JigsawPiece> flying = piece;
    tweens.Scale(node, kSwellScale, kSwellTime)
        .SetEase(engine::Ease::OutBack)
        .OnComplete([&world, &tweens, flying, receiver, target, callback = std::move(callback)] {
            JigsawPiece* marker = flying.Get();
            if (!marker) return;
            engine::Node& n = marker->GetNode();
            // Distance is measured after the swell, from where the marker is by then.
            const engine::Vec3 from = n.Position();
            const float distance = std::hypot(target.x - from.x, target.y - from.y);
            const float duration = std::max(distance / kFlightSpeed, kFlightMinTime);
            tweens.Scale(n, kFlightScale, duration);
            tweens.MoveX(n, target.x, duration).SetEase(engine::Ease::OutQuad);
            // X and y run as separate tweens so that x can have its own easing. They share one
            // duration, so the end of the y tween stands for the arrival.
            tweens.MoveY(n, target.y, duration).OnComplete([&world, flying, receiver, callback] {
                if (receiver) receiver->AddCurrent(1);
                ReturnPiece(world, flying.Get());
                if (callback) callback();
            });
        });
}

}  // namespace ZEPT
