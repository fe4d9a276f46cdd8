#pragma once
#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Object.h"

// The piece-marker holder on a die: at most one marker node parented to the die. Markers are
// dealt by the piece-earning rules; until those exist a marker is a plain child node.
class JigsawPieceAble : public engine::Component {
  public:
    bool HasPiece() const { return static_cast<bool>(piece); }
    // Gives the die a new marker unless it has one.
    void SetPiece() {
        if (!piece) piece = &GetNode().CreateChild("JigsawPiece");
    }
    // The marker, no longer the die's; null when there is none.
    engine::Node* ReleasePiece() {
        engine::Node* released = piece.Get();
        piece = nullptr;
        return released;
    }

  private:
    engine::Weak<engine::Node> piece;
};
