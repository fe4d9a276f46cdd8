/*
 * Chooses a difficulty group from the easy or normal list and draws dice number groups from it.
 * ResetData or FreshSetp settles isEasy and currentIndex through freshDifficulty; draws and row
 * queries then reach the chosen group through usedGroup, which gives null when the index does not
 * fit the list.
 */
#include "dice/supply/DataSet.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

void DataSet::ResetData() {
    freshDifficulty();
    if (DataGroup* group = usedGroup()) group->FreshStep(true);
}

void DataSet::FreshSetp() {
    freshDifficulty();
    if (DataGroup* group = usedGroup()) group->FreshStep(false);
}

DiceNumGroup DataSet::GetRandomNumGroup(engine::Random& random) {
    randomRate = random.Value();
    DataGroup* group = usedGroup();
    if (!group) {
        // No configured level: every outcome alike, as with a missing table.
        currentStep = -1;
        return DiceRateDataSO{}.GetDiceNum(ApplicationModel::Get().CurrentMaxDicNum, randomRate);
    }
    DiceNumGroup result = group->GetNumGroup(randomRate);
    // Read after the draw, because GetNumGroup may move the group to another step table first.
    currentStep = group->Step();
    return result;
}

std::vector<std::vector<float>> DataSet::GetMixedDiceData(int diceDataType) {
    DataGroup* group = usedGroup();
    return group ? group->GetMixedDiceData(diceDataType) : std::vector<std::vector<float>>{};
}

void DataSet::freshDifficulty() {
    auto& model = ApplicationModel::Get();
    // Must be settled before usedDataSets is called below, since it selects the list being
    // counted.
    isEasy = model.HighestScore < 800;
    int& stored = isEasy ? model.EasyDifficultyIndex : model.DifficultyIndex;
    int count = static_cast<int>(usedDataSets().size());
    if (count == 0) {
        engine::Log::Error(std::string("DataSet has no ") + (isEasy ? "easy" : "normal") +
                           " difficulty groups");
        currentIndex = 0;
        return;
    }
    // Wraps the stored index into the list: with three groups, -1 becomes 2 and 7 becomes 1.
    int index = stored;
    if (index < 0)
        index += count;
    else if (index >= count)
        index %= count;
    // Written back in memory only: the next NextDifficulty stores it.
    stored = index;
    currentIndex = index;
}

DataGroup* DataSet::usedGroup() {
    auto& groups = usedDataSets();
    if (currentIndex < 0 || currentIndex >= static_cast<int>(groups.size())) return nullptr;
    return &groups[currentIndex];
}
