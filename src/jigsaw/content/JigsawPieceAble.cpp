/*
 * Lends a die one pooled marker and takes it off again. SetPiece links both sides, as the marker's
 * Init reads the transform and sorting order from here; ReleasePiece cuts both links and hands the
 * marker to the caller.
 */
#include "jigsaw/content/JigsawPieceAble.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "jigsaw/JigsawManager.h"
#include "jigsaw/content/JigsawPiece.h"

void JigsawPieceAble::SetPiece() {
    if (piece) return;
    ZEPT::JigsawPiece* made = ZEPT::JigsawManager::RequestJigsawPiece(GetWorld());
    if (!made) return;
    piece = made;
    made->Init(this);
    made->GetNode().SetActive(true);
    engine::Log::Debug("Set Piece!!");
}

ZEPT::JigsawPiece* JigsawPieceAble::ReleasePiece() {
    ZEPT::JigsawPiece* released = piece.Get();
    piece = nullptr;
    if (released) released->RestFollow();
    return released;
}

void JigsawPieceAble::SetSoritingOrder(int value) {
    if (value == sortingOrder) return;
    sortingOrder = value;
    // Only a marker already carried is updated; one taken later reads the stored order in its
    // Init.
    if (ZEPT::JigsawPiece* carried = piece.Get()) carried->SetSortingOrder(value);
}

engine::Node& JigsawPieceAble::FolloewTrans() {
    if (!folloewTrans) folloewTrans = &GetNode();
    return *folloewTrans;
}
