#include "dice/supply/DiceConfig.h"

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/Files.h"

namespace {

struct GroupNames {
    std::vector<std::string> easyDataSets;
    std::vector<std::string> normalDataSets;
    static constexpr auto JsonFields() {
        return std::tuple{engine::json::Field("easyDataSets", &GroupNames::easyDataSets),
                          engine::json::Field("normalDataSets", &GroupNames::normalDataSets)};
    }
};

// A file that is missing or not JSON is an error; within one, fields of the wrong kind keep
// their defaults (logged).
template <class T>
engine::Result<T> readFile(const std::filesystem::path& path) {
    auto text = engine::files::ReadAll(path.string());
    if (!text) return engine::Failure{"cannot read " + path.string()};
    auto parsed = engine::json::Parse(*text);
    if (!parsed) return engine::Failure{path.string() + ": " + parsed.Error()};
    return engine::json::ConfigFromJson<T>(*parsed, path.string());
}

// Step tables have the N = 7 layout: one that does not is replaced here, where the log line can
// name its file.
void checkSteps(DataGroup& group, const std::string& name) {
    for (auto& step : group.stepDiceDataSOLst)
        rate_table::Usable(
            step.data, StepDiceRateDataSO::kDiceNum,
            "Dice group " + name + ": step table from " + std::to_string(step.beginStep));
}

std::vector<DataGroup> loadGroups(const std::filesystem::path& folder,
                                  const std::vector<std::string>& names) {
    std::vector<DataGroup> groups;
    for (const auto& name : names) {
        auto group = readFile<DataGroup>(folder / (name + ".json"));
        if (!group) {
            engine::Log::Error("Dice group " + name + " left out: " + group.Error());
            continue;
        }
        checkSteps(*group, name);
        groups.push_back(std::move(group).Value());
    }
    return groups;
}

}  // namespace

DataSet LoadDataSet(const std::filesystem::path& diceFolder) {
    DataSet set;
    auto names = readFile<GroupNames>(diceFolder / "groups.json");
    if (!names) {
        engine::Log::Error("Dice groups not loaded: " + names.Error());
        return set;
    }
    set.easyDataSets = loadGroups(diceFolder, names->easyDataSets);
    set.normalDataSets = loadGroups(diceFolder, names->normalDataSets);
    return set;
}
