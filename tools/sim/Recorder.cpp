/*
 * Collects what happens during one scenario step and joins it with a snapshot of the game into a
 * JSON report. Attach subscribes to the world's event log, and the listener appends to the event
 * list as the game runs. BeginStep empties that list and the log, so it has to come before the
 * step is played and StepReport after it. The jigsaw recorder is driven through the same stages
 * alongside.
 */
#include "Recorder.h"

#include <cmath>

#include "GameView.h"
#include "MenuView.h"
#include "PiecesView.h"
#include "TutorialView.h"
#include "dice/supply/ApplicationModel.h"
#include "services/EventLogChannelSO.h"
#include "ui/RewardBreak.h"

namespace sim {
namespace {

using engine::json::Json;

Json ValueJson(const AnalyticsValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const int* i = std::get_if<int>(&value)) return *i;
    // A float has its own conversion because plain widening to double would show digits it never
    // had, such as 0.10000000149011612 for 0.1f.
    if (const float* f = std::get_if<float>(&value)) return engine::json::Float(*f);
    // The last alternative: std::get throws if the variant holds anything else.
    return std::get<double>(value);
}

Json GroupJson(const std::vector<int>& group) {
    Json out = Json::array();
    for (int n : group) out.push_back(n);
    return out;
}

}  // namespace

void Recorder::Attach(engine::World& world) {
    // The listener keeps `this`, so the recorder must stay at its address for as long as the world
    // can raise events.
    world.Get<RaisedEventLog>().Listen(
        [this](std::string_view channel, const std::vector<AnalyticsValue>& values) {
            Json list = Json::array();
            for (const auto& v : values) list.push_back(ValueJson(v));
            events_.push_back({{"channel", std::string(channel)}, {"values", std::move(list)}});
        });
    jigsaw_.Attach(world);
}

void Recorder::BeginStep() {
    log_.Clear();
    // An empty array rather than null, so a step without events reports [].
    events_ = Json::array();
    jigsaw_.BeginStep();
}

Json GameState(AppHost& app) {
    engine::World& world = app.World();
    const auto& v = ApplicationModel::Get();
    // The outer list holds columns, so a cell is read as board[x][y].
    Json board = Json::array();
    for (const auto& column : BoardNumbers(world)) {
        Json col = Json::array();
        for (int n : column) col.push_back(n);
        board.push_back(std::move(col));
    }
    Json state = Json::object();
    state["board"] = std::move(board);
    state["hand"] = GroupJson(Hand(world));
    state["turns"] = HandTurns(world);
    state["current"] = GroupJson(v.CurrenDiceNumGroup);
    state["next"] = GroupJson(v.NextDiceNumGroup);
    state["score"] = v.CurrentScore;
    state["best"] = v.HighestScore;
    state["gameStep"] = v.GameStep;
    state["gameStage"] = v.GameStage;
    state["state"] = StateName(world);
    // The menu and tutorial keys are left out, not set to null, when there is nothing to show.
    if (Json menu = MenuJson(world); !menu.is_null()) state["menu"] = std::move(menu);
    if (Json tutorial = TutorialJson(world); !tutorial.is_null())
        state["tutorial"] = std::move(tutorial);
    Json screens = Json::array();
    for (auto& name : Screens(world)) screens.push_back(name);
    state["screens"] = std::move(screens);
    state["pieces"] = PiecesState();
    // Present just while a reward break is shown. The remaining time is rounded to thousandths, so
    // 1.23456 is reported as 1.235.
    if (const ZEPT::RewardBreak* shown = RewardBreakShown(world))
        state["rewardBreak"] = {
            {"position", shown->Position()},
            {"remaining", std::round(static_cast<double>(shown->Remaining()) * 1000) / 1000}};
    return state;
}

Json Recorder::StepReport(int index, const std::string& op, AppHost& app) {
    Json report = Json::object();
    report["i"] = index;
    report["op"] = op;
    report["t"] = std::round(app.GameSeconds() * 1000) / 1000;
    // Kept in a named variable because items() refers to the object it walks and would outlive a
    // temporary. Its keys are then copied to the report's top level, beside "i", "op" and "t".
    const Json state = GameState(app);
    for (const auto& [key, value] : state.items()) report[key] = value;
    // Copied, not moved, so the list stays intact until the next BeginStep.
    report["events"] = events_;
    jigsaw_.AddTo(report, app.World());
    Json lines = Json::array();
    for (const auto& line : log_.Lines()) lines.push_back(line);
    report["log"] = std::move(lines);
    return report;
}

}  // namespace sim
