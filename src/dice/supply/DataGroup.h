#pragma once
#include <vector>

#include "dice/supply/DiceRateData.h"

// One difficulty level: the first tables, and the step tables (ascending beginStep) that take
// over once a merge has made a diamond.
struct DataGroup {
    DiceRateDataSO firstDiceRateDataSO;
    std::vector<StepDiceRateDataSO> stepDiceDataSOLst;
    int stepIndex = -1;  // the step table in use; -1 for the first tables

    // The configured fields; stepIndex is run-time only.
    static constexpr auto JsonFields() {
        return std::tuple{
            engine::json::Field("firstDiceRateDataSO", &DataGroup::firstDiceRateDataSO),
            engine::json::Field("stepDiceDataSOLst", &DataGroup::stepDiceDataSOLst)};
    }

    int Step() const { return stepIndex; }
    // The group for a draw `ranRate`, after refreshing the step table in use.
    DiceNumGroup GetNumGroup(float ranRate);
    // `reset` starts the scan from the first step table again.
    void FreshStep(bool reset);
    // The rows of the step table in use, else of the first table for N = diceDataType.
    std::vector<std::vector<float>> GetMixedDiceData(int diceDataType);

  private:
    void freshDifficulty();
};
