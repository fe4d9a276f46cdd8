// Cost of dealing a group: the ordinary draw from the difficulty tables (first tables, and step
// tables once a diamond is merged) and the rescue draw on a crowded board. Configuration comes
// from the build tree's config folder next to this program's folder.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "dice/supply/ApplicationModel.h"
#include "dice/supply/DiceConfig.h"
#include "dice/supply/RescueDice.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/store/KeyValueStore.h"

namespace {

std::filesystem::path g_config;

void BM_GetRandomNumGroup(benchmark::State& state) {
    engine::KeyValueStore store;
    ApplicationModel::Bind(store);
    ApplicationModel::Get().CurrentMaxDicNum = static_cast<int>(state.range(0));
    ApplicationModel::Get().GameStep = 50;
    DataSet set = LoadDataSet(g_config / "dice");
    set.ResetData();
    engine::Random random(11);
    for (auto _ : state) benchmark::DoNotOptimize(set.GetRandomNumGroup(random));
    ApplicationModel::Unbind();
}
BENCHMARK(BM_GetRandomNumGroup)->Arg(5)->Arg(7);

// A nearly full board, five free cells, pairs of equal dice beside several of them.
RescueBoard CrowdedBoard() {
    const char* rows[5] = {"12.21", "21312", "3.1.3", "33121", "21.44"};
    RescueBoard board;
    board.cells.resize(25);
    for (int x = 0; x < 5; ++x) {
        for (int y = 0; y < 5; ++y) {
            auto& cell = board.cells[x * 5 + y];
            char c = rows[4 - y][x];
            cell = {x,
                    y,
                    c == '.' ? RescueBoard::kNone : RescueBoard::kDice,
                    c == '.' ? 0 : c - '0',
                    {}};
            if (y < 4) cell.RangeLst.push_back(x * 5 + y + 1);
            if (y > 0) cell.RangeLst.push_back(x * 5 + y - 1);
            if (x > 0) cell.RangeLst.push_back((x - 1) * 5 + y);
            if (x < 4) cell.RangeLst.push_back((x + 1) * 5 + y);
            if (c == '.') board.NoDiceCheckPointLst.push_back(x * 5 + y);
        }
    }
    return board;
}

void BM_RescueDraw(benchmark::State& state) {
    engine::KeyValueStore store;
    ApplicationModel::Bind(store);
    RescueSettingSO setting = LoadRescueSetting(g_config / "rescue.json");
    setting._easyRescuePeriod = 1;  // every roll is due, so each call makes a full attempt
    setting.StartInit();
    RescueBoard board = CrowdedBoard();
    engine::Random random(5);
    for (auto _ : state)
        benchmark::DoNotOptimize(RescueDice::GetRescueDice(setting, board, random));
    ApplicationModel::Unbind();
}
BENCHMARK(BM_RescueDraw);

}  // namespace

int main(int argc, char** argv) {
    auto self = std::filesystem::weakly_canonical(std::filesystem::absolute(argv[0]));
    g_config = self.parent_path().parent_path() / "config";
    engine::Log::SetOutputEnabled(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
