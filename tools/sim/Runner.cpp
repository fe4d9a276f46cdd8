/*
 * Plays a parsed scenario against a running game and prints what happened as JSON lines.
 * RunScenario launches the app, then sends each step through Perform, which passes it to the
 * jigsaw code, the menu code or the Player. After a step succeeds, the Recorder turns the game's
 * state into that step's line. The first error ends the run, so the final store line is printed
 * only when every step went through.
 */
#include "Runner.h"

#include "AppHost.h"
#include "JigsawSteps.h"
#include "MenuSteps.h"
#include "Player.h"
#include "Recorder.h"

namespace sim {

// A negative step prints as null and an empty op leaves its key out, so a fault outside the steps
// gives {"error": ..., "step": null}.
void PrintError(std::ostream& out, const std::string& message, int step, const std::string& op) {
    engine::json::Json error = engine::json::Json::object();
    error["error"] = message;
    error["step"] = step < 0 ? engine::json::Json(nullptr) : engine::json::Json(step);
    if (!op.empty()) error["op"] = op;
    out << engine::json::Dump(error) << std::endl;
}

namespace {

// Carries out one step and returns an empty text on success. The wait, press and pause branches
// have nothing to report, so they fall through to the empty return, as do a quit or kill that
// succeeded.
std::string Perform(const Step& step, AppHost& app, Player& player) {
    const std::string& op = step.op;
    if (IsJigsawOp(op)) return PerformJigsawStep(step, app);
    if (IsMenuOp(op)) return PerformMenuStep(step, app);
    if (op == "start") return player.Start();
    if (op == "tap") return player.Tap(step.count);
    if (op == "place") return player.Place(step.x, step.y, step.count, step.next);
    if (op == "release_at") return player.ReleaseAt({step.wx, step.wy});
    if (op == "wait") player.Wait(step.seconds);
    if (op == "press") player.Press(step.name);
    if (op == "pause" || op == "resume") player.Pause(op == "pause");
    if (op == "quit" && !app.Quit()) return "the restarted game did not reach its menu";
    if (op == "kill" && !app.Kill()) return "the restarted game did not reach its menu";
    return {};
}

}  // namespace

int RunScenario(const Scenario& scenario, const game::GameFolders& folders,
                const std::string& dataDir, const std::string& configFile, std::ostream& out,
                const std::function<void(engine::World&)>& onStarted) {
    DataFolder data(dataDir);
    if (data.Path().empty()) {
        PrintError(out, "cannot make the data folder " + dataDir, -1, "");
        return 2;
    }
    // Declared before the app, whose callback holds a reference to it: locals are destroyed in
    // reverse order, so the recorder outlives the app.
    Recorder recorder;
    // The store file the game itself opens in its data folder.
    AppHost app({folders, data.Path(), (data.Path() / "store.db").string(), scenario.seed,
                 [&recorder](engine::World& world) { recorder.Attach(world); }, configFile,
                 onStarted});
    app.Seed(scenario.store);
    if (!app.Launch()) {
        PrintError(out, "the game did not reach its main menu", -1, "");
        return 1;
    }
    Player player(app);
    for (size_t i = 0; i < scenario.steps.size(); ++i) {
        const Step& step = scenario.steps[i];
        // Cleared before the action, so that what the launch collected does not end up in the
        // report of step 0.
        recorder.BeginStep();
        app.Host().Logs().Clear();  // the host's own capture would grow for the whole run
        if (auto error = Perform(step, app, player); !error.empty()) {
            PrintError(out, error, static_cast<int>(i), step.op);
            return 2;
        }
        // Not flushed here; the endl of the final line or of an error object does that.
        out << engine::json::Dump(recorder.StepReport(static_cast<int>(i), step.op, app)) << '\n';
    }
    engine::json::Json final = engine::json::Json::object();
    final["final"] = true;
    final["store"] = app.StoreValues();
    out << engine::json::Dump(final) << std::endl;
    return 0;
}

}  // namespace sim
