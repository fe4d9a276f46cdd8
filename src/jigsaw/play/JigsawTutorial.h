#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/sequence/Sequence.h"

class CubeMaskGroup;

namespace engine {
class Camera;
class CutoutImage;
class Image;
class Node;
class RectTransform;
class Text;
}  // namespace engine

namespace ZEPT {

class JigsawClip;

// The guided first game on the first picture: six pieces on the board, one already placed. A
// dark mask leaves the placed pieces, the piece to move and its target visible, a hand shows the
// drag, and the player places the other five one after the other; then the tray shows and the
// picture goes on as a normal game.
class JigsawTutorial : public engine::Component {
  public:
    // A drop this many half extents from the target or nearer places the piece.
    static constexpr float clipToTargetRate = 1.25f;
    // The piece to move draws over the mask (the jigsaw canvas's order), as a held piece does.
    static constexpr int currentClipOrder = 2001;
    // How long the hand stays away after the finger lets go.
    static constexpr float handIdleTime = 0.5f;

    // Scene-configured: the dark mask over the canvas and its cut-outs, whose rectangles are the
    // mask's windows.
    engine::CutoutImage* dimming = nullptr;
    CubeMaskGroup* maskGroup = nullptr;
    // The hand: child 0 the press marker, child 1 the hand image. It draws on `handLayer`, a
    // canvas of its own above the piece being moved.
    engine::Node* handTrans = nullptr;
    engine::Node* handLayer = nullptr;
    // The canvas rectangle, whose size maps viewport points to canvas positions.
    engine::RectTransform* canvasTrans = nullptr;
    // The instruction and the count of pieces placed.
    engine::Text* hintText = nullptr;
    engine::Text* stepText = nullptr;
    // Added to every canvas position: the tutorial's layers are laid out this far below the
    // canvas centre.
    engine::Vec2 canvasBias{0, 120};

    void Init(engine::Camera* worldCamera);
    void StartTutorial(const std::vector<JigsawClip*>& clips, engine::Node* completeTrans);
    // The drop test for a tutorial piece let go.
    void CheckDrop(JigsawClip* clip);
    void HandIdleCheck(float deltaTime);
    void CloseHandIdle();
    // Hides the tutorial with its mask and hand (also when the picture closes mid-way).
    void Hide();

    bool IsShown() const;
    int TutorialStep() const { return tutorialStep; }
    JigsawClip* CurrentClip() const { return currentClip; }
    engine::Vec2 HandStartPos() const { return handStartPos; }
    engine::Vec2 HandAimPos() const { return handAimPos; }
    // Whether the hand shows; its canvas position then.
    bool HandShown() const;
    engine::Vec2 HandPosition() const;
    // The canvas position of a world point.
    engine::Vec2 worldToLocalPosition(engine::Vec3 world) const;

  protected:
    void Update(float dt) override;

  private:
    void setStep(int step);
    // The cut-outs' size (a piece with its tabs, in canvas units) and the board's rectangle,
    // outside which no window opens; followed every frame, as a window resize changes both.
    void fitMask();
    engine::Sequence handSequence();
    engine::RectTransform* handRect() const;
    engine::Image* handImage() const;
    engine::Node* pressMarker() const;
    void stopHandTweens();

    int tutorialStep = 0;
    std::vector<JigsawClip*> tutorialClips;
    JigsawClip* currentClip = nullptr;
    engine::Vec3 originPos;
    engine::Camera* worldCamera = nullptr;
    engine::Vec2 range;
    engine::Node* completeTrans = nullptr;
    engine::Vec2 handStartPos, handAimPos;
    float dispearTime = 0;
    bool isHold = false;
    engine::SequenceHandle handSequenceHandle;
};

}  // namespace ZEPT
