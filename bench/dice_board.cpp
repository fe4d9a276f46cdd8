// Cost of the dice board: one drop whose three merges chain (1s, 2s, 3s), resolved at the fixed
// frame step in the real headless scene, as CPU time per simulated second; the room count the
// controller asks for after every drop; and the board's numbers as stored. Configuration and art
// come from the build tree next to this program's folder.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dice/board/CheckerBoardManager.h"
#include "dice/board/Dice.h"
#include "dice/board/GameManager.h"
#include "dice/supply/ApplicationModel.h"
#include "engine/app/HeadlessHost.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "game/GameApp.h"

namespace {

std::filesystem::path g_build;
constexpr float kFrame = 1.0f / 60;

engine::AppOptions BenchOptions() {
    engine::AppOptions o;
    o.headless = true;
    o.dataDir = (std::filesystem::temp_directory_path() / "pipsaw-bench-board").string();
    return o;
}

struct Scene {
    engine::HeadlessHost host{BenchOptions()};
    game::GameApp app{
        host.GetApp(), {g_build / "assets", g_build / "config"}, engine::KeyValueStore::kInMemory};
    GameManager* game = nullptr;
    CheckerBoardManager* board = nullptr;

    Scene() {
        app.Start();
        host.Advance(1.2f);
        game = GameManager::Instance(host.GetWorld());
        board = CheckerBoardManager::Instance(host.GetWorld());
        ApplicationModel::Get().TutorialStep_1_0_16 = 6;
        ApplicationModel::SetTutorialDiamondStep(3);
        game->GameStart();
        host.Advance(0.2f);
    }
};

void BM_ChainDrop(benchmark::State& state) {
    Scene scene;
    const float simulated = 2.0f;
    for (auto _ : state) {
        for (auto [x, y, n] :
             {std::tuple{0, 0, 1}, {1, 0, 1}, {2, 1, 2}, {2, 2, 2}, {3, 0, 3}, {4, 0, 3}})
            scene.board->GetCheckPointByIndex(x, y)->SetDice(n);
        CheckPoint* aim = scene.board->GetCheckPointByIndex(2, 0);
        Dice* dice = scene.game->GetDice(1, aim->Pos() + engine::Vec3{0, -6, 0}, 0);
        dice->SetAimPoint(aim);
        scene.board->NoneToSelectDiceGroup({dice});
        scene.board->SelectToDiceDiceGroup({dice});
        for (float t = 0; t < simulated; t += kFrame) scene.host.Advance(kFrame);
        if (scene.board->GetCheckPointByIndex(2, 0)->DiceNum() != 4)
            state.SkipWithError("the chain did not end in a 4");
        scene.board->GetCheckPointByIndex(2, 0)->Reset();
    }
    state.counters["cpu_s_per_sim_s"] = benchmark::Counter(
        simulated * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ChainDrop)->Unit(benchmark::kMillisecond);

void BM_GetCanPointNum(benchmark::State& state) {
    Scene scene;
    // Half the board full in a checker pattern: every free cell is isolated, the full scan runs.
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 5; ++y)
            if ((x + y) % 2 == 0) scene.board->GetCheckPointByIndex(x, y)->SetDice(1 + (x % 3));
    for (auto _ : state) benchmark::DoNotOptimize(scene.board->GetCanPointNum());
}
BENCHMARK(BM_GetCanPointNum);

// The board's numbers as the game stores them, on the same half-full board.
void BM_GetDiceNumArray(benchmark::State& state) {
    Scene scene;
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 5; ++y)
            if ((x + y) % 2 == 0) scene.board->GetCheckPointByIndex(x, y)->SetDice(1 + (x % 3));
    for (auto _ : state) benchmark::DoNotOptimize(scene.board->GetDiceNumArray());
}
BENCHMARK(BM_GetDiceNumArray);

}  // namespace

int main(int argc, char** argv) {
    auto self = std::filesystem::weakly_canonical(std::filesystem::absolute(argv[0]));
    g_build = self.parent_path().parent_path();
    engine::Log::SetOutputEnabled(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
