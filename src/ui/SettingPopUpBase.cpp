/*
 * Buttons are wired once in Awake, while the sound switch is refreshed on each opening. Retry and
 * back both close through hideAnim, and only retry passes a follow-up.
 */
#include "ui/SettingPopUpBase.h"

#include "dice/board/GameManager.h"
#include "dice/supply/ApplicationModel.h"
#include "engine/core/Log.h"
#include "ui/UIManager.h"

namespace ZEPT {

void SettingPopUpBase::Awake() {
    if (audioButton) audioButton->onValueChanged.AddListener([this](bool on) { OnAudioClick(on); });
    if (retryButton) retryButton->onClick.AddListener([this] { OnRetryClick(); });
    if (backButton) backButton->onClick.AddListener([this] { OnBackClick(); });
}

void SettingPopUpBase::OnEnter() {
    PopUpBase::OnEnter();
    // Set without notifying, or showing the stored value would call OnAudioClick and write it
    // back.
    if (audioButton) audioButton->SetIsOnWithoutNotify(ApplicationModel::IsAudioOn());
}

void SettingPopUpBase::OnAudioClick(bool isOn) {
    ApplicationModel::SetAudioOn(isOn);
}

void SettingPopUpBase::OnRetryClick() {
    engine::World& world = GetWorld();
    if (auto* manager = UIManager::Instance(world)) manager->ADBreakShow("game_restart", {});
    // Captures the world rather than the popup; GameManager is looked up only when the hide has
    // ended.
    hideAnim([&world] {
        if (auto* game = GameManager::Instance(world))
            game->GameRestart();
        else
            engine::Log::Error("Retry: there is no GameManager to restart");
    });
}

void SettingPopUpBase::OnBackClick() {
    hideAnim();
}

}  // namespace ZEPT
