#pragma once
#include <cstdint>

#include "core/AudioCueEventChannelSO.h"
#include "core/EventChannelSO.h"
#include "dice/supply/ApplicationModel.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/FillDiceAnimation.h"
#include "ui/NumberCounter.h"
#include "ui/UIBase.h"

class BombButton;
class TutorialPage;

namespace ZEPT {

class JigsawPieceReceiver;

// The screen over the board while a dice game is played: the rolling score, the best score, the
// piggy bank that fills with score and offers an extra die when full, the pieces collected in
// this game, the bomb button and the home button.
class InGame : public UIBase {
  public:
    static constexpr int kPigCapacity = ApplicationModel::pigPerScore;
    static constexpr int kFillFrames = 12;

    NumberCounter* numberCounter = nullptr;
    engine::Text* highestText = nullptr;
    engine::Node* pigBtnGo = nullptr;
    engine::Node* noFullPig = nullptr;
    engine::Animator* fullPigAnimator = nullptr;
    engine::Image* fillImage = nullptr;
    FillDiceAnimation* fillDiceAnimation = nullptr;
    BombButton* bombBtn = nullptr;
    JigsawPieceReceiver* pieceReceiver = nullptr;
    engine::Button* homeButton = nullptr;
    engine::Button* pigButton = nullptr;
    engine::Button* bombButton = nullptr;
    IntEventChannelSO* numberCounterChannelSO = nullptr;
    VoidEventChannelSO* holderChangeChannelSO = nullptr;
    // The extra-dice popup's switch for the piggy bank (OnPigSwitch).
    IntEventChannelSO* pigSwitchChannelSO = nullptr;
    AudioCueEventChannelSO* audioEventSO = nullptr;
    const AudioCueSO* pigShowCueSO = nullptr;
    const AudioCueSO* pigHengHengCueSO = nullptr;
    TutorialPage* tutorial = nullptr;

    void Init() override;
    void OnEnter() override;

    void OnScoreChange(int num);
    // 0 hides the pig; otherwise the pig is shown as the stored scores say.
    void OnPigSwitch(int intSwitch);
    void OnPigBtnClick();
    void pigBtnShow();
    // The piggy bank's grunt, when the tutorial points at the full pig.
    void Pighengheng();
    void OnSingleBombClick();
    void OnBombStatusFresh();
    void OnSettingBtnClick();
    // As the home button: back to the main menu.
    void OnBackKey() override { OnSettingBtnClick(); }

    float CurrentPigNum() const { return currentPigNum; }
    bool IsPigShowed() const { return isPigShowed; }
    bool IsFilling() const { return fillFrame >= 0; }

  protected:
    void Awake() override;
    void OnDestroy() override;
    void Update(float dt) override;

  private:
    static int pigValue();
    void pigInit();
    void pigIdle();
    void pigShow();
    void pigFull();
    void pigNotFull();
    void setFill(float amount);
    void startFill(float aim);
    void fillStep();

    float currentPigNum = 0;
    bool isPigShowed = false;
    // The running fill: the frame it is at (-1 when none), its aim and its step per frame.
    int fillFrame = -1;
    int64_t fillStepFrame = -1;  // the world frame of the last step, one step a frame
    float fillAim = 0;
    float fillAdd = 0;
    int scoreHandler = 0;
    int holderHandler = 0;
    int pigSwitchHandler = 0;
};

}  // namespace ZEPT
