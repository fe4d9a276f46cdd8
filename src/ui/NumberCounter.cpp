/*
 * Score digits are driven from one integer. Init collects the rollers and must run before a value
 * is shown. ChangeNum only stores the aim and starts the count, and Update then steps it through
 * countOne. ncNumLst mirrors the digit each roller last received, so unchanged digits stay still.
 */
#include "ui/NumberCounter.h"

#include "engine/core/Node.h"

namespace ZEPT {

void NumberCounter::Init() {
    ncLst.clear();
    for (int i = 0; i < GetNode().ChildCount(); ++i)
        if (auto* nc = GetNode().GetChild(i)->GetComponent<NumberChanger>()) {
            nc->Init(upMove, duration);
            ncLst.push_back(nc);
        }
    ncNumLst.assign(ncLst.size(), 0);
}

void NumberCounter::ShowInit(int num) {
    changing = false;
    currentNum = aimNum = num;
    int rest = num;
    // Works from the highest digit down: with five rollers, 507 gives 0, 0, 5, 0, 7.
    for (size_t index = ncLst.size(); index-- > 0;) {
        int power = 1;
        for (size_t p = 0; p < index; ++p) power *= 10;
        int digit = rest / power % 10;
        rest -= digit * power;
        ncNumLst[index] = digit;
        ncLst[index]->SetNum(digit);
    }
}

void NumberCounter::ChangeNum(int aim) {
    if (aim >= kModulo) aim %= kModulo;
    if (aim == aimNum) return;
    aimNum = aim;
    // A running count picks up the new aim by itself in Update.
    if (changing || currentNum >= aimNum) return;
    changing = true;
    wait = duration;
    countOne();
}

void NumberCounter::countOne() {
    // From 199 to 200 three rollers move: 9 to 0, 9 to 0 and 1 to 2.
    ++currentNum;
    int rest = currentNum;
    for (size_t i = 0; i < ncLst.size(); ++i, rest /= 10) {
        int digit = rest % 10;
        if (digit == ncNumLst[i]) continue;
        ncNumLst[i] = digit;
        ncLst[i]->ChangeNum(digit);
    }
}

void NumberCounter::Update(float dt) {
    if (!changing) return;
    wait -= dt;
    // A small tolerance keeps the frame-step sum from missing a wait by a rounding error.
    while (changing && wait <= 1e-5f) {
        if (currentNum < aimNum) {
            countOne();
            // Adding keeps the overshoot, so a long frame counts several points.
            wait += duration;
        } else {
            changing = false;
        }
    }
}

void NumberCounter::OnDisable() {
    if (changing) ShowInit(aimNum);
}

}  // namespace ZEPT
