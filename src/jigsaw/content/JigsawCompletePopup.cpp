/*
 * Fades in the popup of a finished picture, shows that picture in it and sends the player on from
 * it. Init finds or adds the canvas group and has to run before Show or Hide, which use it
 * unchecked. Show starts a timed chain: the end of the popup's fade requests the picture's view,
 * and a separate sequence later enables input and sets the picture moving. Both ways of hiding end
 * in recycle, which gives the view back. The data and close status given to Show outlive hiding,
 * so the button handlers can still use them afterwards.
 */
#include "jigsaw/content/JigsawCompletePopup.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/sequence/Sequence.h"
#include "engine/skeleton/SkeletonPlayer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "jigsaw/JigsawManager.h"

namespace ZEPT {

void JigsawCompletePopup::Init() {
    _canvasGroup = GetComponent<engine::CanvasGroup>();
    if (!_canvasGroup) _canvasGroup = &GetNode().AddComponent<engine::CanvasGroup>();
    if (nextButton) nextButton->onClick.AddListener([this] { OnNextBtnClick(); });
    if (restartButton) restartButton->onClick.AddListener([this] { OnRestartBtnClick(); });
    if (homeButton) homeButton->onClick.AddListener([this] { OnHomeBtnClick(); });
    GetNode().SetActive(false);
}

bool JigsawCompletePopup::IsShown() const {
    return GetNode().ActiveSelf();
}

engine::CanvasGroup* JigsawCompletePopup::animationGroup() const {
    return animationTrans ? animationTrans->GetComponent<engine::CanvasGroup>() : nullptr;
}

void JigsawCompletePopup::Show(std::shared_ptr<const JigsawViewData> data, std::string status) {
    // Calling Show on a popup already shown works because the earlier sequence is stopped and the
    // earlier view returned before the new data is taken.
    recycle();
    viewData = std::move(data);
    closeStatus = std::move(status);
    GetNode().SetActive(true);
    auto& tweens = GetWorld().Get<engine::Tweens>();
    tweens.Kill(*_canvasGroup);
    _canvasGroup->alpha = 0;
    _canvasGroup->interactable = false;
    // The picture's area is not faded with the popup; its own fade comes later.
    if (auto* group = animationGroup()) group->ignoreParentGroups = true;
    tweens.Fade(*_canvasGroup, 1, fadeTime).OnComplete([this] {
        if (auto* group = animationGroup()) group->ignoreParentGroups = false;
        showPicture();
    });
    layoutButtons();
    // Each button starts one step after the one before it: the third waits 1.8 + 2 * 0.07 = 1.94
    // seconds and is full size at 2.14. An inactive button in the list still uses up its step.
    for (size_t i = 0; i < scaleShowBtnLst.size(); ++i) {
        engine::Node& button = *scaleShowBtnLst[i];
        tweens.Kill(button);
        button.SetLocalScale({0, 0, 1});
        tweens.Scale(button, 1, buttonGrow)
            .SetDelay(buttonsAt + buttonStep * static_cast<float>(i))
            .SetEase(engine::Ease::OutBack);
    }
    // The popup is passed as a parameter, not captured: a coroutine's frame keeps its parameters,
    // while the captures of this temporary lambda would be gone after the first wait. The wait of
    // 1.1 seconds matches the start of the picture's fade, 0.2 for the popup plus a 0.9 delay.
    engine::StartSequence(*this, [](JigsawCompletePopup* self) -> engine::Sequence {
        co_await engine::Wait(interactableAt);
        self->_canvasGroup->interactable = true;
        if (self->skeletonGraphic) self->skeletonGraphic->freeze = false;
    }(this));
}

void JigsawCompletePopup::layoutButtons() {
    std::vector<engine::RectTransform*> row;
    // Starting one spacing below zero makes n buttons count n - 1 gaps. Widths 100, 200 and 100
    // with spacing 30 give 460, so the row begins at -230 and the centres fall at -180, 0 and 180.
    float width = -buttonSpacing;
    for (engine::Node* button : scaleShowBtnLst) {
        auto* rt = button->GetComponent<engine::RectTransform>();
        if (!rt || !button->ActiveSelf()) continue;
        row.push_back(rt);
        width += rt->Size().x + buttonSpacing;
    }
    float left = -width / 2;
    for (engine::RectTransform* rt : row) {
        const float w = rt->Size().x;
        rt->SetAnchoredPosition({left + w / 2, rt->AnchoredPosition().y});
        left += w + buttonSpacing;
    }
}

void JigsawCompletePopup::showPicture() {
    if (!viewData || !viewData->skeleton || !animationTrans) return;
    skeletonGraphic = JigsawManager::RequestViewSkeleton(GetWorld(), viewData->skeleton);
    if (!skeletonGraphic) return;
    engine::Node& node = skeletonGraphic->GetNode();
    node.SetParent(animationTrans, false);
    node.SetLocalPosition({0, 0, 0});
    node.SetLocalRotation(0);
    node.SetLocalScale({1.005f, 1.005f, 1});
    skeletonGraphic->SetColor({1, 1, 1, 0});
    // Stays frozen and transparent until the sequence begun in Show releases it, so the animation
    // does not run unseen.
    skeletonGraphic->freeze = true;
    GetWorld()
        .Get<engine::Tweens>()
        .Fade(*skeletonGraphic, 1, pictureFade)
        .SetDelay(pictureDelay)
        .SetEase(engine::Ease::InQuad);
}

void JigsawCompletePopup::recycle() {
    engine::StopSequences(*this);
    if (!skeletonGraphic) return;
    // The fade must end before the view is given back, or it would go on changing the colour of a
    // view the popup no longer owns. The colour is restored because showPicture made it
    // transparent.
    GetWorld().Get<engine::Tweens>().Kill(*skeletonGraphic);
    skeletonGraphic->SetColor(engine::Color::White());
    JigsawManager::ReturnView(GetWorld(), skeletonGraphic);
    skeletonGraphic = nullptr;
}

void JigsawCompletePopup::Hide(bool useAnim) {
    if (useAnim) {
        // The spelled-out type selects the callback overload; the empty function is skipped when
        // the fade ends.
        Hide(std::function<void()>{});
        return;
    }
    GetWorld().Get<engine::Tweens>().Kill(*_canvasGroup);
    _canvasGroup->interactable = false;
    GetNode().SetActive(false);
    recycle();
}

void JigsawCompletePopup::Hide(std::function<void()> callback) {
    engine::Log::Info("Complete Hide");
    _canvasGroup->interactable = false;
    auto& tweens = GetWorld().Get<engine::Tweens>();
    tweens.Kill(*_canvasGroup);
    // The callback runs last, when the node is inactive and the view already returned.
    tweens.Fade(*_canvasGroup, 0, fadeTime).OnComplete([this, callback = std::move(callback)] {
        GetNode().SetActive(false);
        recycle();
        if (callback) callback();
    });
}

void JigsawCompletePopup::OnNextBtnClick() {
    engine::World& world = GetWorld();
    const int index = viewData ? viewData->index : -1;
    const int next = JigsawManager::GetNextNoCompleteJigsawIndex(world, index);
    const int lock = JigsawManager::GetCurrentPieceLockIndex(world);
    engine::Log::Info("next_index: " + std::to_string(next) +
                      " lock_index: " + std::to_string(lock));
    // The end of the game is tested before the piece lock, so a finished catalogue closes the game
    // even if the lock index is low. With a lock index of 7, picture 7 brings up the no-piece
    // popup and leaves this one open, while picture 6 starts if it is cached and otherwise closes
    // the game.
    if (JigsawManager::IsJigsawAllComplete(world) || next < 0 ||
        next >= JigsawManager::GetJigsawCount(world)) {
        Hide(true);
        JigsawManager::GameClose(world, closeStatus);
    } else if (next >= lock) {
        JigsawManager::NoPiecePopShow(world, closeStatus);
    } else {
        const bool cached = JigsawManager::HasJigsawCache(world, next);
        Hide(true);
        if (cached)
            JigsawManager::StartByIndex(world, next, closeStatus, index);
        else
            JigsawManager::GameClose(world, closeStatus);
    }
}

void JigsawCompletePopup::OnRestartBtnClick() {
    Hide(true);
    JigsawManager::GameRestart(GetWorld(), viewData ? viewData->index : -1);
}

void JigsawCompletePopup::OnHomeBtnClick() {
    Hide(true);
    JigsawManager::GameClose(GetWorld(), closeStatus);
}

}  // namespace ZEPT
