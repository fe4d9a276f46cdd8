#pragma once
#include <memory>
#include <vector>

#include "dice/supply/HolderGroup.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class AudioCueEventChannelSO;
class AudioCueSO;
class Dice;
class TutorialPage;

// Scene component reading the pointer for the group below the board: press on the holder, drag
// the group over the board and release to land it (or it travels back); a tap turns a pair. Its
// parent node carries the BoxCollider2D on layer 9 that the player presses.
class DiceHolder : public engine::Component {
  public:
    TutorialPage* tutorial = nullptr;
    AudioCueEventChannelSO* audioEventSO = nullptr;
    const AudioCueSO* rotateAudioCueSO = nullptr;
    const AudioCueSO* putDownAudioCueSO = nullptr;
    engine::Node* mainCamera = nullptr;  // the dice camera's node (world points)
    engine::Vec3 CenterPos{0, 0, 0}, LeftPos{-0.81f, 0, 0}, RightPos{0.81f, 0, 0};
    // Offset of the holder from the finger while dragging.
    static constexpr engine::Vec3 biasPos{-0.324f, 2.43f, 0};
    static constexpr float rotateTime = 0.16f;
    static constexpr float flyBackSpeed = 50;
    // Pointer speed (units per second) or distance from the press that starts a drag.
    static constexpr float dragStartSpeed = 12;
    static constexpr float dragStartDistance = 0.5f;
    static constexpr int holderLayerMask = 1 << 9;

    ~DiceHolder() override;

    void Init(HolderType type, std::vector<Dice*> dices);
    void Init(std::unique_ptr<HolderGroup> holderGroup);
    void ResetStatus();
    bool IsSingleBomgGroup() const;
    std::unique_ptr<HolderGroup> ReturenHolderGroup();
    bool CanHold() const { return canHold; }
    void TutorialRotate();
    HolderGroup* Group() const { return group.get(); }  // the held group, or null
    bool IsRotating() const { return isRotate; }        // a turn is running
    bool IsDragging() const { return isDrag; }
    bool IsMoving() const { return isMove; }

  protected:
    void Start() override;
    void Update(float dt) override;

  private:
    void OnPointerDown();
    void OnPointerUp();
    bool IsPointerOverUIButton() const;
    bool tutorialHandActive() const;
    engine::Vec3 pointerWorldPos() const;
    void moveBack();
    void rotateHolder();
    void turn();
    void play(const AudioCueSO* cue);
    void takeGroup();

    HolderType holderType = HolderType::Single;
    std::unique_ptr<HolderGroup> group;
    engine::Vec3 pointDownPos;
    engine::Vec3 orignPos;
    bool canHold = false;
    bool isDrag = false;
    bool isMove = false;
    bool isRotate = false;
};
