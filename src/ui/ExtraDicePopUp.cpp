/*
 * Lets the player pick one of three dice and puts the chosen one into the game. A click on a
 * choice goes through OnDiceBtnClick to setSelect, which redraws lift, glow and sparkles from
 * selectNum; the confirm button then inserts that die and hides the popup. OnEnter and HideAction
 * frame the visit by raising 0 and 1 on the pig switch channel, which InGame listens to.
 */
#include "ui/ExtraDicePopUp.h"

#include <string>

#include "dice/board/DiceTypes.h"
#include "dice/board/GameManager.h"
#include "dice/supply/ApplicationModel.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/tween/Tweens.h"

namespace ZEPT {
namespace {

constexpr float kLiftSeconds = 0.15f;
constexpr float kGlowSeconds = 0.12f;

}  // namespace

int ExtraDicePopUp::DiceNumOf(int num) {
    if (num == 0) return static_cast<int>(DiceType::Horizontal);
    if (num == 2) return static_cast<int>(DiceType::Vertical);
    return static_cast<int>(DiceType::Diamond);
}

void ExtraDicePopUp::Awake() {
    // The index is captured by value, so a button keeps reporting the place it had in the list
    // when Awake ran.
    for (size_t i = 0; i < extraDiceButtonLst.size(); ++i)
        if (engine::Button* button = extraDiceButtonLst[i])
            button->onClick.AddListener([this, i] { OnDiceBtnClick(static_cast<int>(i)); });
    if (yesBtn) yesBtn->onClick.AddListener([this] { OnYesBtnClick(); });
    if (backBtn) backBtn->onClick.AddListener([this] { OnBackBtnClick(); });
}

// An index outside the list, such as the initial selectNum of -1, gives null, so callers test the
// result rather than the range.
engine::Node* ExtraDicePopUp::DiePicture(int num) const {
    if (num < 0 || num >= static_cast<int>(extraDiceButtonLst.size())) return nullptr;
    engine::Node* face = extraDiceButtonLst[num]->GetNode().GetChild(0);
    return face ? face->GetChild(0) : nullptr;
}

engine::Image* ExtraDicePopUp::Glow(int num) const {
    if (num < 0 || num >= static_cast<int>(extraDiceButtonLst.size())) return nullptr;
    engine::Node* glow = extraDiceButtonLst[num]->GetNode().GetChild(1);
    return glow ? glow->GetComponent<engine::Image>() : nullptr;
}

SparkleEffect* ExtraDicePopUp::Sparkles(int num) const {
    engine::Image* glow = Glow(num);
    return glow ? glow->GetComponent<SparkleEffect>() : nullptr;
}

void ExtraDicePopUp::OnEnter() {
    if (!isInit) Init();
    if (ApplicationModel::Get().TutorialPighengheng == 0) ApplicationModel::PighenghengHit();
    if (pigSwitchChannelSO) pigSwitchChannelSO->RaiseEvent(0);
    // Confirming a choice leaves its button inactive, so the next opening has to switch it on
    // again.
    for (engine::Button* button : extraDiceButtonLst)
        if (!button->GetNode().ActiveSelf()) button->GetNode().SetActive(true);
    isYesBtnClick = false;
    // The diamond the first time; later openings keep the last choice.
    if (selectNum == -1) selectNum = 1;
    PopUpBase::OnEnter();
    setSelect(false);
}

// Both targets are absolute: a die at rest and one already halfway up end at the same height and
// scale.
void ExtraDicePopUp::lift(engine::Node& die) {
    auto& tweens = GetWorld().Get<engine::Tweens>();
    tweens.LocalMoveY(die, kLift, kLiftSeconds).SetEase(engine::Ease::OutSine);
    tweens.Scale(die, kLiftScale, kLiftSeconds).SetEase(engine::Ease::OutSine);
    if (auto* animator = die.GetComponent<engine::Animator>()) animator->SetTrigger("idle");
}

// With true, only the chosen die replays its lift, as when it is tapped again; with false, all
// choices are redrawn to match selectNum.
void ExtraDicePopUp::setSelect(bool doubleSelected) {
    auto& tweens = GetWorld().Get<engine::Tweens>();
    engine::Node* selected = DiePicture(selectNum);
    if (doubleSelected) {
        if (!selected) return;
        // The running tweens go first, or they would overwrite the rest pose set here. Only x and
        // y return to 0; z is kept.
        tweens.Kill(*selected);
        selected->SetLocalPosition({0, 0, selected->LocalPosition().z});
        selected->SetLocalScale({1, 1, 1});
        lift(*selected);
        return;
    }
    for (int i = 0; i < static_cast<int>(extraDiceButtonLst.size()); ++i) {
        engine::Node* die = DiePicture(i);
        engine::Image* glow = Glow(i);
        SparkleEffect* sparkles = Sparkles(i);
        // Killed for every choice: a glow still filling on the die just left would otherwise climb
        // again after its fillAmount is set to 0 below.
        if (glow) tweens.Kill(*glow);
        if (!die) continue;
        if (i != selectNum) {
            tweens.LocalMoveY(*die, 0, kLiftSeconds).SetEase(engine::Ease::OutSine);
            tweens.Scale(*die, 1.0f, kLiftSeconds).SetEase(engine::Ease::OutSine);
            if (auto* animator = die->GetComponent<engine::Animator>())
                animator->SetTrigger("ready");
            if (glow) glow->fillAmount = 0;
            if (sparkles) sparkles->Stop();
            continue;
        }
        tweens.Kill(*die);
        die->SetLocalPosition({0, 0, die->LocalPosition().z});
        lift(*die);
        if (glow) tweens.Fill(*glow, 1, kGlowSeconds);
        // Redrawing the same choice leaves sparkles that already play alone.
        if (sparkles && !sparkles->IsPlaying()) sparkles->Play();
    }
}

void ExtraDicePopUp::OnDiceBtnClick(int num) {
    if (num == selectNum) {
        setSelect(true);
    } else {
        selectNum = num;
        setSelect(false);
    }
    PlayCue(clickCueSO);
}

void ExtraDicePopUp::ShowAction() {
    setSelect(false);
    PopUpBase::ShowAction();
}

void ExtraDicePopUp::OnYesBtnClick() {
    if (isYesBtnClick) return;
    // Checked before isYesBtnClick is set, so a refused confirm does not lock the button.
    if (selectNum < 0 || selectNum >= static_cast<int>(extraDiceButtonLst.size())) {
        engine::Log::Warning("ExtraDicePopUp: no choice to take");
        return;
    }
    isYesBtnClick = true;
    const int number = DiceNumOf(selectNum);
    engine::Node& button = extraDiceButtonLst[selectNum]->GetNode();
    if (GameManager* game = GameManager::Instance(GetWorld()))
        game->InsertDice({number}, {game->BoardPointOf(button)});
    button.SetActive(false);
    // Has to come before the hide: HideAction raises 1, and InGame::OnPigSwitch then compares
    // CurrentScore with NextPigScore to decide whether the pig is still full.
    ApplicationModel::SetNextPigScore();
    PlayCue(clickCueSO);
    hideAnim();
    if (propUseLogSO)
        propUseLogSO->RaiseLog(GetWorld(), {DiceTypeName(static_cast<DiceType>(number))});
}

// Leaves the next pig score untouched, so a pig that was full is shown full again once HideAction
// raises 1.
void ExtraDicePopUp::OnBackBtnClick() {
    PlayCue(clickCueSO);
    hideAnim();
}

void ExtraDicePopUp::HideAction() {
    if (pigSwitchChannelSO) pigSwitchChannelSO->RaiseEvent(1);
    PopUpBase::HideAction();
}

}  // namespace ZEPT
