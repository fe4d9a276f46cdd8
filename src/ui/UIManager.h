#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "ui/UIBase.h"
#include "ui/UIType.h"

namespace ZEPT {

// One slot of the screen table the scene configures.
struct UIInfo {
    UIType uiType = UIType::MainMenu;
    engine::Weak<UIBase> uiBase;
};

// The screen stack: the top screen takes input, the ones under it stay visible and paused.
// Game code changes screens only through these operations.
class UIManager : public engine::Component {
  public:
    // The world's manager: the first one created; null before that.
    static UIManager* Instance(engine::World& world);

    std::vector<UIInfo> uiBaseArry;
    // The advertisement-break overlay; no break is ever shown, so it stays hidden.
    engine::Node* adBreak = nullptr;

    // The screen registered for `type`; an unregistered type yields the first slot's screen.
    UIBase* getUiBase(UIType type) const;
    // A screen is registered for `type` itself.
    bool IsRegistered(UIType type) const;
    void PushUI(UIType type);
    void PopUI();
    // Takes `ui` out of the stack wherever it is, keeping the others in order.
    void PopPopUp(UIBase* ui);
    // Replaces the top screen.
    void ShowUI(UIType type);
    // Opens a screen over the current one.
    void ShowPopUp(UIType type);
    void ShowSettingPopUp();
    // Where an interstitial break would be offered under `name`; none is, so `callback` hears
    // false at once.
    void ADBreakShow(const std::string& name, const std::function<void(bool)>& callback);

    // Bottom first, top last.
    std::vector<UIBase*> Stack() const;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    // Escape or the back button: the top screen's way back, unless the games are switching.
    void onBackKey();

    std::vector<engine::Weak<UIBase>> uiBaseStack;  // back is the top
    int backHandler = 0;
};

}  // namespace ZEPT
