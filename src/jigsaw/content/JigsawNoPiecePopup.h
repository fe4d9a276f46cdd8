#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Animator;
class Button;
}  // namespace engine

namespace ZEPT {

// The popup over the completion popup when the next unfinished picture is still locked: back to
// the completion popup, or on to the dice game to earn pieces. Its animator's show and hide
// animations end with the events "show" and "hide".
class JigsawNoPiecePopup : public engine::Component {
  public:
    static constexpr float jumpDelay = 0.08f;

    engine::Button* backButton = nullptr;
    engine::Button* nextButton = nullptr;

    void Init();
    void Show(std::string status, std::function<void()> callback);
    void Hide(bool useAnim);
    bool IsShown() const;

    void AnimAction(const std::string& actionName);
    void OnBackBtnClick();
    void OnNextBtnClick();

  private:
    void hideAnim(std::function<void()> callback);

    engine::Animator* animator = nullptr;
    bool isHiding = false;
    std::function<void()> showAction;
    std::function<void()> hideAction;
    std::string closeStatus;
};

}  // namespace ZEPT
