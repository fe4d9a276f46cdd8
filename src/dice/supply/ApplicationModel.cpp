/*
 * Keeps one process-wide copy of the player's values and moves it between memory and the bound
 * store. Bind replaces the whole binding; the first call that then reaches Get loads the values,
 * drops unplayable groups and boards, and brings older tutorial flags up to date. From there the
 * operations work on that copy: settings and records are written key by key as they change, while
 * the game in progress changes in memory until SaveGameStatus commits it. Sound and user
 * properties go out through the bound world, and without one they are skipped.
 */
#include "dice/supply/ApplicationModel.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "core/Saturating.h"
#include "dice/board/DiceTypes.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Json.h"
#include "engine/store/KeyValueStore.h"
#include "jigsaw/content/JigsawDiceInGameData.h"
#include "services/StatisticsController.h"

namespace {

// Everything that depends on the current Bind sits in one struct, so assigning a fresh one drops
// the old values together with the old store and world.
struct Binding {
    engine::KeyValueStore* store = nullptr;
    engine::World* world = nullptr;
    bool loaded = false;
    ApplicationModel::Values values;
};

// A function-local static is built on first use, so callers do not depend on the initialization
// order of globals in other source files.
Binding& binding() {
    static Binding b;
    return b;
}

ApplicationModel::Values& values() {
    return ApplicationModel::Get();
}

// Writes the store only; the caller changes the value in memory itself. Unbound, the write is
// skipped and the value in memory is all there is.
void storeInt(std::string_view key, int value) {
    if (auto* store = binding().store) store->SetInt(key, value);
}

// The same spelling as the literal "True" that MarkRotete and MarkBoom send, so a property has one
// text form wherever it is reported.
std::string truth(bool value) {
    return value ? "True" : "False";
}

void setUserProperty(std::string_view name, std::string_view value) {
    engine::World* world = binding().world;
    StatisticsController* statistics = world ? StatisticsController::Instance(*world) : nullptr;
    if (statistics)
        statistics->SetUserProperty(name, value);
    else
        engine::Log::Debug("User property " + std::string(name) + " not sent: no statistics");
}

void applySound(bool on) {
    if (engine::World* world = binding().world) world->Get<engine::AudioPlayer>().SetSoundOn(on);
}

// A die number a dealt group can hold: a pair holds ordinary numbers up to the diamond, a single
// may also be a rocket or the bomb.
bool validGroup(const DiceNumGroup& group) {
    // The group's size decides the limit: a number above the diamond passes alone but makes a pair
    // invalid. An empty group passes, since it stands for no group.
    const int highest = group.size() == 1 ? static_cast<int>(DiceType::SingleBomb)
                                          : static_cast<int>(DiceType::Diamond);
    return group.size() <= 2 && std::all_of(group.begin(), group.end(),
                                            [highest](int n) { return n >= 1 && n <= highest; });
}

// A resting die is never a bomb: it explodes where it lands.
bool validBoard(const std::optional<DiceNumArray>& board) {
    // No board is a valid state. Within a board 0 is accepted as an empty cell, unlike in a group,
    // where numbers start at 1.
    if (!board) return true;
    for (const auto& column : *board)
        for (int n : column)
            if (n < 0 || n > static_cast<int>(DiceType::Vertical)) return false;
    return true;
}

// A stored text that does not parse, or parses to something the game cannot play, counts as no
// value: the game must start whatever is stored, and a fresh group is dealt in place of a bad one.
template <class T>
T readJson(std::string_view key, bool (*valid)(const T&)) {
    auto* store = binding().store;
    if (!store) return T{};
    std::string text = store->GetString(key);
    // A key without text is the normal case of a first start, so it returns empty without the
    // error logged below.
    if (text.empty()) return T{};
    auto read = engine::json::Read<T>(text);
    std::string problem = read ? "" : read.Error();
    if (read) {
        // The value is moved out of the result before the check, so from here on only the local
        // copy may be used.
        T value = std::move(read).Value();
        if (valid(value)) return value;
        problem = "not a playable value: " + text;
    }
    engine::Log::Error("ApplicationModel: stored " + std::string(key) + " is unreadable (" +
                       problem + "), read as empty");
    return T{};
}

// An empty group is stored as "null" rather than left out of the batch, so that it overwrites the
// group of an earlier save.
std::string groupText(const DiceNumGroup& group) {
    return group.empty() ? "null" : engine::json::Write(group);
}

// Shared by SaveGameStatus and SaveMarkStatus, so both store the two counters under the same keys.
void addMarkStatus(engine::KeyValueBatch& batch, const ApplicationModel::Values& v) {
    batch.SetInt("RotateRecord", v.RotateRecord).SetInt("BoomRecord", v.BoomRecord);
}

bool hasDie(const DiceNumArray& board) {
    for (const auto& column : board)
        if (std::any_of(column.begin(), column.end(), [](int n) { return n != 0; })) return true;
    return false;
}

// A board holding nothing but zeros is stored like no board at all; otherwise IsLoadSave would
// take it for a game to continue after a reload.
std::string boardText(const std::optional<DiceNumArray>& board) {
    return board && hasDie(*board) ? engine::json::Write(*board) : "null";
}

}  // namespace

void ApplicationModel::Bind(engine::KeyValueStore& store, engine::World* world) {
    Binding& b = binding();
    // Loaded starts false, so values held from an earlier binding are replaced by the new store's
    // on the next touch.
    b = Binding{&store, world, false, {}};
    // IsAudioOn goes through Get, so with a world the whole load happens here, and the binding
    // must already be in place. Without a world it waits for the first touch.
    if (world) applySound(IsAudioOn());
}

void ApplicationModel::Unbind() {
    binding() = Binding{};
}

namespace {

// The fallbacks for missing keys match what ResetGameStatus sets: score 0, highest die 2, 3 bombs,
// and the first pig at 400. GameStage is the exception, as a reset leaves it alone.
void loadGameStatus(engine::KeyValueStore& store, ApplicationModel::Values& v) {
    v.NextPigScore = store.GetInt("NextPigScore", ApplicationModel::pigPerScore);
    v.CurrentScore = store.GetInt("CurrentScore", 0);
    v.CurrentMaxDicNum = store.GetInt("CurrentMaxDicNum", 2);
    v.ReviveCount = store.GetInt("ReviveCount", 0);
    v.SingleBombCount = store.GetInt("SingleBombCount", 3);
    v.CurrenDiceNumGroup = readJson<DiceNumGroup>("CurrenDiceNumGroup", validGroup);
    v.NextDiceNumGroup = readJson<DiceNumGroup>("NextDiceNumGroup", validGroup);
    v.CurrenDiceNumArray = readJson<std::optional<DiceNumArray>>("CurrenDiceNumArray", validBoard);
    v.GameStage = store.GetInt("GameStage", 1);
    v.GameStep = store.GetInt("GameStep", 0);
    v.GameTime = store.GetFloat("GameTime", 0);
}

// Fills the values in two parts around the migration, which needs the scores and tutorial steps
// already read. Without a store the field defaults stay.
void loadOrInit(ApplicationModel::Values& v) {
    engine::Log::Info("ApplicationModel loadOrInit");
    engine::KeyValueStore* store = binding().store;
    if (!store) {
        engine::Log::Warning("ApplicationModel: no store bound, values stay in memory");
        return;
    }
    v.AudioOn = store->GetInt("AudioOn", 1);
    v.HighestScore = store->GetInt("HighestScore", 0);
    v.RateUsShowed = store->GetInt("RateUsShowed", 0);
    v.TutorialStep = store->GetInt("TutorialStep", 0);
    v.TutorialStep_1_0_16 = store->GetInt("TutorialStep_1_0_16", 0);
    v.TutorialDiamondStep = store->GetInt("TutorialDiamondStep", 0);
    v.TutorialPighengheng = store->GetInt("TutorialPighengheng", 0);
    v.RotateRecord = store->GetInt("RotateRecord", 0);
    v.BoomRecord = store->GetInt("BoomRecord", 0);
    loadGameStatus(*store, v);

    // Installs from before the tutorial was reworked carry their step under the old key.
    if (v.TutorialStep_1_0_16 == 0) {
        // Old steps below 5 carry over and later ones count as finished: 3 stays 3, while 5
        // becomes 6, the step at which ShouldTutorial turns false.
        v.TutorialStep_1_0_16 = v.TutorialStep < 5 ? v.TutorialStep : 6;
        storeInt("TutorialStep_1_0_16", v.TutorialStep_1_0_16);
    }
    // Scores show that the player has already played, so a step still at 0 is skipped to the end.
    // With a best of 50 and no stored step, the tutorial counts as done.
    if ((v.HighestScore > 9 || v.CurrentScore > 399) && v.TutorialStep_1_0_16 == 0) {
        v.TutorialStep_1_0_16 = 6;
        storeInt("TutorialStep_1_0_16", 6);
    }
    // From 400 points on, in the best or the current game, the diamond lesson counts as seen: step
    // 0 becomes 3, which then also satisfies the check below. A lesson left at step 1 or 2 keeps
    // its step and does not set the second flag.
    if (v.HighestScore > 399 || v.CurrentScore > 399) {
        if (v.TutorialDiamondStep == 0) {
            v.TutorialDiamondStep = 3;
            storeInt("TutorialDiamondStep", 3);
        }
        if (v.TutorialPighengheng == 0 && v.TutorialDiamondStep > 2)
            ApplicationModel::PighenghengHit();
    }

    v.LastFinishedScore = store->GetInt("LastFinishedScore", 0);
    v.MidRescuePeriod = store->GetInt("MidRescuePeriod", 0);
    v.EasyDifficultyIndex = store->GetInt("EasyDifficultyIndex", 0);
    v.DifficultyIndex = store->GetInt("DifficultyIndex", 0);
    v.TutorialDiceHand = store->GetInt("TutorialDiceHand", 0);
    v.TutorialJigsawHand = store->GetInt("TutorialJigsawHand", 0);
    v.TutorialSingeBomb = store->GetInt("TutorialSingeBomb", 0);
}

}  // namespace

ApplicationModel::Values& ApplicationModel::Get() {
    Binding& b = binding();
    if (!b.loaded) {
        // PighenghengHit, called during the load, comes back through Get; with the flag still
        // false it would start the load again and recurse.
        b.loaded = true;  // first, so the load itself may touch the values
        loadOrInit(b.values);
    }
    return b.values;
}

// ---- Game in progress ----

void ApplicationModel::SaveGameStatus(std::optional<int> finishedScore) {
    // Fetched before the store check so that a pending load runs first; otherwise the batch could
    // overwrite the stored game with defaults.
    Values& v = values();
    engine::KeyValueStore* store = binding().store;
    if (!store) return;
    engine::KeyValueBatch batch;
    // Never lower: another copy of the game may have stored a higher best since this one read it.
    if (finishedScore && *finishedScore > v.HighestScore)
        batch.RaiseInt("HighestScore", *finishedScore);
    // GameStage is not part of this batch, because NextGamgeStage stores it at the moment it
    // changes. The best score in memory is also left as it was, so a later SetHighestScore still
    // sees the new score as a record and reports it.
    batch.SetInt("CurrentScore", v.CurrentScore)
        .SetInt("CurrentMaxDicNum", v.CurrentMaxDicNum)
        .SetInt("ReviveCount", v.ReviveCount)
        .SetInt("SingleBombCount", v.SingleBombCount)
        .SetInt("NextPigScore", v.NextPigScore)
        .SetString("CurrenDiceNumGroup", groupText(v.CurrenDiceNumGroup))
        .SetString("NextDiceNumGroup", groupText(v.NextDiceNumGroup))
        .SetString("CurrenDiceNumArray", boardText(v.CurrenDiceNumArray))
        .SetInt("GameStep", v.GameStep)
        .SetFloat("GameTime", v.GameTime);
    addMarkStatus(batch, v);
    // The board's piece marks go in the same commit, so they always match the stored board.
    JigsawDiceInGameData::SaveGameStatus(batch);
    store->Commit(batch);
}

// Stores the counters without touching the game keys. It is needed between game saves because
// MarkRotete and MarkBoom write only when they reach their thresholds.
void ApplicationModel::SaveMarkStatus() {
    Values& v = values();
    engine::KeyValueStore* store = binding().store;
    if (!store) return;
    engine::KeyValueBatch batch;
    addMarkStatus(batch, v);
    store->Commit(batch);
}

// Changes memory and writes no game key itself; the stored game stays until the next
// SaveGameStatus. Best score, stage and difficulty indexes outlive the game and are kept.
void ApplicationModel::ResetGameStatus() {
    Values& v = values();
    v.CurrenDiceNumGroup.clear();
    v.NextDiceNumGroup.clear();
    v.CurrenDiceNumArray.reset();
    v.CurrentScore = 0;
    v.CurrentMaxDicNum = 2;
    // Must follow the score reset, as it counts from CurrentScore: after a game of 1000 it gives
    // 400 here, but would give 1400 if called before.
    SetNextPigScore();
    v.ReviveCount = 0;
    v.SingleBombCount = 3;
    v.GameStep = 0;
    v.GameTime = 0;
    JigsawDiceInGameData::ResetGameStatus();
}

// A score alone is enough, so a game with points but no dice left on the board still counts as one
// to continue.
bool ApplicationModel::IsLoadSave() {
    const Values& v = values();
    return v.CurrentScore != 0 || v.CurrenDiceNumArray.has_value();
}

void ApplicationModel::CheckCurrenDiceNumArray() {
    const auto& board = values().CurrenDiceNumArray;
    if (!board) return;
    // One empty cell means the game can go on, and nothing is changed. Only a board with all 25
    // cells filled gets past this loop.
    for (const auto& column : *board)
        if (std::find(column.begin(), column.end(), 0) != column.end()) return;
    // A game stored with its board full (a quit at the revive offer) ended there: its score may
    // be the best.
    SetHighestScore(values().CurrentScore);
    // The score has to be recorded before this call clears it, and the board reference above must
    // not be used afterwards because the reset empties the optional.
    ResetGameStatus();
    NextGamgeStage();
}

void ApplicationModel::NextGamgeStage() {
    Values& v = values();
    v.GameStage = SaturatingAdd(v.GameStage, 1);
    storeInt("GameStage", v.GameStage);
    setUserProperty("max_level", std::to_string(v.GameStage));
}

// Counts from the present score, not from the previous target: at 950 points the next one is 1350,
// even if the last target was 800.
void ApplicationModel::SetNextPigScore() {
    Values& v = values();
    v.NextPigScore = SaturatingAdd(v.CurrentScore, pigPerScore);
}

bool ApplicationModel::IsPigCanShow() {
    const Values& v = values();
    // Stays true once the target is reached, until SetNextPigScore moves it or the game is reset.
    return v.CurrentScore >= v.NextPigScore;
}

// ---- Records and settings ----

void ApplicationModel::SetHighestScore(int score) {
    Values& v = values();
    // An equal score is no record, so it causes neither a write nor a report.
    if (score <= v.HighestScore) return;
    v.HighestScore = score;
    // Never below what is stored, whoever stored it.
    if (auto* store = binding().store) store->RaiseInt("HighestScore", score);
    setUserProperty("best_score", std::to_string(score));
}

bool ApplicationModel::IsAudioOn() {
    // Any stored number other than 1 counts as off.
    return values().AudioOn == 1;
}

void ApplicationModel::SetAudioOn(bool isOn) {
    values().AudioOn = isOn ? 1 : 0;
    storeInt("AudioOn", values().AudioOn);
    applySound(isOn);
}

void ApplicationModel::TryRateUS(const std::function<bool()>& showRating) {
    Values& v = values();
    // The request is made only while the flag is 0, and the flag is set only after it answers
    // true, so a request that could not be shown is tried again on a later call.
    if (v.RateUsShowed != 0 || !showRating || !showRating()) return;
    v.RateUsShowed = 1;
    storeInt("RateUsShowed", 1);
}

void ApplicationModel::NextDifficulty() {
    Values& v = values();
    // Two separate positions are kept, chosen by the best score: at 799 the easy one advances, at
    // 800 the other. Crossing over leaves the easy position where it was.
    if (v.HighestScore >= 800) {
        v.DifficultyIndex = SaturatingAdd(v.DifficultyIndex, 1);
        storeInt("DifficultyIndex", v.DifficultyIndex);
    } else {
        v.EasyDifficultyIndex = SaturatingAdd(v.EasyDifficultyIndex, 1);
        storeInt("EasyDifficultyIndex", v.EasyDifficultyIndex);
    }
}

void ApplicationModel::SaveRescueStatus(int score, int peroid) {
    Values& v = values();
    v.LastFinishedScore = score;
    v.MidRescuePeriod = peroid;
    storeInt("LastFinishedScore", score);
    storeInt("MidRescuePeriod", peroid);
}

void ApplicationModel::MarkRotete() {
    Values& v = values();
    v.RotateRecord = SaturatingAdd(v.RotateRecord, 1);
    // Equality, not a minimum, makes the property go out once, on the step from 9 to 10. Later
    // turns only count in memory until a batch stores them.
    if (v.RotateRecord == 10) {
        storeInt("RotateRecord", 10);
        setUserProperty("turn", "True");
    }
    engine::Log::Info("MarkRotete " + std::to_string(v.RotateRecord));
}

void ApplicationModel::MarkBoom() {
    Values& v = values();
    v.BoomRecord = SaturatingAdd(v.BoomRecord, 1);
    if (v.BoomRecord == 2) {
        storeInt("BoomRecord", 2);
        setUserProperty("explod", "True");
    }
    engine::Log::Info("MarkBoom " + std::to_string(v.BoomRecord));
}

void ApplicationModel::ConfirmMarkStatusQuit() {
    const Values& v = values();
    setUserProperty("best_score", std::to_string(v.HighestScore));
    // More than 9 turns and more than 1 explosion are the thresholds of 10 and 2 used above; they
    // must change together or the two reports would disagree.
    setUserProperty("turn", truth(v.RotateRecord > 9));
    setUserProperty("explod", truth(v.BoomRecord > 1));
    setUserProperty("tutorial", truth(!ShouldTutorial()));
}

// ---- Tutorial flags ----

bool ApplicationModel::ShouldTutorial() {
    // Step 6 is the end: NextTutorialStep going from 5 to 6 turns this false, as does the
    // migration.
    return values().TutorialStep_1_0_16 < 6;
}

int ApplicationModel::GetTutorialStep() {
    return values().TutorialStep_1_0_16;
}

void ApplicationModel::NextTutorialStep() {
    int& step = values().TutorialStep_1_0_16;
    step = SaturatingAdd(step, 1);
    storeInt("TutorialStep_1_0_16", step);
    engine::Log::Info("TutorialStep_1_0_16: " + std::to_string(step));
}

// Reports the state without changing it, so the last NextTutorialStep must come first; at step 5
// it would send "False".
void ApplicationModel::TutorialFinished() {
    std::string finished = truth(!ShouldTutorial());
    engine::Log::Info("TutorialFinished! " + finished);
    setUserProperty("tutorial", finished);
}

void ApplicationModel::SetTutorialDiamondStep(int step) {
    values().TutorialDiamondStep = step;
    storeInt("TutorialDiamondStep", step);
    engine::Log::Info("TutorialDiamondStep: " + std::to_string(step));
}

void ApplicationModel::PighenghengHit() {
    values().TutorialPighengheng = 1;
    storeInt("TutorialPighengheng", 1);
}

namespace {

// The member pointer picks the field to set in memory, and the key must name that same field, or
// the flag would not be found on the next load.
void finishFlag(int ApplicationModel::Values::*flag, std::string_view key) {
    values().*flag = 1;
    storeInt(key, 1);
}

}  // namespace

bool ApplicationModel::NeedTutorialDiceHand() {
    return values().TutorialDiceHand == 0;
}

void ApplicationModel::TutorialDiceHandFinish() {
    finishFlag(&Values::TutorialDiceHand, "TutorialDiceHand");
}

bool ApplicationModel::NeedTutorialJigsawHand() {
    return values().TutorialJigsawHand == 0;
}

void ApplicationModel::TutorialJigsawHandFinish() {
    finishFlag(&Values::TutorialJigsawHand, "TutorialJigsawHand");
}

bool ApplicationModel::NeedTutorialSingeBomb() {
    return values().TutorialSingeBomb == 0;
}

// Until this runs, BombButton treats the bomb as the free first one and opens the lesson instead
// of an advertisement.
void ApplicationModel::TutorialSingeBombFinish() {
    finishFlag(&Values::TutorialSingeBomb, "TutorialSingeBomb");
}
