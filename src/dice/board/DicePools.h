#pragma once
#include "core/ComponentPoolSO.h"
#include "core/NodeFactorySO.h"
#include "dice/board/Dice.h"

// The pool of ordinary dice (numbers 1 to 7) and the factories of dice, rockets and bomb dice.
class DicePoolSO : public ComponentPoolSO<Dice> {
  public:
    using ComponentPoolSO<Dice>::ComponentPoolSO;
};
using DiceFactorySO = NodeFactorySO<Dice>;
using RocketDiceFactorySO = NodeFactorySO<RocketDice>;
using SingleBombDiceFactorySO = NodeFactorySO<SingleBombDice>;
