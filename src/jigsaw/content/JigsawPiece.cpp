#include "jigsaw/content/JigsawPiece.h"

#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"
#include "jigsaw/content/JigsawPieceAble.h"

namespace ZEPT {

void JigsawPiece::Init(JigsawPieceAble* value) {
    parent = value;
    follow();
    GetNode().SetLocalScale(engine::Vec3::One());
    if (value) SetSortingOrder(value->SoritingOrder());
}

void JigsawPiece::RestFollow() {
    parent = nullptr;
}

void JigsawPiece::SetSortingOrder(int value) {
    if (value == sortingOrder) return;
    sortingOrder = value;
    if (engine::SpriteRenderer* sprite = Renderer()) sprite->sortingOrder = value;
}

engine::SpriteRenderer* JigsawPiece::Renderer() {
    if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
    return spriteRenderer;
}

void JigsawPiece::Update(float) {
    follow();
}

void JigsawPiece::follow() {
    JigsawPieceAble* followed = parent.Get();
    if (!followed) return;
    GetNode().SetPosition(followed->FolloewTrans().Position() +
                          engine::Vec3{bias_x, bias_y, bias_z});
}

}  // namespace ZEPT
