// Piece earning as other screens reach it: forwarders to the piece counters, and the catalogue
// questions that depend on them.
#include <algorithm>

#include "engine/core/World.h"
#include "jigsaw/JigsawManager.h"
#include "jigsaw/content/JigsawDiceInGameData.h"
#include "jigsaw/content/JigsawPieceCalculator.h"

namespace ZEPT {

using Calculator = JigsawPieceCalculator;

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

void JigsawManager::FreshPieceLockStatus(engine::World& world) {
    Calculator::FreshPieceLockStatus(GetJigsawCount(world));
}

bool JigsawManager::CanShowPieceInGame(engine::World&, int score) {
    return Calculator::CanShowPiece(score);
}

void JigsawManager::CollectGamePiece(engine::World&, int add) {
    Calculator::AddPieceInGame(add);
}

void JigsawManager::CalculateNextPieceScore(engine::World&, int curreScore) {
    Calculator::NextPiece(curreScore);
}

int JigsawManager::GetCanShowJigsawCount(engine::World& world) {
    const int lock = Calculator::GetCurrentLockIndex();
    const int count = GetJigsawCount(world);
    return lock > count - 5 ? count : lock + 5;
}

bool JigsawManager::IsJigsawUnlock(engine::World& world, int index) {
    return index < Calculator::GetCurrentLockIndex() && index < GetJigsawCount(world);
}

bool JigsawManager::IsJigawAllUnlock(engine::World& world) {
    return Calculator::GetCurrentLockIndex() >= GetJigsawCount(world);
}

void JigsawManager::SetPieceReceiver(engine::World& world, JigsawPieceReceiver* receiver) {
    world.Get<JigsawDiceInGameData>().SetPieceReceiver(receiver);
}

}  // namespace ZEPT
