#include "dice/supply/BombButton.h"

#include <string>

#include "dice/board/GameManager.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

void BombButton::Show() {
    auto& tweens = GetWorld().Get<engine::Tweens>();
    tweens.Kill(GetNode());
    GetNode().SetLocalScale({0, 0, 0});
    tweens.Scale(GetNode(), 1.0f, 0.2f).SetEase(engine::Ease::OutBack);
    if (countText) countText->text = std::to_string(ApplicationModel::Get().SingleBombCount);
    GetNode().SetActive(true);
}

void BombButton::Hide() {
    GetNode().SetActive(false);
}

bool BombButton::IsShown() const {
    return GetNode().ActiveSelf();
}

engine::Vec3 BombButton::worldPosition() const {
    engine::Vec3 at = GetNode().Position();
    const auto* canvas = GetNode().GetComponentInParent<engine::Canvas>();
    if (!canvas || !worldCamera) return at;
    engine::Vec3 world = worldCamera->ScreenToWorldPoint(canvas->WorldToScreen(at));
    return {world.x, world.y, 0};
}

void BombButton::OnButtonClick() {
    GameManager* game = GameManager::Instance(GetWorld());
    if (!game || !game->CanShowSingleBomb()) {
        engine::Log::Warning("BombButton: no bomb can be taken now");
        return;
    }
    ApplicationModel::Get().SingleBombCount -= 1;
    game->InsertSingleBomb({10}, {worldPosition()});
    Hide();
}
