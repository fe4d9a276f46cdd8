#include "dice/supply/DataGroup.h"

#include <string>

#include "engine/core/Log.h"

DiceNumGroup DataGroup::GetNumGroup(float ranRate) {
    freshDifficulty();
    if (stepIndex != -1 && !stepDiceDataSOLst.empty())
        return stepDiceDataSOLst[stepIndex].GetDiceNum(ranRate);
    return firstDiceRateDataSO.GetDiceNum(ApplicationModel::Get().CurrentMaxDicNum, ranRate);
}

void DataGroup::FreshStep(bool reset) {
    if (reset) stepIndex = -1;
    freshDifficulty();
}

std::vector<std::vector<float>> DataGroup::GetMixedDiceData(int diceDataType) {
    if (stepIndex != -1 && !stepDiceDataSOLst.empty())
        return stepDiceDataSOLst[stepIndex].GetMixedDiceData();
    return firstDiceRateDataSO.GetMixedDiceData(diceDataType);
}

// The last of the consecutive step tables, from the current one on, that has begun; it never
// moves back within a game, except to -1 when the current one has not begun yet.
void DataGroup::freshDifficulty() {
    const auto& model = ApplicationModel::Get();
    if (model.CurrentMaxDicNum <= 6 || stepDiceDataSOLst.empty()) {
        stepIndex = -1;
        return;
    }
    if (stepIndex < 0) {
        engine::Log::Debug("difficulty set begin 0");
        stepIndex = 0;
    }
    int result = -1;
    for (int i = stepIndex; i < static_cast<int>(stepDiceDataSOLst.size()); ++i) {
        int begin = stepDiceDataSOLst[i].BeginStep();
        engine::Log::Debug("difficulty " + std::to_string(i) +
                           " BeginStep: " + std::to_string(begin));
        if (begin > model.GameStep) break;
        result = i;
    }
    stepIndex = result;
    engine::Log::Debug("fresh stepIndex to " + std::to_string(result));
}
