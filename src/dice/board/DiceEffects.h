#pragma once
#include <functional>

#include "core/ComponentPoolSO.h"
#include "core/NodeFactorySO.h"
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

// The diamond explosion effect. Its clip calls SpreadStart when the blast spreads and EffectEnd
// when it is over (clip events of the same names).
class DiceBoomAction : public engine::Component {
  public:
    std::function<void()> OnSpreadStartAction;
    std::function<void()> OnEffectEndAction;

    void SpreadStart();
    void EffectEnd();
    // Plays the effect from its start.
    void Play();

  protected:
    void Awake() override;

  private:
    engine::Animator* animator = nullptr;
};

// The chips of a destroyed die; its clip calls Stop at its end (clip event "EffectStop").
class DiceChipEffect : public engine::Component {
  public:
    std::function<void()> OnStopAction;
    void Play();
    void Stop();

  protected:
    void Awake() override;

  private:
    engine::Animator* animator = nullptr;
};

using DiceBoomPoolSO = ComponentPoolSO<DiceBoomAction>;
using DiceBoomFactorySO = NodeFactorySO<DiceBoomAction>;
using DiceChipEffectPoolSO = ComponentPoolSO<DiceChipEffect>;
using DiceChipEffectFactorySO = NodeFactorySO<DiceChipEffect>;
