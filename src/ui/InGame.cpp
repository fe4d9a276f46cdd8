/*
 * Keeps the in-game screen in step with the stored scores and the dice holder. After Awake
 * subscribes, score changes roll the counter and refill the pig, holder changes refresh the bomb
 * button, and the pig switch hides or restores the bank. pigValue gives the fill to aim for,
 * startFill and fillStep move currentPigNum there over several frames, and pigFull and pigNotFull
 * choose which nodes show. OnEnter sets the same state at once, without the roll.
 */
#include "ui/InGame.h"

#include <algorithm>

#include "dice/board/GameManager.h"
#include "dice/supply/BombButton.h"
#include "dice/supply/TutorialPage.h"
#include "engine/core/Node.h"
#include "engine/tween/Tweens.h"
#include "jigsaw/JigsawManager.h"
#include "jigsaw/content/JigsawPieceReceiver.h"
#include "ui/SpriteDigits.h"
#include "ui/UIManager.h"

namespace ZEPT {

void InGame::Awake() {
    if (numberCounterChannelSO)
        scoreHandler = numberCounterChannelSO->Subscribe([this](int num) { OnScoreChange(num); });
    if (holderChangeChannelSO)
        holderHandler = holderChangeChannelSO->Subscribe([this] { OnBombStatusFresh(); });
    if (pigSwitchChannelSO)
        pigSwitchHandler = pigSwitchChannelSO->Subscribe([this](int on) { OnPigSwitch(on); });
    if (homeButton) homeButton->onClick.AddListener([this] { OnSettingBtnClick(); });
    if (pigButton) pigButton->onClick.AddListener([this] { OnPigBtnClick(); });
    if (bombButton) bombButton->onClick.AddListener([this] { OnSingleBombClick(); });
}

// The channel callbacks capture this, so they must be removed before the object goes.
void InGame::OnDestroy() {
    if (numberCounterChannelSO) numberCounterChannelSO->Unsubscribe(scoreHandler);
    if (holderChangeChannelSO) holderChangeChannelSO->Unsubscribe(holderHandler);
    if (pigSwitchChannelSO) pigSwitchChannelSO->Unsubscribe(pigSwitchHandler);
}

void InGame::Init() {
    UIBase::Init();
    if (numberCounter) numberCounter->Init();
    JigsawManager::SetPieceReceiver(GetWorld(), pieceReceiver);
}

void InGame::OnEnter() {
    if (!isInit) Init();
    if (numberCounter) numberCounter->ShowInit(ApplicationModel::Get().CurrentScore);
    if (highestText) highestText->text = SpriteDigitText(ApplicationModel::Get().HighestScore);
    // Sets currentPigNum, which the fill picture on the next line reads.
    pigInit();
    if (fillDiceAnimation) fillDiceAnimation->Init(currentPigNum);
    if (pieceReceiver) pieceReceiver->SetCurrent(JigsawManager::GetGamePieceCount(GetWorld()));
    UIBase::OnEnter();
    OnBombStatusFresh();
}

// Counts the score gathered towards NextPigScore. If the capacity were 400, a score of 950 with
// the next pig at 1200 would give 950 - 1200 + 400 = 150. Reaching NextPigScore gives exactly the
// capacity, and passing it gives more, so callers clamp the result or compare with the capacity.
int InGame::pigValue() {
    const auto& v = ApplicationModel::Get();
    return v.CurrentScore - v.NextPigScore + kPigCapacity;
}

void InGame::setFill(float amount) {
    if (fillImage) fillImage->fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

// Full: the pig button replaces the empty pig and the full pig idles over it.
void InGame::pigFull() {
    // Stops a running fill, whose next step would pull the bar back from full.
    fillFrame = -1;
    isPigShowed = true;
    if (noFullPig) noFullPig->SetActive(false);
    if (pigBtnGo) pigBtnGo->SetActive(true);
    pigIdle();
    setFill(1);
}

void InGame::pigNotFull() {
    isPigShowed = false;
    if (pigBtnGo) pigBtnGo->SetActive(false);
    if (fullPigAnimator) fullPigAnimator->GetNode().SetActive(false);
    if (noFullPig) noFullPig->SetActive(true);
}

void InGame::pigInit() {
    fillFrame = -1;
    currentPigNum = static_cast<float>(std::clamp(pigValue(), 0, kPigCapacity));
    // The full pig also waits for the diamond tutorial to pass step 2. Until then the bar may
    // stand at full while the empty pig stays on show; OnScoreChange keeps the same rule.
    if (currentPigNum >= kPigCapacity && ApplicationModel::Get().TutorialDiamondStep > 2) {
        pigFull();
        if (tutorial) tutorial->CheckPig();
        return;
    }
    pigNotFull();
    setFill(currentPigNum / kPigCapacity);
}

void InGame::pigIdle() {
    if (!fullPigAnimator) return;
    engine::Node& pig = fullPigAnimator->GetNode();
    pig.SetActive(true);
    fullPigAnimator->Play("Pigclick");
    // Places the parent, the node that pigShow flies, so the pig stands on the button without the
    // flight.
    if (pig.Parent() && pigBtnGo) pig.Parent()->SetPosition(pigBtnGo->Position());
}

void InGame::pigShow() {
    if (!fullPigAnimator || !pigBtnGo) return;
    engine::Node& pig = fullPigAnimator->GetNode();
    engine::Node* parent = pig.Parent();
    if (!parent) return;
    auto& tweens = GetWorld().Get<engine::Tweens>();
    tweens.Kill(*parent);
    // The flight starts from the parent's local origin, wherever an earlier one or pigIdle left
    // it.
    parent->SetLocalPosition({0, 0, 0});
    pig.SetActive(true);
    if (audioEventSO && pigShowCueSO) audioEventSO->RaiseEvent(*pigShowCueSO);
    tweens.Move(*parent, pigBtnGo->Position(), 0.6f)
        .SetEase(engine::Ease::InOutCirc)
        .SetDelay(0.4f)
        .OnComplete([this] {
            // The flight takes a second with its delay (0.4 + 0.6), and a score change may call
            // pigNotFull meanwhile. That clears isPigShowed, and the button then stays off.
            if (!isPigShowed || !pigBtnGo) return;
            pigBtnGo->SetActive(true);
            if (tutorial) tutorial->CheckPig();
        });
}

void InGame::OnScoreChange(int num) {
    if (numberCounter) numberCounter->ChangeNum(num);
    int aim = pigValue();
    if (aim < kPigCapacity || ApplicationModel::Get().TutorialDiamondStep < 3) {
        pigNotFull();
    } else if (isPigShowed) {
        // The pig is already full and shown, so further points only roll the counter; neither the
        // flight nor the fill starts again.
        return;
    } else {
        isPigShowed = true;
        if (noFullPig) noFullPig->SetActive(false);
        pigShow();
    }
    // The aim is not clamped: at 420 of a capacity of 400, currentPigNum ends at 420 while setFill
    // holds the bar at 1.
    startFill(static_cast<float>(aim));
}

void InGame::OnPigSwitch(int intSwitch) {
    if (intSwitch == 0) {
        if (pigBtnGo) pigBtnGo->SetActive(false);
        if (fullPigAnimator) fullPigAnimator->GetNode().SetActive(false);
        return;
    }
    // d >= 0 is the same test as pigValue() reaching the capacity, here without the tutorial
    // condition. With a capacity of 400, a d of -250 aims the fill at 150.
    int d = ApplicationModel::Get().CurrentScore - ApplicationModel::Get().NextPigScore;
    fillFrame = -1;
    if (d >= 0) {
        pigFull();
        return;
    }
    pigNotFull();
    setFill(currentPigNum / kPigCapacity);
    // The roll starts from the old currentPigNum, so when the aim is lower fillAdd is negative and
    // the bar runs down.
    startFill(static_cast<float>(d + kPigCapacity));
}

void InGame::startFill(float aim) {
    fillAim = aim;
    fillAdd = (aim - currentPigNum) / kFillFrames;
    fillFrame = 0;
    fillStep();
}

// Takes one of the kFillFrames steps. From 0 to 120 fillAdd is 10: eleven steps reach 110 and the
// twelfth sets 120 itself, so rounding in the sums cannot leave the bar short. The fill picture
// changes only at that last step.
void InGame::fillStep() {
    fillStepFrame = GetWorld().GetTime().frameCount;
    if (fillFrame < kFillFrames - 1) {
        currentPigNum += fillAdd;
        setFill(currentPigNum / kPigCapacity);
        ++fillFrame;
        return;
    }
    fillFrame = -1;
    currentPigNum = fillAim;
    setFill(fillAim / kPigCapacity);
    if (fillDiceAnimation) fillDiceAnimation->Show(currentPigNum);
}

void InGame::Update(float) {
    // startFill takes the first step itself; without the frame test an Update later in that frame
    // would take a second one.
    if (fillFrame >= 0 && fillStepFrame != GetWorld().GetTime().frameCount) fillStep();
}

void InGame::OnPigBtnClick() {
    if (ApplicationModel::IsPigCanShow())
        if (auto* manager = UIManager::Instance(GetWorld())) manager->ShowPopUp(UIType::ExtraDice);
    // Goes off whether or not the popup opened. When the extra-dice offer closes, its switch value
    // of 1 brings the button back if the pig is still full.
    if (pigBtnGo) pigBtnGo->SetActive(false);
}

void InGame::pigBtnShow() {
    if (pigBtnGo) pigBtnGo->SetActive(ApplicationModel::IsPigCanShow());
}

void InGame::Pighengheng() {
    if (audioEventSO && pigHengHengCueSO) audioEventSO->RaiseEvent(*pigHengHengCueSO);
}

void InGame::OnSingleBombClick() {
    if (bombBtn) bombBtn->OnButtonClick();
}

void InGame::OnBombStatusFresh() {
    GameManager* game = GameManager::Instance(GetWorld());
    if (!bombBtn || !game) return;
    // Acts only when the wanted state differs from the shown one, so repeated holder changes do
    // not call Show or Hide again.
    bool can = game->CanShowSingleBomb();
    if (can && !bombBtn->IsShown())
        bombBtn->Show();
    else if (!can && bombBtn->IsShown())
        bombBtn->Hide();
}

void InGame::OnSettingBtnClick() {
    GameManager* game = GameManager::Instance(GetWorld());
    if (!game || game->IsGameFinish()) return;
    int diamondStep = ApplicationModel::Get().TutorialDiamondStep;
    // The home button does nothing during steps 1 and 2 of the diamond tutorial.
    if (diamondStep == 1 || diamondStep == 2) return;
    engine::World& world = GetWorld();
    JigsawManager::ChangeAnim(
        world,
        [&world] {
            // A game that ended while the screen faded is not paused: its popup comes next.
            GameManager* g = GameManager::Instance(world);
            if (g && !g->IsGameFinish() && g->GameState() == DiceGameState::Ingame) g->GamePause();
        },
        nullptr);
    if (auto* manager = UIManager::Instance(world)) manager->ADBreakShow("return_gallery", nullptr);
}

}  // namespace ZEPT
