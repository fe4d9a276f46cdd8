#pragma once
#include <vector>

#include "dice/supply/DataGroup.h"

namespace engine {
class Random;
}

// The ordinary dice generator: picks this game's difficulty level from the player's class (best
// score below 800 or not) and its stored index, and rolls groups from that level's tables.
struct DataSet {
    std::vector<DataGroup> easyDataSets;
    std::vector<DataGroup> normalDataSets;

    float Rate() const { return randomRate; }
    int Step() const { return currentStep; }
    int Diff() const { return currentIndex; }
    bool IsEasy() const { return isEasy; }

    // At the start of every game: choose the level and restart its step tables.
    void ResetData();
    // Chooses the level again and refreshes its step table without restarting it.
    void FreshSetp();
    DiceNumGroup GetRandomNumGroup(engine::Random& random);
    std::vector<std::vector<float>> GetMixedDiceData(int diceDataType);

  private:
    void freshDifficulty();
    // The list chosen for this game.
    std::vector<DataGroup>& usedDataSets() { return isEasy ? easyDataSets : normalDataSets; }
    DataGroup* usedGroup();

    int currentIndex = 0;
    float randomRate = 0;
    int currentStep = -1;
    bool isEasy = true;
};
