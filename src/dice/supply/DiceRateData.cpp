/*
 * Turns a random draw into a group of one or two dice numbers by searching a table of running
 * totals. The draw methods first pass their table through Usable, which swaps in the uniform table
 * when the length is wrong, and then call Lookup. Rows cuts the same flat layout into rows for
 * inspection.
 */
#include "dice/supply/DiceRateData.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace rate_table {

DiceNumGroup Lookup(const std::vector<float>& table, int n, float rate) {
    auto found = std::find_if(table.begin(), table.end(), [rate](float v) { return v >= rate; });
    // Running totals can end slightly below 1 through float rounding, so a draw past the last
    // entry falls back to index 0, the single [n].
    int i = found == table.end() ? 0 : static_cast<int>(found - table.begin());
    if (i < n) return {n - i};
    i -= n;
    int r = 1;
    // Skips whole pair rows until the index falls inside one. For n = 3, entry 4 leaves 1 after
    // the singles, which fits the first row of two and gives [1, 2]; entry 5 leaves 2, skips that
    // row and gives [2, 3].
    while (r < n && i >= n - r) {
        i -= n - r;
        ++r;
    }
    if (r >= n) return {n};  // past the last row: only a table of the wrong length gets here
    return {r, n - i};
}

const std::vector<float>& Usable(std::vector<float>& table, int n, std::string_view label) {
    // The length alone is checked; the values are taken as they are, and Lookup relies on them
    // rising.
    if (static_cast<int>(table.size()) == Size(n)) return table;
    if (!table.empty())
        engine::Log::Error(std::string(label) + " for " + std::to_string(n) + " has " +
                           std::to_string(table.size()) + " entries, using the uniform one");
    table = DiceRateDataBase::initGenerate(n);
    return table;
}

std::vector<std::vector<float>> Rows(const std::vector<float>& table, int n, bool ownShare) {
    std::vector<std::vector<float>> rows;
    size_t at = 0;
    for (int length = n; length >= 1; --length) {
        std::vector<float> row;
        // The position runs on across rows, so a row's first share is measured from the last entry
        // of the row before: totals 0.2 and 0.5 give a share of 0.3. A short table yields short or
        // empty rows instead of a read past its end.
        for (int k = 0; k < length && at < table.size(); ++k, ++at)
            row.push_back(ownShare ? table[at] - (at == 0 ? 0.0f : table[at - 1]) : table[at]);
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace rate_table

std::vector<float>* DiceRateDataBase::field(int index) {
    std::vector<float>* fields[] = {&data0, &data1, &data2, &data3, &data4, &data5};
    return index >= 0 && index < 6 ? fields[index] : nullptr;
}

const std::vector<float>& DiceRateDataBase::GetDataArray(int index) {
    // Static because a reference to it is returned and must outlive the call.
    static const std::vector<float> none;
    std::vector<float>* table = field(index);
    if (!table) return none;
    return rate_table::Usable(*table, index + 2, "Rate table");
}

std::optional<std::vector<float>> DiceRateDataBase::GetData(int index) {
    if (!field(index)) return std::nullopt;
    return GetDataArray(index);
}

std::vector<float> DiceRateDataBase::initGenerate(int diceNum) {
    int count = rate_table::Size(diceNum);
    std::vector<float> table;
    float total = 0;
    for (int i = 0; i < count; ++i) {
        // For diceNum = 2 there are three outcomes, giving about 0.33, 0.67 and 1.
        total += 1.0f / static_cast<float>(count);
        table.push_back(total);
    }
    return table;
}

DiceNumGroup DiceRateDataSO::GetDiceNum(int maxDiceNum, float rate) {
    int n = std::clamp(maxDiceNum, 2, 7);
    return rate_table::Lookup(database.GetDataArray(n - 2), n, rate);
}

std::vector<std::vector<float>> DiceRateDataSO::GetMixedDiceData(int diceDataType) {
    if (diceDataType < 2 || diceDataType > 7) return {};
    return rate_table::Rows(database.GetDataArray(diceDataType - 2), diceDataType, false);
}

std::vector<std::vector<float>> DiceRateDataSO::GetDiceData(int diceDataType) {
    if (diceDataType < 2 || diceDataType > 7) return {};
    return rate_table::Rows(database.GetDataArray(diceDataType - 2), diceDataType, true);
}

DiceNumGroup StepDiceRateDataSO::GetDiceNum(float rate) {
    return rate_table::Lookup(rate_table::Usable(data, kDiceNum, "Step rate table"), kDiceNum,
                              rate);
}

std::vector<std::vector<float>> StepDiceRateDataSO::GetMixedDiceData() const {
    // A const method cannot swap in the uniform table as GetDiceNum does, so an empty table gives
    // no rows here.
    if (data.empty()) {
        engine::Log::Warning("receive no data...");
        return {};
    }
    return rate_table::Rows(data, kDiceNum, false);
}

std::vector<std::vector<float>> StepDiceRateDataSO::GetDiceData() const {
    if (data.empty()) {
        engine::Log::Warning("receive no data...");
        return {};
    }
    return rate_table::Rows(data, kDiceNum, true);
}
