#include "dice/supply/BombButton.h"

#include <string>

#include "dice/board/GameManager.h"
#include "dice/supply/ShowBoardManager.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/tween/Tweens.h"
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

void BombButton::OnButtonClick() {
    GameManager* game = GameManager::Instance(GetWorld());
    if (!game || !game->CanShowSingleBomb()) {
        engine::Log::Warning("BombButton: no bomb can be taken now");
        return;
    }
    ApplicationModel::Get().SingleBombCount -= 1;
    // The bomb starts at the button's point in the board's world.
    const engine::Vec3 from =
        game->showBorad ? game->showBorad->WorldPointOf(GetNode()) : GetNode().Position();
    game->InsertSingleBomb({10}, {from});
    Hide();
}
