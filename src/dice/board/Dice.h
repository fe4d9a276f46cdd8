#pragma once
#include <functional>

#include "dice/board/DiceMaterialSO.h"
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sequence/Sequence.h"

class CheckPoint;
class JigsawPieceAble;
namespace ZEPT {
class JigsawPiece;
}

// A die: a pooled scene object showing one number. Children: 0 the face, 1 a second face layer
// the clips use, 2 the die's own shadow. Every clip end calls back whoever started the clip.
class Dice : public engine::Component {
  public:
    DiceMaterialSO* diceMaterial = nullptr;
    engine::SpriteRenderer* diceRenderer = nullptr;
    engine::SpriteRenderer* dropRenderer = nullptr;
    engine::SpriteRenderer* shadowRenderer = nullptr;
    CheckPoint* aimPoint = nullptr;
    engine::Animator* animator = nullptr;

    static inline const int s_flyInHash = engine::Animator::StringToHash("fly_in");
    static inline const int s_mergeInHash = engine::Animator::StringToHash("merge_in");
    static inline const int s_flyOutHash = engine::Animator::StringToHash("fly_out");
    static inline const int s_shakeHash = engine::Animator::StringToHash("shake");
    static constexpr const char* flyInClipName = "FlyIn";
    static constexpr const char* mergeInClipName = "MergeIn";
    static constexpr const char* flyOutClipName = "FlyOut";

    std::function<void()> OnFlyInEndCallBack;
    std::function<void()> OnMergeInEndCallBack;
    std::function<void()> OnFlyOutEndCallBack;

    static constexpr engine::Vec2 diceFlyInPos{1.5f, -5};
    static constexpr engine::Vec2 shadowFlyInPos{1.5f, -8};
    static constexpr engine::Vec2 shadowIdlePos{0, -0.12f};
    static constexpr engine::Vec2 shadowPickUpPos{0, -0.3f};
    static constexpr engine::Vec2 shadowFlyOutMaxPos{-0.07f, -0.3f};
    static constexpr engine::Vec3 shadowFlyOutLastPos{0, -0.15f, 0};
    static constexpr engine::Vec2 shadowFlyOutScale{1.05f, 1.05f};

    ::JigsawPieceAble* jigsawPieceAble = nullptr;  // the piece-marker holder, if any

    virtual int SortingOrder() const { return sortingOrder; }
    virtual void SetSortingOrder(int value);
    int GetDiceType() const { return diceType; }
    virtual void SetDiceType(int value);
    virtual void SetIdleStatus();
    virtual void SetPickUpStatus();
    virtual void FlyInEnd();
    virtual void MergeInEnd();
    virtual void FlyOutEnd();

    void SetAimPoint(CheckPoint* point) { aimPoint = point; }
    CheckPoint* GetAimPoint() const { return aimPoint; }
    // Forgets the aim cell and the three end callbacks.
    void ReleaseAimPoint();
    // Back to a clean look before the die is pooled.
    void Recycle();

    bool CanPiece() const;
    bool HasPiece() const;
    void SetPiece();
    ZEPT::JigsawPiece* ReleasePiece();

    void SetFlyInStatus(int order);
    void FlyIn();
    void MergeIn();
    void Shake();
    void SetFlyOutStatus();
    // The flight arc: the die swells and its shadow drops in the first 40 % of the flight, then
    // both settle.
    void FlyOutAction(float flyTime);
    void FlyOut();

    float GetFlyInDuration() const { return ClipDuration(flyInClipName); }
    float GetMergeInDuration() const { return ClipDuration(mergeInClipName); }
    float GetFlyOutDuration() const { return ClipDuration(flyOutClipName); }

  protected:
    void Awake() override;
    // Clip end events call the matching *End operation.
    void ListenToClips();
    // Takes the number's material; false when the die already shows that number's material.
    bool TakeMaterial(int value);
    void SetAnimatorOn(bool on);
    void ShowRestingFace();
    float ClipDuration(const char* name) const;

    int diceType = 0;
    int sortingOrder = 0;
};

// The row (8) and column (9) clearing die. Children: 0 rocket01, 1 rocket02, 2 rockFire,
// 3 its shadow.
class RocketDice : public Dice {
  public:
    static inline const int s_idleHash = engine::Animator::StringToHash("idle");
    static inline const int s_readyHash = engine::Animator::StringToHash("ready");
    static inline const int s_fireHash = engine::Animator::StringToHash("fire");

    engine::SpriteRenderer* rocket01 = nullptr;
    engine::SpriteRenderer* rocket02 = nullptr;
    engine::SpriteRenderer* rockFire = nullptr;

    void SetSortingOrder(int value) override;
    void SetDiceType(int value) override;
    void SetIdleStatus() override;
    void SetPickUpStatus() override;
    // Launch: the rocket draws over everything, `startAction` 0.1 s later, `endAction` 4.9 s
    // after that.
    void Fire(std::function<void()> startAction, std::function<void()> endAction);
    bool IdleLoopRunning() const { return idleLoop.IsRunning(); }

  protected:
    void Awake() override;

  private:
    // Runs on the dice sequence host rather than on the rocket, so that hiding the rocket during
    // a wait still lets that wait end with its "ready" trigger before the loop stops.
    static engine::Sequence IdleLoop(engine::Weak<RocketDice> rocket);
    engine::Sequence FireSequence(std::function<void()> startAction,
                                  std::function<void()> endAction);
    engine::SequenceHandle idleLoop;
    bool idleStarted = false;
};

// The bomb die (10). Children: 0 the die picture (with its shadow as its second child), 1 the
// explosion effect object.
class SingleBombDice : public Dice {
  public:
    static constexpr const char* bombAnimName = "Bomb";
    static constexpr const char* idleName = "SingleBombIdle";
    engine::Node* bombEffGo = nullptr;

    void SetSortingOrder(int value) override;
    void SetDiceType(int value) override;
    void SetIdleStatus() override;
    void SetPickUpStatus() override;
    // The explosion: `startAction` after 0.35 s, `endAction` 2 s later.
    void Boom(std::function<void()> startAction, std::function<void()> endAction);

  protected:
    void Awake() override;

  private:
    engine::Sequence BoomSequence(std::function<void()> startAction,
                                  std::function<void()> endAction);
};
