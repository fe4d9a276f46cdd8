#pragma once
#include <functional>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "jigsaw/content/JigsawPieceCalculator.h"
#include "jigsaw/content/JigsawPieceReceiver.h"

// The dice game's side of piece earning, as far as the board uses it: the board indexes of the
// dice carrying a marker, and where collected, returned and flying markers go. Markers are not
// flown anywhere yet: a collected or returned marker is counted and removed.
class JigsawDiceInGameData : public engine::System {
  public:
    static constexpr engine::Phase kPhase = engine::Phase::Late;

    void FreshPieceMarkLst(std::vector<int> marks) { markLst = std::move(marks); }
    const std::vector<int>& GetMarkLst() const { return markLst; }

    void FlyReceive(engine::Node* piece, const std::function<void()>& callback) {
        if (piece) piece->Destroy();
        if (callback) callback();
    }
    void CollectGamePiece(int count) {
        collected += count;
        ZEPT::JigsawPieceCalculator::AddPieceInGame(count);
        if (receiver) receiver->AddCurrent(count);
    }
    void SetPieceReceiver(ZEPT::JigsawPieceReceiver* value) { receiver = value; }
    void ReturnPiece(engine::Node* piece) {
        if (piece) piece->Destroy();
        ++returned;
    }
    void MarkGamePieceMergeStatus() {
        ++markedGames;
        ZEPT::JigsawPieceCalculator::MarkMerge();
    }
    void CalculateNextPieceScore(int score) {
        nextPieceScoreFrom = score;
        ZEPT::JigsawPieceCalculator::NextPiece(score);
    }

    int Collected() const { return collected; }
    int Returned() const { return returned; }
    int MarkedGames() const { return markedGames; }
    int NextPieceScoreFrom() const { return nextPieceScoreFrom; }

    void Tick(engine::World&, float) override {}

  private:
    std::vector<int> markLst;
    int collected = 0;
    int returned = 0;
    int markedGames = 0;
    int nextPieceScoreFrom = -1;
    engine::Weak<ZEPT::JigsawPieceReceiver> receiver;
};
