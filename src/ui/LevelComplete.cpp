/*
 * Presents the result of a finished game and leads on to the next state. OnEnter takes score and
 * pieces from GameManager, stores the best, fills the texts and leaves cupStep in showAction. For
 * a new best, cupStep restarts the cup's clip, whose CupMove event sends the cup to its place,
 * shakes the panel and fades the overlay. The next button hides the popup and then calls GameInit.
 * The comparison of current with highest decides both the images and the cup.
 */
#include "ui/LevelComplete.h"

#include "dice/board/GameManager.h"
#include "dice/supply/ApplicationModel.h"
#include "engine/core/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "services/MiscUtils.h"
#include "ui/SpriteDigits.h"

namespace ZEPT {

void LevelComplete::Awake() {
    if (nextButton) nextButton->onClick.AddListener([this] { OnNextBtnClick(); });
}

engine::Image* LevelComplete::overlay() const {
    engine::Node* n = cupParent ? cupParent->GetChild(0) : nullptr;
    return n ? n->GetComponent<engine::Image>() : nullptr;
}

engine::Node* LevelComplete::cup() const {
    return cupParent ? cupParent->GetChild(1) : nullptr;
}

void LevelComplete::Init() {
    PopUpBase::Init();
    // A repeated Init would otherwise leave the old handler in place, and one event would run
    // CupMove twice.
    if (cupAnimator) cupAnimator->RemoveHandler(cupHandler);
    cupAnimator = cup() ? cup()->GetComponent<engine::Animator>() : nullptr;
    if (cupAnimator) cupHandler = cupAnimator->OnEvent("CupMove", [this] { CupMove(); });
    hideCup();
}

void LevelComplete::OnEnter() {
    isClicked = false;
    if (!isInit) Init();
    if (animator) animator->SetEnabled(true);
    PopUpBase::OnEnter();
    if (auto* channel = _audioCueChannel.Get(); channel && failedCueSO)
        channel->RaiseEvent(*failedCueSO);
    // Stored rather than called, because cupStep compares current with highest and both are set
    // further down.
    showAction = [this] { cupStep(); };

    // The best is stored first, so a score equal to the old best counts as a new best.
    GameManager* game = GameManager::Instance(GetWorld());
    int score = game ? game->LevelCompleteScore : 0;
    // This game's pieces: the counters also hold those of earlier games not yet transferred
    // (a retry skips the menu that transfers them).
    const int pieces = game ? game->LevelCompletePiece : 0;
    ApplicationModel::SetHighestScore(score);
    current = score;
    if (game) {
        // Cleared once read, so a later opening cannot show this game's results again.
        game->LevelCompleteScore = 0;
        game->LevelCompletePiece = 0;
    }
    // Read back after the store: 650 against an old best of 500 returns 650 and matches current,
    // while 300 returns 500 and does not.
    highest = ApplicationModel::Get().HighestScore;

    if (currentText) currentText->text = SpriteDigitText(current);
    if (bestText) bestText->text = SpriteDigitText(highest);
    if (pieceText) pieceText->text = "+" + std::to_string(pieces);
    ApplicationModel::ResetGameStatus();
    // Entry 0 is the new-best image and the others are for any other result. On a new best, entry
    // 0 gives true == true and shows, and entry 1 gives false == true and hides.
    for (size_t i = 0; i < bestImageGoLst.size(); ++i)
        if (bestImageGoLst[i]) bestImageGoLst[i]->SetActive((i == 0) == (current == highest));
}

void LevelComplete::hideCup() {
    if (engine::Image* o = overlay()) {
        // A fade still running would go on changing the overlay's alpha after it is hidden.
        GetWorld().Get<engine::Tweens>().Kill(*o);
        o->raycastTarget = false;
        o->GetNode().SetActive(false);
    }
    if (engine::Node* c = cup()) c->SetActive(false);
}

void LevelComplete::cupStep() {
    if (current != highest) {
        hideCup();
        return;
    }
    if (engine::Image* o = overlay()) {
        GetWorld().Get<engine::Tweens>().Kill(*o);
        o->color.a = 0;
        o->GetNode().SetActive(true);
        // The overlay catches clicks while the cup plays; the end of the fade in CupMove lets them
        // through again.
        o->raycastTarget = true;
        GetWorld().Get<engine::Tweens>().Fade(*o, 0.7f, 0.25f);
    }
    if (engine::Node* c = cup()) {
        // Re-activating restarts the cup's own clip, which raises CupMove at its end.
        c->SetActive(false);
        // An earlier CupMove left the cup at cupAimTrans, so its rect is applied again before the
        // clip restarts.
        if (auto* rect = c->GetComponent<engine::RectTransform>()) rect->Apply();
        c->SetActive(true);
    }
}

// The overlay fades alongside the cup's 0.15-second move, while the shake waits for the cup to
// land.
void LevelComplete::CupMove() {
    auto& tweens = GetWorld().Get<engine::Tweens>();
    engine::Node* c = cup();
    if (c && cupAimTrans) {
        tweens.Move(*c, cupAimTrans->Position(), 0.15f)
            .SetEase(engine::Ease::InSine)
            .OnComplete([this] {
                if (!shakeTrans) return;
                auto& t = GetWorld().Get<engine::Tweens>();
                t.ShakePosition(*shakeTrans, 0.45f, {50, 50, 0}, 10, 90, false, true)
                    .OnComplete([this] {
                        // Puts the shaken node back at its layout place, or at the local origin
                        // when it has no RectTransform.
                        if (auto* rect = shakeTrans->GetComponent<engine::RectTransform>())
                            rect->Apply();
                        else
                            shakeTrans->SetLocalPosition({0, 0, 0});
                    });
            });
    }
    if (engine::Image* o = overlay()) {
        tweens.Fade(*o, 0, 0.25f).OnComplete([this, o] {
            o->raycastTarget = false;
            // Not over a popup that is already closing: the prompt would outlive it.
            if (!IsHiding()) ApplicationModel::TryRateUS(MiscUtils::TryRateUS);
        });
    }
}

void LevelComplete::OnNextBtnClick() {
    if (isClicked) return;
    isClicked = true;
    // GameInit waits in the hide callback, so the game is not set up again while the popup is
    // still closing.
    hideAnim([this] {
        hideCup();
        if (GameManager* game = GameManager::Instance(GetWorld())) game->GameInit();
    });
}

}  // namespace ZEPT
