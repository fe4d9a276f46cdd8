#pragma once
#include <optional>
#include <string_view>
#include <tuple>
#include <vector>

#include "dice/supply/ApplicationModel.h"
#include "engine/data/Json.h"

// Rate tables: cumulative probabilities over the number groups with highest number N. Entries
// 0..N-1 are the singles [N]..[1]; then for r = 1..N-1 a row of N-r pairs [r, N], [r, N-1] ..
// [r, r+1]. N(N+1)/2 entries in all.
namespace rate_table {
// The number of outcomes for highest number n.
constexpr int Size(int n) {
    return n * (n + 1) / 2;
}
// The outcome of a draw: the first entry not below `rate`; a draw above every entry gives [n].
DiceNumGroup Lookup(const std::vector<float>& table, int n, float rate);
// `table` made fit for lookups with highest number n: an empty table, or one of another length
// (which would misplace outcomes; logged as `label`), is replaced by the uniform table in place,
// so it is replaced once.
const std::vector<float>& Usable(std::vector<float>& table, int n, std::string_view label);
// The table cut into the row of singles and one row per smaller number of a pair; `ownShare`
// gives each entry's own probability instead of the running total.
std::vector<std::vector<float>> Rows(const std::vector<float>& table, int n, bool ownShare);
}  // namespace rate_table

// The tables for N = 2..7 (data0 for N = 2 up to data5 for N = 7). A missing one, or one of the
// wrong length, is replaced by the uniform table on first use and kept.
struct DiceRateDataBase {
    std::vector<float> data0, data1, data2, data3, data4, data5;

    static constexpr auto JsonFields() {
        using engine::json::Field;
        using D = DiceRateDataBase;
        return std::tuple{Field("data0", &D::data0), Field("data1", &D::data1),
                          Field("data2", &D::data2), Field("data3", &D::data3),
                          Field("data4", &D::data4), Field("data5", &D::data5)};
    }

    // The table for N = index + 2; empty for an index outside 0..5.
    const std::vector<float>& GetDataArray(int index);
    // The same as a copy; none for an index outside 0..5.
    std::optional<std::vector<float>> GetData(int index);
    // The uniform table for N = diceNum: 1/count added up count times.
    static std::vector<float> initGenerate(int diceNum);

  private:
    std::vector<float>* field(int index);
};

// The tables used before any step table applies.
struct DiceRateDataSO {
    DiceRateDataBase database;

    static constexpr auto JsonFields() {
        return std::tuple{engine::json::Field("database", &DiceRateDataSO::database)};
    }

    // The group for a draw `rate`, from the table of N = maxDiceNum clamped to 2..7.
    DiceNumGroup GetDiceNum(int maxDiceNum, float rate);
    // Inspection: the table of N = diceDataType in rows; nothing unless 2 <= diceDataType <= 7.
    std::vector<std::vector<float>> GetMixedDiceData(int diceDataType);
    std::vector<std::vector<float>> GetDiceData(int diceDataType);
};

// One N = 7 table that applies from the beginStep-th placed group of a game on. An empty table
// or one of the wrong length is replaced by the uniform table at its first draw.
struct StepDiceRateDataSO {
    static constexpr int kDiceNum = 7;
    int beginStep = 0;
    std::vector<float> data;

    static constexpr auto JsonFields() {
        return std::tuple{engine::json::Field("beginStep", &StepDiceRateDataSO::beginStep),
                          engine::json::Field("data", &StepDiceRateDataSO::data)};
    }
    int BeginStep() const { return beginStep; }
    DiceNumGroup GetDiceNum(float rate);
    std::vector<std::vector<float>> GetMixedDiceData() const;
    std::vector<std::vector<float>> GetDiceData() const;
    std::vector<float> GetRateLst() const { return data; }
};
