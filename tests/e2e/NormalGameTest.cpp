// A whole ordinary game played through the player's input, in this process so every log line is
// seen with its level: nothing in it may warn or fail, so a configuration name that drifts (a
// sound cue, an animation, a screen) is caught the day it does. The game takes the piggy bank's
// extra die, uses the free bomb, is revived once (every advertisement here is watched to the end
// at once) and ends on its second full board.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Runner.h"
#include "Scenario.h"
#include "WatchedRewards.h"
#include "engine/core/Log.h"
#include "support/Programs.h"
#include "support/TestPaths.h"

namespace {

TEST(NormalGame,
     StartAnExtraDieDropsMergesABombARevivedFullBoardGameOverAndTheNextGameLogNoWarningOrError) {
    std::string error;
    int errorStep = -1;
    auto scenario =
        sim::ParseScenario(testing_support::ReadFile(testing_support::SourceDir() /
                                                     "tests/e2e/scenarios/offers_game.json"),
                           error, errorStep);
    ASSERT_TRUE(scenario) << error;

    // What a run says by design: offline, the catalogue refresh reports its failure; the extra
    // die taken over the group in hand gives that group's dice back (the group comes again
    // after it).
    const std::vector<std::string_view> expected = {"content.pipsaw.example",
                                                    "origin group not destory yet !!!!"};
    std::vector<std::string> complaints;
    int sink = engine::Log::AddSink([&](engine::Log::Level level, std::string_view line) {
        if (level < engine::Log::Level::Warning) return;
        for (std::string_view known : expected)
            if (line.find(known) != std::string_view::npos) return;
        complaints.emplace_back(line);
    });
    std::ostringstream out;
    int code = sim::RunScenario(
        *scenario, {testing_support::BuildDir() / "assets", testing_support::BuildDir() / "config"},
        "", "", out, WatchEveryAdvertisement);
    engine::Log::RemoveSink(sink);

    ASSERT_EQ(code, 0) << out.str();
    const std::string report = out.str();
    EXPECT_NE(report.find("\"op\":\"press\""), std::string::npos);
    EXPECT_NE(report.find("{\"channel\":\"propUseLogSO\",\"values\":[\"Vertical\"]}"),
              std::string::npos)
        << "the extra die taken";
    EXPECT_NE(report.find("\"Revive\"]"), std::string::npos) << "the full board offered a revive";
    EXPECT_NE(report.find("\"channel\":\"gameReviveLogSO\""), std::string::npos)
        << "and it was watched";
    EXPECT_NE(report.find("\"LevelComplete\""), std::string::npos) << "the game ended";
    EXPECT_NE(report.find("\"gameStage\":2"), std::string::npos) << "and the next one began";
    for (const std::string& line : complaints) ADD_FAILURE() << line;
}

}  // namespace
