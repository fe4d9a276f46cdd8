#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "engine/sequence/Sequence.h"

class CheckPoint;
class CubeMaskGroup;
namespace engine {
class Camera;
class Image;
class RectTransform;
class Text;
}  // namespace engine
namespace ZEPT {
class InGame;
}

// The overlay that teaches the dice game: the dimming with the cells to use cut out of it, the
// hand that shows the drag or the tap, the ring at the holder, the hint card and the pulsing tap
// hint. It runs the six steps of the first game, the diamond hint and the piggy-bank hint.
// Positions on the overlay are canvas units from its centre, y up.
class TutorialPage : public engine::Component {
  public:
    engine::Node* showBoardTrans = nullptr;        // the holder area (world)
    engine::RectTransform* canvasTrans = nullptr;  // the overlay, spanning the screen
    engine::Camera* mainCamera = nullptr;          // shows the board and the holder
    engine::Node* bgGo = nullptr;                  // the dimming
    CubeMaskGroup* cubeMaskGroup = nullptr;        // the bright cells
    engine::Node* circleImage = nullptr;           // the piggy-bank hint's circle
    engine::Node* pigBtn = nullptr;                // and its copy of the piggy-bank button
    engine::Node* handTrans = nullptr;             // child 0 its picture, child 1 its press effect
    engine::Node* diceHolderCircleEff = nullptr;   // the ring at the holder
    ZEPT::InGame* ingame = nullptr;
    engine::Node* realPigBtn = nullptr;
    engine::Image* stepTutorialImage = nullptr;  // the hint card's picture
    std::vector<engine::SpritePtr> stepSprites;
    engine::Text* stepTutorialText = nullptr;  // the card's words, one per picture
    std::vector<std::string> stepTexts;
    engine::Node* tapImage = nullptr;

    // The piggy-bank hint is up; the holder takes no press meanwhile.
    bool TutorialPigShowed = false;

    void ShowStep(int step);
    void ShowDiamondStep(int step);
    // Chooses the three cells of the diamond hint from the cells holding a diamond.
    void SetDiamondPointGroup(const std::vector<CheckPoint*>& checkPoints);
    std::optional<std::vector<CheckPoint*>> GetDiamondPointGroup() const;
    // The piggy bank is full: the first time after the diamond hint, point at it.
    void CheckPig();
    void ShowPigCircle(engine::Vec3 position);
    void OnPigCircleClick();
    // The idle hand: restarted 0.5 s after it was closed, unless `dispearTime` is -1.
    void HandIdleCheck(float deltaTime);
    void CloseHandIdle();
    void Hide();

    // Where a world point shows on the overlay.
    engine::Vec2 OverlayPosition(engine::Vec3 world) const;
    int ShowStepValue() const { return showStep; }
    // The hand is on screen (faded in or not); its overlay position.
    bool HandShown() const;
    engine::Vec2 HandPosition() const;
    bool HandRunning() const { return handIdleCoro.IsRunning(); }
    engine::Vec2 AimPosition() const { return aimPos; }
    // The dimming shows.
    bool Shown() const;

  protected:
    void OnDisable() override;

  private:
    void highlight(const std::vector<CheckPoint*>& cells);
    void hideHighlights();
    void restartHand();
    void stopHand();
    void showTapHint();
    void showHint(int picture);
    void hideHint();
    void setHand(engine::Vec2 position);
    engine::Vec2 cellPosition(const CheckPoint& cell) const;
    engine::Sequence handSequence();
    engine::Sequence tapOnce();
    engine::Sequence dragOnce();

    engine::Vec2 startPos{325, -725};
    engine::Vec2 showBoardPos{0, 0};
    engine::Vec2 aimPos{0, 0};
    int showStep = 0;
    engine::SequenceHandle handIdleCoro;
    float dispearTime = -1;
    std::optional<std::vector<CheckPoint*>> diamondCheckPointGroup;
};
