#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Node;
}
namespace ZEPT {
class JigsawPiece;
}

// The piece-marker holder on a die: at most one marker from the jigsaw controller's pool, which
// follows `folloewTrans` and draws at `sortingOrder` (the die keeps it one above its own).
class JigsawPieceAble : public engine::Component {
  public:
    // The transform the marker follows; the die's own when not configured.
    engine::Node* folloewTrans = nullptr;

    bool HasPiece() const { return static_cast<bool>(piece); }
    ZEPT::JigsawPiece* Piece() const { return piece.Get(); }
    // Takes a marker from the pool and starts it following; nothing (logged) without a pool.
    void SetPiece();
    // The marker, no longer following this die and no longer its; null when there is none.
    ZEPT::JigsawPiece* ReleasePiece();
    int SoritingOrder() const { return sortingOrder; }
    void SetSoritingOrder(int value);
    engine::Node& FolloewTrans();

  private:
    engine::Weak<ZEPT::JigsawPiece> piece;
    int sortingOrder = 0;
};
