// Whole ordinary games played through the player's input, in this process so every log line is
// seen with its level: nothing in them may warn or fail, so a configuration name that drifts (a
// sound cue, an animation, a screen) is caught the day it does.
#include <gtest/gtest.h>

#include <functional>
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

// Plays tests/e2e/scenarios/`file`; its report, and every warning or error that a run does not
// say by design.
std::string PlayQuietly(const std::string& file, std::function<void(engine::World&)> onStarted,
                        std::vector<std::string>& complaints) {
    std::string error;
    int errorStep = -1;
    auto scenario = sim::ParseScenario(
        testing_support::ReadFile(testing_support::SourceDir() / "tests/e2e/scenarios" / file),
        error, errorStep);
    if (!scenario) {
        complaints.push_back(error);
        return {};
    }
    // Offline, the catalogue refresh reports its failure; an extra die taken over the group in
    // hand gives that group's dice back (the group comes again after it).
    const std::vector<std::string_view> expected = {"content.pipsaw.example",
                                                    "origin group not destory yet !!!!"};
    int sink = engine::Log::AddSink([&](engine::Log::Level level, std::string_view line) {
        if (level < engine::Log::Level::Warning) return;
        for (std::string_view known : expected)
            if (line.find(known) != std::string_view::npos) return;
        complaints.emplace_back(line);
    });
    std::ostringstream out;
    int code = sim::RunScenario(
        *scenario, {testing_support::BuildDir() / "assets", testing_support::BuildDir() / "config"},
        "", "", out, std::move(onStarted));
    engine::Log::RemoveSink(sink);
    if (code != 0) complaints.push_back("exit " + std::to_string(code) + ": " + out.str());
    return out.str();
}

// With the game's own reward break: the bomb is earned by watching one, and the full board comes
// before the next break has loaded, so it ends the game at once.
TEST(NormalGame, StartDropsMergesAnEarnedBombGameOverAndTheNextGameLogNoWarning) {
    std::vector<std::string> complaints;
    const std::string report = PlayQuietly("normal_game.json", nullptr, complaints);
    for (const std::string& line : complaints) ADD_FAILURE() << line;
    EXPECT_NE(report.find("\"op\":\"press\""), std::string::npos);
    EXPECT_NE(report.find("\"rewardBreak\":{\"position\":\"single_bomb\""), std::string::npos)
        << "the bomb was earned through a reward break";
    EXPECT_NE(report.find("\"values\":[\"single_bomb\"]"), std::string::npos)
        << "and reported as used";
    EXPECT_EQ(report.find("\"Revive\"]"), std::string::npos) << "no revive without a break";
    EXPECT_NE(report.find("\"LevelComplete\""), std::string::npos) << "the game ended";
    EXPECT_NE(report.find("\"gameStage\":2"), std::string::npos) << "and the next one began";
}

// Every advertisement watched to the end at once: the piggy bank's extra die, the free bomb, a
// revive, and the second full board ending the game.
TEST(NormalGame, AnExtraDieTheFreeBombARevivedFullBoardAndTheSecondGameOverLogNoWarning) {
    std::vector<std::string> complaints;
    const std::string report = PlayQuietly("offers_game.json", WatchEveryAdvertisement, complaints);
    for (const std::string& line : complaints) ADD_FAILURE() << line;
    EXPECT_NE(report.find("{\"channel\":\"propUseLogSO\",\"values\":[\"Vertical\"]}"),
              std::string::npos)
        << "the extra die taken";
    EXPECT_NE(report.find("\"Revive\"]"), std::string::npos) << "the full board offered a revive";
    EXPECT_NE(report.find("\"channel\":\"gameReviveLogSO\""), std::string::npos)
        << "and it was watched";
    EXPECT_NE(report.find("\"LevelComplete\""), std::string::npos) << "the game ended";
    EXPECT_NE(report.find("\"gameStage\":2"), std::string::npos) << "and the next one began";
}

}  // namespace
