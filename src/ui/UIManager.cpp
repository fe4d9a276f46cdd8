/*
 * Runs the screen stack of a world: a type is looked up in the configured table, and the screen
 * found is entered and put on top. Whoever was on top is paused first and resumed once it is on
 * top again, so input follows the end of the stack. Entries are weak references, so each use of
 * one checks that the screen is still there. The back key takes the same route to the top screen,
 * unless a game switch or an advertisement is running.
 */
#include "ui/UIManager.h"

#include "core/SceneInstances.h"
#include "engine/core/AppEvents.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "jigsaw/JigsawManager.h"
#include "jigsaw/play/JigsawGameChangeAnim.h"
#include "services/ZEPTADManager.h"

namespace ZEPT {

UIManager* UIManager::Instance(engine::World& world) {
    return world.Get<SceneInstances>().Get<UIManager>();
}

void UIManager::Awake() {
    if (!GetWorld().Get<SceneInstances>().Register(*this)) {
        engine::Log::Warning("A second UIManager was created; the first one stays in charge");
        return;
    }
    // Every screen starts hidden.
    for (auto& info : uiBaseArry)
        if (auto* ui = info.uiBase.Get()) ui->Init();
    if (adBreak) adBreak->SetActive(false);
    backHandler = GetWorld().Get<engine::AppEvents>().OnBack([this] { onBackKey(); });
}

void UIManager::OnDestroy() {
    // A second manager returned early from Awake, so its handler is still 0 and nothing is
    // removed.
    if (backHandler) GetWorld().Get<engine::AppEvents>().Remove(backHandler);
}

void UIManager::onBackKey() {
    if (uiBaseStack.empty()) return;
    // The fade between the games owns the screen; a press under it would start a second switch.
    if (JigsawManager* jigsaw = JigsawManager::Instance(GetWorld()))
        if (jigsaw->GameChangeAnim() && jigsaw->GameChangeAnim()->IsPlaying()) return;
    // So does a rewarded advertisement: the screens under it wait for its end.
    if (ZEPTADManager* ads = ZEPTADManager::Instance(GetWorld()); ads && ads->IsShowing()) return;
    if (UIBase* top = uiBaseStack.back().Get()) top->OnBackKey();
}

UIBase* UIManager::getUiBase(UIType type) const {
    for (auto& info : uiBaseArry)
        if (info.uiType == type) return info.uiBase.Get();
    // Only a type with no slot falls back to the first one; a slot whose screen is gone has
    // already returned null above.
    return uiBaseArry.empty() ? nullptr : uiBaseArry.front().uiBase.Get();
}

bool UIManager::IsRegistered(UIType type) const {
    for (auto& info : uiBaseArry)
        if (info.uiType == type && info.uiBase) return true;
    return false;
}

void UIManager::PushUI(UIType type) {
    UIBase* ui = getUiBase(type);
    if (!ui) {
        engine::Log::Error("UIManager has no screen for type " +
                           std::to_string(static_cast<int>(type)));
        return;
    }
    if (!uiBaseStack.empty())
        if (auto* top = uiBaseStack.back().Get()) top->OnPause();
    // OnEnter runs before the entry is added, so Stack() read from that hook does not list this
    // screen yet.
    ui->OnEnter();
    uiBaseStack.emplace_back(ui);
}

void UIManager::PopUI() {
    if (uiBaseStack.empty()) return;
    UIBase* top = uiBaseStack.back().Get();
    // The entry leaves the stack before OnExit, so the hook already sees the stack without this
    // screen.
    uiBaseStack.pop_back();
    if (top) top->OnExit();
    if (!uiBaseStack.empty())
        if (auto* next = uiBaseStack.back().Get()) next->OnResume();
}

void UIManager::PopPopUp(UIBase* ui) {
    if (uiBaseStack.empty()) return;
    std::vector<engine::Weak<UIBase>> above;  // popped screens, the former top first
    while (!uiBaseStack.empty()) {
        // With A, B, C on the stack and B to remove, C moves to `above`, B is dropped and C is put
        // back, leaving A, C.
        engine::Weak<UIBase> popped = uiBaseStack.back();
        uiBaseStack.pop_back();
        if (popped.Is(ui)) break;
        above.push_back(popped);
    }
    if (ui) ui->OnExit();
    while (!above.empty()) {
        uiBaseStack.push_back(above.back());
        above.pop_back();
    }
    // The top may never have been paused, as C in that case; OnResume then just switches its input
    // on again.
    if (!uiBaseStack.empty())
        if (auto* top = uiBaseStack.back().Get()) top->OnResume();
}

void UIManager::ShowUI(UIType type) {
    // The screen below is resumed by the pop and paused again by the push, so its hooks run even
    // though it never stays on top.
    PopUI();
    PushUI(type);
}

void UIManager::ShowPopUp(UIType type) {
    PushUI(type);
}

void UIManager::ShowSettingPopUp() {
    PushUI(UIType::SettingIap);
}

void UIManager::ADBreakShow(const std::string& name, const std::function<void(bool)>& callback) {
    engine::Log::Info("ADBreakShow " + name + ": no break");
    if (adBreak) adBreak->SetActive(false);
    if (callback) callback(false);
}

std::vector<UIBase*> UIManager::Stack() const {
    std::vector<UIBase*> screens;
    // A screen destroyed while on the stack appears here as null.
    for (auto& ui : uiBaseStack) screens.push_back(ui.Get());
    return screens;
}

}  // namespace ZEPT
