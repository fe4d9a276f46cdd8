/*
 * Lets a bot play whole games through the game's own screens and reports statistics on them.
 * RunAutoplay prepares the store and data folder, launches an AppHost and calls
 * Autoplayer::PlayGame once per game. Each call begins on the main menu, presses buttons and
 * places groups while frames advance, and ends on the menu again. Figures gather in one
 * AutoplayResult, which Summary turns into JSON. When the game does something the bot does not
 * expect, stoppedBy is set and the run ends, but what was gathered is still reported.
 */
#include "Autoplay.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <numeric>
#include <sstream>

#include "AppHost.h"
#include "FocusLosses.h"
#include "GameView.h"
#include "Player.h"
#include "dice/board/CheckerBoardManager.h"
#include "dice/board/GameManager.h"
#include "dice/supply/ApplicationModel.h"
#include "engine/ui/Button.h"
#include "jigsaw/JigsawManager.h"

namespace sim {
namespace {

using engine::json::Json;

// A store whose tutorials and hints are done, so every game is an ordinary one.
Json FinishedTutorials() {
    return {{"TutorialStep_1_0_16", 6},
            {"TutorialDiamondStep", 3},
            {"TutorialPighengheng", 1},
            {"TutorialSingeBomb", 1}};
}

// Far more than a game lasts; a game past these is not ending and the run stops.
constexpr int kMaxDrops = 5000;
// In game seconds, as are the other limits given to AdvanceUntil.
constexpr float kScreenLimit = 5;
// A rewarded advertisement runs to its end well within this.
constexpr float kRewardLimit = 120;

// The process's resident memory now ("VmRSS") or at its peak ("VmHWM"), in MB.
double MemoryMb(const std::string& field) {
    // The kernel writes lines such as "VmRSS:   204800 kB"; stod skips the blanks and stops at the
    // unit, giving 200 MB. Where the file or the field does not exist the result is 0.
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::stod(line.substr(field.size() + 1)) / 1024.0;
    return 0;
}

// What the main menu does on return from a finished game: move the game's pieces to the home
// stock and spend the stock on unlocks. Autoplay may be back on the menu before (or without) the
// menu doing it; when the menu has already transferred there is nothing waiting and nothing is
// done twice.
void TransferPiecesAsTheMenuDoes(engine::World& world) {
    if (!ZEPT::JigsawManager::NeedGamePieceMerge(world)) return;
    ZEPT::JigsawManager::MergeGamePieceToHome(world);
    ZEPT::JigsawManager::FreshPieceLockStatus(world);
}

// Tests the condition before each frame and once more after the last, so one that already holds
// costs no frame and one met by the final frame still counts. Callers also press buttons inside
// `done`, which repeats the press each frame until it is taken. Frames run by a nested call do not
// count towards the outer limit.
template <class F>
bool AdvanceUntil(AppHost& app, F done, float limit) {
    for (float t = 0; t < limit; t += engine::App::kFrameStep) {
        if (done()) return true;
        app.Host().Frames(1);
    }
    return done();
}

class Autoplayer {
  public:
    // The app's own generator starts from the same seed option, so the bot's seed is mixed with a
    // constant to keep the two from drawing the same sequence.
    Autoplayer(AppHost& app, Policy policy, uint64_t seed, AutoplayResult& result)
        : app_(app),
          player_(app),
          policy_(policy),
          random_(seed ^ 0x9E3779B97F4A7C15ull),
          result_(result) {}

    // One whole game from the main menu back to it; false with result_.stoppedBy set when
    // the game did not let the bot go on.
    bool PlayGame() {
        engine::World& world = app_.World();
        if (auto error = player_.Start(); !error.empty()) return Stop(error);
        if (StateName(world) != "Ingame") return Stop("the start button did not start a game");
        int drops = 0;
        const int piecesBefore = ZEPT::JigsawManager::GetGamePieceCount(world);
        // The baseline against which the points of the first drop are measured.
        int lastScore = ApplicationModel::Get().CurrentScore;
        while (StateName(world) == "Ingame") {
            // Waits for whichever comes first: the game ends, a group is ready with no merge
            // running, or another screen covers the board. The checks after it tell these apart,
            // and turn a timeout without a group into a stop reason.
            AdvanceUntil(
                app_,
                [&] {
                    return StateName(world) != "Ingame" ||
                           (HoldsGroup(world) && !MergeLocked(world)) ||
                           TopScreen(world) != "InGame";
                },
                10);
            if (StateName(world) != "Ingame") break;
            const std::string top = TopScreen(world);
            if (top == "Revive") {
                ++result_.reviveOffers;
                // A declined revive is not an error here: the loop's condition sees the changed
                // state and leaves the game normally.
                if (!Revive()) return Stop("the revive offer did not take its revive button");
                continue;
            }
            if (top != "InGame") return Stop("a " + top + " screen covers the game");
            if (!HoldsGroup(world)) return Stop("the holder got no group to place");
            // Handled before a move is chosen, because the extra die changes the hand. The loop
            // then starts over and reads board and hand afresh.
            if (PigIsFull(world)) {
                if (!TakeExtraDie())
                    return Stop("the full piggy bank's extra die did not come into the holder");
                continue;
            }
            const Grid grid = BoardNumbers(world);
            const std::vector<int> hand = Hand(world);
            auto move = Choose(policy_, grid, hand, random_);
            if (!move) return Stop("no legal placement for the group in hand");
            // Worked out from the board as it was before the drop, so it can be compared with what
            // the game then does.
            const DropOutcome predicted = Resolve(grid, hand, *move);
            // The count of further turns, wrapped to 0 to 3: from turn 3 to turn 1 it is (1 - 3 +
            // 4) % 4 = 2. Without the 4 the remainder would be negative.
            const int taps = (move->turns - HandTurns(world) + 4) % 4;
            const int boomsBefore = ApplicationModel::Get().BoomRecord;
            if (auto error = player_.Place(move->x, move->y, taps, std::nullopt); !error.empty())
                return Stop(error);
            // An equal hand alone proves nothing, since the next group can carry the same numbers;
            // only together with an unchanged board does it mean that nothing was placed.
            if (!Hand(world).empty() && Hand(world) == hand && BoardNumbers(world) == grid)
                return Stop("a drop on a free cell did not land");
            ++drops;
            if (CheckerBoardManager* board = Board(world)) result_.merges += board->MergeCnt();
            result_.diamonds += predicted.diamonds;
            // Explosions are measured as the growth of the game's own counter, while the diamonds
            // above come from the prediction.
            result_.explosions += ApplicationModel::Get().BoomRecord - boomsBefore;
            const bool over = StateName(world) != "Ingame";
            // A drop that ends the game has its score read from LevelCompleteScore, as the game is
            // no longer in progress.
            const int score =
                over ? Manager(world)->LevelCompleteScore : ApplicationModel::Get().CurrentScore;
            // From 120 to 150 with 30 points predicted is a match; any other gain counts as one
            // miss, and play goes on.
            if (score - lastScore != predicted.points) ++result_.predictionMisses;
            lastScore = score;
            AddDropScore(drops, score);
            if (drops > kMaxDrops)
                return Stop("a game went on past " + std::to_string(kMaxDrops) + " drops");
        }
        // These three lists grow together, so one index means one game in all of them.
        // unlockedByGame grows only once the menu is reached, so it can be one shorter after a
        // stop.
        result_.scores.push_back(Manager(world)->LevelCompleteScore);
        result_.drops.push_back(drops);
        // Counted before the pieces move to the home stock, and as a difference, so pieces already
        // waiting when the game began are left out.
        result_.pieces.push_back(ZEPT::JigsawManager::GetGamePieceCount(world) - piecesBefore);
        if (!AdvanceUntil(
                app_, [&] { return TopScreen(world) == "LevelComplete"; }, kScreenLimit))
            return Stop("the game-over popup did not open");
        // The popup takes its button once its show animation is done; press until it leaves.
        // A first best score brings the rating prompt over it: not now.
        const bool left = AdvanceUntil(
            app_,
            [&] {
                if (TopScreen(world) == "RatePopUp") {
                    player_.Press("Rate.Later");
                    return false;
                }
                // If the press is taken but the popup is still there a second later, the outer
                // wait presses again. The rating prompt counts as still there, because the popup
                // lies beneath it.
                return player_.Press("LevelComplete.Next") &&
                       AdvanceUntil(
                           app_,
                           [&] {
                               const std::string top = TopScreen(world);
                               return top != "LevelComplete" && top != "RatePopUp";
                           },
                           1);
            },
            kScreenLimit);
        if (!left) return Stop("the game-over popup's next button did not close it");
        if (!AdvanceUntil(
                app_, [&] { return TopScreen(world) == "MainMenu"; }, kScreenLimit))
            return Stop("next did not return to the main menu");
        TransferPiecesAsTheMenuDoes(world);
        // Read after the transfer, so that pictures paid for with this game's pieces are included.
        result_.unlockedByGame.push_back(ZEPT::JigsawManager::GetCurrentPieceLockIndex(world));
        // Emptying the log once per game keeps it from growing over a long run.
        app_.Host().Logs().Clear();
        return true;
    }

  private:
    // Takes the offer: presses revive (again until the popup takes it, once its show animation
    // lets it) and waits until the popup has gone, the advertisement having run to its end. The
    // game goes on when the revive was granted and ends otherwise.
    bool Revive() {
        engine::World& world = app_.World();
        // Searches the whole list of screens, not just the top one, so the popup still counts
        // while something else covers it.
        auto offered = [&] {
            for (const std::string& screen : Screens(world))
                if (screen == "Revive") return true;
            return false;
        };
        // Also ends when the offer disappears without a press, so the bot does not wait for a
        // button that is gone.
        if (!AdvanceUntil(
                app_, [&] { return player_.Press("Revive.Revive") || !offered(); }, kScreenLimit))
            return false;
        if (!AdvanceUntil(
                app_, [&] { return !offered(); }, kRewardLimit))
            return false;
        // Only a game still in progress was really revived. The result is true either way, and
        // PlayGame reads the state for itself.
        if (StateName(world) == "Ingame") ++result_.revives;
        return true;
    }
    static bool PigIsFull(engine::World& world) {
        // The visible button is taken as the sign of a full bank; a missing or hidden one means
        // there is nothing to take.
        engine::Button* pig = FindButton(world, "InGame.Pig");
        return pig && pig->GetNode().ActiveInHierarchy();
    }
    // Opens the full piggy bank, picks a die, takes it and waits until it is in the holder.
    bool TakeExtraDie() {
        engine::World& world = app_.World();
        if (!player_.Press("InGame.Pig") ||
            !AdvanceUntil(
                app_, [&] { return TopScreen(world) == "ExtraDice"; }, kScreenLimit))
            return false;
        const int number = ChooseExtraDie(policy_, BoardNumbers(world), random_);
        // 8 and 9 have buttons of their own, and whatever else the policy returns takes the
        // diamond.
        const char* choice = number == 8   ? "ExtraDice.Horizontal"
                             : number == 9 ? "ExtraDice.Vertical"
                                           : "ExtraDice.Diamond";
        // Yes is pressed only once the choice was taken. If Yes is refused, both are pressed again
        // on the next frame.
        if (!AdvanceUntil(
                app_, [&] { return player_.Press(choice) && player_.Press("ExtraDice.Yes"); },
                kScreenLimit))
            return false;
        // The hand must be exactly the chosen die: a group of two that contains it does not count.
        const bool held = AdvanceUntil(
            app_,
            [&] {
                return TopScreen(world) == "InGame" && HoldsGroup(world) &&
                       Hand(world) == std::vector<int>{number};
            },
            kScreenLimit);
        if (held) ++result_.extraDice;
        return held;
    }
    bool Stop(const std::string& why) {
        result_.stoppedBy = why;
        return false;
    }
    // Keeps a running mean score for each drop number over the games that got that far. If two
    // games stand at 40 and 60 after drop 3, entry 2 becomes 100 / 2 = 50, and a game that ended
    // on drop 2 does not lower it. The sums and counts are resized together and share their index.
    void AddDropScore(int drop, int score) {
        if (sums_.size() < static_cast<size_t>(drop)) {
            sums_.resize(drop, 0);
            counts_.resize(drop, 0);
        }
        sums_[drop - 1] += score;
        counts_[drop - 1] += 1;
        result_.meanScoreByDrop.resize(sums_.size());
        result_.meanScoreByDrop[drop - 1] = sums_[drop - 1] / counts_[drop - 1];
    }

    AppHost& app_;
    Player player_;
    Policy policy_;
    engine::Random random_;
    AutoplayResult& result_;
    std::vector<double> sums_;
    std::vector<int> counts_;
};

double Percentile(std::vector<int> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // Nearest rank.
    size_t rank = static_cast<size_t>(std::ceil(p * static_cast<double>(v.size())));
    // For 25 values and p = 0.9 the rank is ceil(22.5) = 23, which is index 22. The clamp keeps
    // the index valid for a p of 0.
    return v[std::clamp<size_t>(rank, 1, v.size()) - 1];
}

double Median(std::vector<int> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    // An even count takes the mean of the middle two: 3, 5, 8, 10 gives 6.5. Dividing by 2.0 keeps
    // the half.
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

// A figure to `unit`, written as its shortest decimal.
Json Round(double v, double unit) {
    // With a unit of 0.01, 12.3456 becomes 1234.56 units, rounds to 1235 and is written as 12.35.
    return engine::json::Float(static_cast<float>(std::round(v / unit) * unit));
}

double Mean(const std::vector<int>& v) {
    return v.empty() ? 0 : std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
}

// Pictures unlocked after 10, 50 and 100 games, as far as the run went, and the first game after
// which ten were unlocked (null when none was).
void AddUnlocks(const std::vector<int>& unlockedByGame, Json& s) {
    Json after = Json::object();
    // A run of 60 games gets the keys "10" and "50" only, so a missing key means that the run was
    // shorter.
    for (size_t games : {10u, 50u, 100u})
        if (games <= unlockedByGame.size())
            after[std::to_string(games)] = unlockedByGame[games - 1];
    s["unlockedAfter"] = std::move(after);
    auto ten = std::find_if(unlockedByGame.begin(), unlockedByGame.end(),
                            [](int unlocked) { return unlocked >= 10; });
    // The index is turned into a game number counted from 1: a first hit at index 6 is game 7.
    s["gamesToUnlockTen"] =
        ten == unlockedByGame.end() ? Json() : Json(ten - unlockedByGame.begin() + 1);
}

}  // namespace

// Arguments are read in pairs of flag and value, and a repeated flag keeps its last value.
// Whenever the result is empty, `error` holds the reason.
std::optional<AutoplayOptions> ParseAutoplay(const std::vector<std::string>& args,
                                             std::string& error) {
    AutoplayOptions o;
    bool games = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (i + 1 >= args.size()) {
            error = flag + " needs a value";
            return std::nullopt;
        }
        const std::string& value = args[++i];
        auto whole = [&](int64_t min, int64_t max) -> std::optional<int64_t> {
            try {
                size_t used = 0;
                long long n = std::stoll(value, &used);
                // stoll stops at the first character it cannot use, so comparing the length
                // refuses "12x". Text without a number, or a number too large, throws and reaches
                // the same message.
                if (used == value.size() && n >= min && n <= max) return n;
            } catch (...) {
            }
            error = flag + " takes a whole number from " + std::to_string(min) + " to " +
                    std::to_string(max);
            return std::nullopt;
        };
        if (flag == "--games") {
            auto n = whole(1, 1000000);
            if (!n) return std::nullopt;
            o.games = static_cast<int>(*n);
            // Remembered separately, because the options alone do not show whether the flag was
            // given.
            games = true;
        } else if (flag == "--seed") {
            auto n = whole(0, INT64_MAX);
            if (!n) return std::nullopt;
            o.seed = static_cast<uint64_t>(*n);
        } else if (flag == "--policy") {
            auto p = ParsePolicy(value);
            if (!p) {
                error = "--policy is random or greedy";
                return std::nullopt;
            }
            o.policy = *p;
        } else if (flag == "--out") {
            o.out = value;
        } else if (flag == "--plot") {
            o.plot = value;
        } else if (flag == "--store") {
            o.store = value;
        } else if (flag == "--data-dir") {
            o.dataDir = value;
        } else if (flag == "--config") {
            o.configFile = value;
        } else if (flag == "--focus-losses") {
            auto n = whole(0, 100000);
            if (!n) return std::nullopt;
            o.focusLossesPerMinute = static_cast<int>(*n);
        } else {
            error = "unknown flag " + flag;
            return std::nullopt;
        }
    }
    if (!games) {
        error = "autoplay needs --games N";
        return std::nullopt;
    }
    return o;
}

Json Summary(const AutoplayOptions& options, const AutoplayResult& r) {
    const double games = static_cast<double>(r.scores.size());
    // With no finished game the factor is 0, so the averages come out as 0 instead of dividing by
    // zero.
    const double per = games > 0 ? 1.0 / games : 0;
    Json s = Json::object();
    // Counts the games that reached a final score, which can be fewer than were asked for.
    s["games"] = r.scores.size();
    s["policy"] = PolicyName(options.policy);
    s["seed"] = options.seed;
    s["mean"] = Round(Mean(r.scores), 0.01);
    s["median"] = Median(r.scores);
    s["p90"] = Percentile(r.scores, 0.9);
    s["best"] = r.scores.empty() ? 0 : *std::max_element(r.scores.begin(), r.scores.end());
    s["dropsPerGame"] = Round(Mean(r.drops), 0.01);
    s["merges"] = r.merges;
    s["diamonds"] = r.diamonds;
    s["explosions"] = r.explosions;
    s["reviveOffers"] = r.reviveOffers;
    s["revives"] = r.revives;
    s["extraDice"] = r.extraDice;
    s["gameSecondsPerGame"] = Round(r.gameSeconds * per, 0.01);
    s["wallSecondsPerGame"] = Round(r.wallSeconds * per, 0.0001);
    // Game time over real time: 3600 game seconds played in 12 real ones give 300.
    s["speedup"] = Round(r.wallSeconds > 0 ? r.gameSeconds / r.wallSeconds : 0, 0.1);
    s["predictionMisses"] = r.predictionMisses;
    s["piecesPerGame"] = Round(Mean(r.pieces), 0.01);
    s["piecesMedian"] = Median(r.pieces);
    s["pictures"] = r.pictures;
    AddUnlocks(r.unlockedByGame, s);
    Json rss = Json::array();
    for (double mb : r.residentMbByHundred) rss.push_back(Round(mb, 0.1));
    s["residentMbByHundred"] = std::move(rss);
    s["peakResidentMb"] = Round(r.peakResidentMb, 0.1);
    s["focusLosses"] = r.focusLosses;
    if (!r.stoppedBy.empty()) s["stoppedBy"] = r.stoppedBy;
    return s;
}

// Returns 0 when the requested games were all played, 1 when the run stopped early or an output
// file could not be written, and 2 when the store or data folder could not be used. Errors go to
// `out` as JSON too, so a reader of that stream needs just one format.
int RunAutoplay(const AutoplayOptions& options, const game::GameFolders& folders, std::ostream& out,
                const std::function<void(engine::World&)>& onStarted) {
    Json store = FinishedTutorials();
    if (!options.store.empty()) {
        std::ifstream in(options.store, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        auto parsed = engine::json::Parse(text.str());
        // One test covers a file that did not open, text that does not parse and JSON that is not
        // an object.
        if (!in || !parsed || !parsed->is_object()) {
            out << engine::json::Dump(
                       Json{{"error", "--store needs a JSON object of store values"}})
                << std::endl;
            return 2;
        }
        // Replaces the default values entirely, so a given store must carry its own tutorial
        // entries if they are to count as done.
        store = *parsed;
    }
    // In shared memory when the system has it: the store commits each write to its file.
    DataFolder data(options.dataDir, "/dev/shm");
    // `data` is declared before `app` and so is destroyed after it: a temporary folder is removed
    // only once the game has let go of its store.
    if (data.Path().empty()) {
        out << engine::json::Dump(Json{{"error", "cannot make the data folder " + options.dataDir}})
            << std::endl;
        return 2;
    }
    auto onLaunch = [&options](engine::World& world) {
        // With a rate of 0 nothing is configured, which is why the count is later looked up with
        // Find and a null check.
        if (options.focusLossesPerMinute > 0)
            world.Get<FocusLosses>().Configure(options.focusLossesPerMinute,
                                               options.seed ^ 0xF0C05ull);
    };
    // The store file the game itself opens in its data folder.
    AppHost app({folders, data.Path(), (data.Path() / "store.db").string(), options.seed, onLaunch,
                 options.configFile, onStarted});
    app.Seed(store);
    AutoplayResult result;
    if (!app.Launch()) {
        result.stoppedBy = "the game did not reach its main menu";
    } else {
        Autoplayer bot(app, options.policy, options.seed, result);
        // Both clocks start after the launch, so the loading screen does not enter the time per
        // game or the speedup.
        const double startGame = app.GameSeconds();
        const auto startWall = std::chrono::steady_clock::now();
        for (int g = 0; g < options.games; ++g) {
            if (!bot.PlayGame()) break;
            // One sample per hundred finished games: a run of 250 gives two, and growth between
            // them shows memory that is not given back.
            if ((g + 1) % 100 == 0) result.residentMbByHundred.push_back(MemoryMb("VmRSS"));
        }
        result.peakResidentMb = MemoryMb("VmHWM");
        result.pictures = ZEPT::JigsawManager::GetJigsawCount(app.World());
        if (auto* losses = app.World().Find<FocusLosses>()) result.focusLosses = losses->Count();
        result.gameSeconds = app.GameSeconds() - startGame;
        result.wallSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - startWall).count();
    }
    Json summary = Summary(options, result);
    // Printed before the files are written, so the figures are not lost when a path turns out to
    // be unusable.
    out << summary.dump(2) << std::endl;
    if (!options.out.empty()) {
        std::ofstream file(options.out, std::ios::binary);
        file << summary.dump(2) << '\n';
        if (!file) {
            out << engine::json::Dump(Json{{"error", "cannot write " + options.out}}) << std::endl;
            return 1;
        }
    }
    if (!options.plot.empty() &&
        !DrawPlot(result, std::string("pipsaw-sim autoplay, ") + PolicyName(options.policy),
                  options.plot)) {
        out << engine::json::Dump(Json{{"error", "cannot write " + options.plot}}) << std::endl;
        return 1;
    }
    return result.stoppedBy.empty() ? 0 : 1;
}

}  // namespace sim
