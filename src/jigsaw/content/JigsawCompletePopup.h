#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "jigsaw/content/JigsawViewData.h"

namespace engine {
class Button;
class CanvasGroup;
class Node;
class SkeletonGraphic;
}  // namespace engine

namespace ZEPT {

// The popup of a completed picture: the picture animated at the top, then the buttons growing
// in (next picture, play again, home). It is not interactable until the animation shows.
class JigsawCompletePopup : public engine::Component {
  public:
    static constexpr float fadeTime = 0.2f;
    static constexpr float pictureDelay = 0.9f;
    static constexpr float pictureFade = 0.6f;
    static constexpr float interactableAt = 1.1f;
    static constexpr float buttonsAt = 1.8f;
    static constexpr float buttonStep = 0.07f;
    static constexpr float buttonGrow = 0.2f;

    // Set by the popup template. The active buttons of the list stand in a row centred on the
    // popup, left to right in list order, `buttonSpacing` apart.
    std::vector<engine::Node*> scaleShowBtnLst;
    float buttonSpacing = 30;
    engine::Node* animationTrans = nullptr;  // has its own canvas group
    engine::Button* nextButton = nullptr;
    engine::Button* restartButton = nullptr;
    engine::Button* homeButton = nullptr;

    void Init();
    void Show(std::shared_ptr<const JigsawViewData> data, std::string status);
    // With animation: fades out, then hides; without: hidden at once.
    void Hide(bool useAnim);
    void Hide(std::function<void()> callback);
    bool IsShown() const;
    const std::string& CloseStatus() const { return closeStatus; }

    void OnNextBtnClick();
    void OnRestartBtnClick();
    void OnHomeBtnClick();

  private:
    void layoutButtons();
    void showPicture();
    void recycle();
    engine::CanvasGroup* animationGroup() const;

    engine::CanvasGroup* _canvasGroup = nullptr;
    std::shared_ptr<const JigsawViewData> viewData;
    engine::SkeletonGraphic* skeletonGraphic = nullptr;
    std::string closeStatus;
};

}  // namespace ZEPT
