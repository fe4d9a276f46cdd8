/*
 * Runs the bomb button from its appearance to the dealt bomb. Show or OnEnable leads to
 * initReward, which sets the badge and, while no advertisement is ready, starts a sequence that
 * keeps asking. A click then opens the free lesson or plays the advertisement, whose callback ends
 * in GrantBomb. NeedTutorialSingeBomb picks between these two paths both for the badge and for the
 * click.
 */
#include "dice/supply/BombButton.h"

#include <string>

#include "dice/board/GameManager.h"
#include "dice/supply/ApplicationModel.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/EventLogChannelSO.h"
#include "services/ZEPTADCustom.h"
#include "ui/UIManager.h"

namespace {
constexpr const char* kPosition = "single_bomb";
}

void BombButton::Show() {
    auto& tweens = GetWorld().Get<engine::Tweens>();
    // A scale animation left from an earlier Show would otherwise keep changing the scale that is
    // reset next.
    tweens.Kill(GetNode());
    GetNode().SetLocalScale({0, 0, 0});
    tweens.Scale(GetNode(), 1.0f, 0.2f).SetEase(engine::Ease::OutBack);
    if (countText) countText->text = std::to_string(ApplicationModel::Get().SingleBombCount);
    // Coming into view asks for the readiness (OnEnable); a button in view already asks here.
    if (GetNode().ActiveInHierarchy())
        initReward();
    else
        GetNode().SetActive(true);
}

void BombButton::OnEnable() {
    // The check stops whenever the button leaves the view, the in-game screen's exit included.
    initReward();
}

void BombButton::initReward() {
    // Both Show and OnEnable can lead here, so the old check is stopped first to keep a single one
    // running.
    checkCoro.Stop();
    // The first bomb is free: no advertisement to watch, no badge.
    if (ApplicationModel::NeedTutorialSingeBomb()) {
        if (adImage) adImage->GetNode().SetActive(false);
        return;
    }
    isRewardReady = ZEPTADCustom::IsRewardReady(GetWorld(), kPosition);
    freshAdImage();
    if (adImage) adImage->GetNode().SetActive(true);
    if (!isRewardReady) checkCoro = engine::StartSequence(*this, checkReward());
}

engine::Sequence BombButton::checkReward() {
    while (!isRewardReady) {
        co_await engine::Wait(kRecheckSeconds);
        isRewardReady = ZEPTADCustom::IsRewardReady(GetWorld(), kPosition);
        freshAdImage();
    }
}

void BombButton::freshAdImage() {
    // With fewer than two pictures configured, a missing one leaves the badge's current picture in
    // place.
    const size_t index = isRewardReady ? 0 : 1;
    if (adImage && index < adTypeSprites.size()) adImage->sprite = adTypeSprites[index];
}

void BombButton::Hide() {
    checkCoro.Stop();
    GetNode().SetActive(false);
}

bool BombButton::IsShown() const {
    // Looks at the button's own flag, so it can be true while a hidden parent keeps the button out
    // of view.
    return GetNode().ActiveSelf();
}

void BombButton::OnButtonClick() {
    GameManager* game = GameManager::Instance(GetWorld());
    if (!game || !game->CanShowSingleBomb()) {
        engine::Log::Warning("BombButton: no bomb can be taken now");
        return;
    }
    if (ApplicationModel::NeedTutorialSingeBomb()) {
        if (auto* manager = ZEPT::UIManager::Instance(GetWorld()))
            manager->ShowPopUp(ZEPT::UIType::TurorialSingleBombPopUp);
        Hide();
        return;
    }
    // A tap before readiness does nothing; the running check updates the badge when that changes.
    if (!isRewardReady) return;
    // The button may be gone when the advertisement closes (a torn-down scene answers false).
    ZEPTADCustom::ShowReward(
        GetWorld(), kPosition, [self = engine::Weak<BombButton>(this)](bool earned) {
            BombButton* button = self.Get();
            if (!button) return;
            if (!earned) {
                // The break went, so the badge is out of date.
                if (button->IsShown()) button->initReward();
                return;
            }
            GrantBomb(button->GetWorld(), button->GetNode(), button->prop_use_log.Get());
            button->Hide();
        });
}

bool BombButton::GrantBomb(engine::World& world, const engine::Node& from,
                           EventLogChannelSO* useLog) {
    GameManager* game = GameManager::Instance(world);
    // Asked again even after the click's own check, because the board can have changed while the
    // advertisement was playing.
    if (!game || !game->CanShowSingleBomb()) {
        engine::Log::Warning("BombButton: the bomb cannot be dealt now");
        return false;
    }
    // Changes the count in memory, for instance from 3 to 2; ApplicationModel::SaveGameStatus is
    // what stores it.
    ApplicationModel::Get().SingleBombCount -= 1;
    // One die number goes with one start position, the button's place converted to the board's
    // world.
    game->InsertSingleBomb({10}, {game->BoardPointOf(from)});
    if (useLog) useLog->RaiseLog(world, {std::string(kPosition)});
    return true;
}
