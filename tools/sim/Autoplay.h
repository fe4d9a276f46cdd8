#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Bot.h"
#include "engine/data/Json.h"
#include "game/GameApp.h"

namespace sim {

struct AutoplayOptions {
    int games = 0;
    uint64_t seed = 1;
    Policy policy = Policy::Greedy;
    std::string out;               // summary as JSON
    std::string plot;              // score distribution and score-over-drops curve as PNG
    std::string store;             // JSON object of store values to start from
    std::string dataDir;           // kept data folder; empty for a temporary one
    std::string configFile;        // the settings; empty: the shipped ones
    int focusLossesPerMinute = 0;  // the app loses focus this often (game minutes), at random
};

std::optional<AutoplayOptions> ParseAutoplay(const std::vector<std::string>& args,
                                             std::string& error);

// What the games came to.
struct AutoplayResult {
    std::vector<int> scores;              // final score of each game
    std::vector<int> drops;               // drops of each game
    std::vector<int> pieces;              // pieces collected in each game
    std::vector<int> unlockedByGame;      // pictures unlocked once each game is transferred
    int pictures = 0;                     // pictures in the catalogue at the end
    std::vector<double> meanScoreByDrop;  // mean score after drop k of the games that made it
    int64_t merges = 0, diamonds = 0, explosions = 0, reviveOffers = 0, revives = 0;
    int64_t extraDice = 0;         // extra dice taken from the full piggy bank
    int64_t predictionMisses = 0;  // drops whose score the bot's reading of the rules missed
    double gameSeconds = 0, wallSeconds = 0;
    std::vector<double> residentMbByHundred;  // resident memory after each hundred games
    double peakResidentMb = 0;
    int focusLosses = 0;
    std::string stoppedBy;  // why the run ended early; empty when it did not
};

engine::json::Json Summary(const AutoplayOptions& options, const AutoplayResult& result);

// Plays the games; prints the summary, writes --out and --plot. Exit code 0, or 1 when the game
// stopped the bot from playing on (the reason is in the summary). `onStarted`, when given, runs on
// the app's world once it has reached its main menu.
int RunAutoplay(const AutoplayOptions& options, const game::GameFolders& folders, std::ostream& out,
                const std::function<void(engine::World&)>& onStarted = {});

// Draws the plot; false when the file cannot be written.
bool DrawPlot(const AutoplayResult& result, const std::string& title, const std::string& file);

}  // namespace sim
