#include "jigsaw/content/JigsawPiece.h"

#include <algorithm>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "jigsaw/content/JigsawPieceAble.h"

namespace ZEPT {

namespace {

// The markers that follow a die, moved once every frame has moved the dice.
class JigsawPieceFollow : public engine::System {
  public:
    static constexpr engine::Phase kPhase = engine::Phase::Late;
    void Add(JigsawPiece* piece) {
        if (std::none_of(pieces.begin(), pieces.end(),
                         [piece](const auto& p) { return p.Is(piece); }))
            pieces.emplace_back(piece);
    }
    void Tick(engine::World&, float) override {
        std::erase_if(pieces, [](const engine::Weak<JigsawPiece>& p) {
            JigsawPiece* piece = p.Get();
            if (!piece || !piece->Parent()) return true;
            piece->Follow();
            return false;
        });
    }

  private:
    std::vector<engine::Weak<JigsawPiece>> pieces;
};

}  // namespace

void JigsawPiece::Init(JigsawPieceAble* value) {
    parent = value;
    if (value) GetWorld().Get<JigsawPieceFollow>().Add(this);
    Follow();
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

void JigsawPiece::Follow() {
    JigsawPieceAble* followed = parent.Get();
    if (!followed) return;
    // Sized with the followed transform too, so the badge stays in proportion with a die that
    // pops in, is dealt small from a button or waits small beside the bomb.
    const engine::Node& trans = followed->FolloewTrans();
    const engine::Vec3 scale = trans.LossyScale();
    GetNode().SetPosition(trans.Position() +
                          engine::Vec3{bias_x * scale.x, bias_y * scale.y, bias_z});
    GetNode().SetLocalScale({scale.x, scale.y, 1});
}

}  // namespace ZEPT
