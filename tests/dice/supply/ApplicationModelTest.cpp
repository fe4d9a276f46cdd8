/*
 * Checks how the game's saved values are loaded from a key-value store, what is written back and
 * when, and which user properties are reported. The model is reached through static calls, so
 * binding a store decides what the next access loads, and binding the same store again plays the
 * part of a restart. Tests change the loaded values through a reference, call one operation, and
 * then look at memory, store and recorded analytics separately, because a change may reach one of
 * them without the others. The fixture ends the binding after each test, since the model is shared
 * by them all.
 */
#include "dice/supply/ApplicationModel.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/audio/AudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "services/RecordingAnalytics.h"
#include "services/StatisticsController.h"

namespace {

using Property = std::pair<std::string, std::string>;

class ApplicationModelTest : public ::testing::Test {
  protected:
    ApplicationModelTest() {
        auto service = std::make_unique<RecordingAnalytics>();
        // The plain pointer is taken before the move, which leaves the unique_ptr empty. The
        // component owns the recorder from then on, so the pointer is good for as long as the
        // world keeps that node.
        analytics = service.get();
        world.CreateNode("Statistics")
            .AddComponent<StatisticsController>()
            .SetService(std::move(service));
    }
    // Members are destroyed after this body has run, so the model lets go of the store and the
    // world while both still exist.
    ~ApplicationModelTest() override { ApplicationModel::Unbind(); }

    // Binds the store anew, so the next touch loads what it holds.
    ApplicationModel::Values& Load() {
        ApplicationModel::Bind(store, &world);
        return ApplicationModel::Get();
    }

    engine::World world;
    engine::KeyValueStore store;
    RecordingAnalytics* analytics = nullptr;
};

TEST_F(ApplicationModelTest, AFreshInstallStartsFromTheDefaults) {
    // Loading happens on the first touch after a bind, so the capture must be in place before Load
    // to see its line.
    engine::Log::Capture log;
    const auto& v = Load();
    EXPECT_TRUE(log.Contains("ApplicationModel loadOrInit"));
    EXPECT_EQ(ApplicationModel::GetTutorialStep(), 0);
    EXPECT_TRUE(ApplicationModel::ShouldTutorial());
    EXPECT_EQ(v.SingleBombCount, 3);
    EXPECT_EQ(v.NextPigScore, 400);
    EXPECT_EQ(v.GameStage, 1);
    EXPECT_EQ(v.CurrentMaxDicNum, 2);
    EXPECT_TRUE(ApplicationModel::IsAudioOn());
    EXPECT_TRUE(world.Get<engine::AudioPlayer>().SoundOn());
    EXPECT_TRUE(v.CurrenDiceNumGroup.empty());
    EXPECT_FALSE(v.CurrenDiceNumArray.has_value());
    EXPECT_FALSE(ApplicationModel::IsLoadSave());
    EXPECT_EQ(log.Count("loadOrInit"), 1) << "loads once";
}

// The first three numbers are stored before the load; the last three are the steps and the flag
// expected after it.
struct MigrationCase {
    int legacyStep, highest, current;
    int step, diamond, pig;
};

// An old step other than 0 carries over, with 5 becoming 6. From step 0, a best score of 10 is
// enough to jump to 6, while 9 is not. Either score reaching 400 also sets the diamond step to 3
// and the pig flag to 1; two scores of 399 are not added up, and an old step of 2 stays 2 even
// with a best of 400.
TEST_F(ApplicationModelTest, OlderInstallsAndExperiencedPlayersSkipFinishedTutorials) {
    const MigrationCase cases[] = {
        {0, 0, 0, 0, 0, 0},  {3, 0, 0, 3, 0, 0},   {5, 0, 0, 6, 0, 0},   {0, 9, 0, 0, 0, 0},
        {0, 10, 0, 6, 0, 0}, {0, 0, 400, 6, 3, 1}, {2, 400, 0, 2, 3, 1}, {0, 399, 399, 6, 0, 0},
    };
    for (const auto& c : cases) {
        engine::KeyValueStore fresh;
        fresh.SetInt("TutorialStep", c.legacyStep);
        fresh.SetInt("HighestScore", c.highest);
        fresh.SetInt("CurrentScore", c.current);
        ApplicationModel::Bind(fresh);
        const auto& v = ApplicationModel::Get();
        SCOPED_TRACE(testing::Message() << "legacy " << c.legacyStep << " best " << c.highest
                                        << " current " << c.current);
        EXPECT_EQ(v.TutorialStep_1_0_16, c.step);
        EXPECT_EQ(v.TutorialDiamondStep, c.diamond);
        EXPECT_EQ(v.TutorialPighengheng, c.pig);
        // The default of -1 tells a missing key from a stored 0: the step is written even when it
        // is 0, the pig flag only when it is set.
        EXPECT_EQ(fresh.GetInt("TutorialStep_1_0_16", -1), c.step) << "stored";
        EXPECT_EQ(fresh.GetInt("TutorialPighengheng", -1), c.pig ? 1 : -1);
    }
}

// A value under the newer key ends the matter: neither the old step 1 nor a best of 50, well over
// the 10 that skips the tutorial, replaces the 4.
TEST_F(ApplicationModelTest, AStoredTutorialStepIsKept) {
    store.SetInt("TutorialStep_1_0_16", 4);
    store.SetInt("TutorialStep", 1);
    store.SetInt("HighestScore", 50);
    EXPECT_EQ(Load().TutorialStep_1_0_16, 4);
}

TEST_F(ApplicationModelTest, TheGameInProgressIsStoredCompactlyAndReloaded) {
    auto& v = Load();
    v.CurrentScore = 120;
    v.CurrentMaxDicNum = 5;
    v.ReviveCount = 1;
    v.SingleBombCount = 2;
    v.NextPigScore = 400;
    v.CurrenDiceNumGroup = {1, 3};
    v.NextDiceNumGroup = {4};
    DiceNumArray board{};
    board[0][1] = 2;
    board[4][4] = 7;
    v.CurrenDiceNumArray = board;
    v.GameStep = 17;
    v.GameTime = 42.5f;
    v.RotateRecord = 3;
    ApplicationModel::SaveGameStatus();

    EXPECT_EQ(store.GetString("CurrenDiceNumGroup"), "[1,3]");
    EXPECT_EQ(store.GetString("NextDiceNumGroup"), "[4]");
    // The first index picks the inner list and the second the place in it, so board[0][1] is the
    // second number of the first list. Swapping them would turn a stored board on its diagonal.
    EXPECT_EQ(store.GetString("CurrenDiceNumArray"),
              "[[0,2,0,0,0],[0,0,0,0,0],[0,0,0,0,0],[0,0,0,0,0],[0,0,0,0,7]]");
    EXPECT_EQ(store.GetInt("RotateRecord"), 3);

    // Binding again makes the values come from the store, so the checks below cover both the
    // writing and the reading.
    const auto& again = Load();
    EXPECT_EQ(again.CurrentScore, 120);
    EXPECT_EQ(again.CurrentMaxDicNum, 5);
    EXPECT_EQ(again.ReviveCount, 1);
    EXPECT_EQ(again.SingleBombCount, 2);
    EXPECT_EQ(again.CurrenDiceNumGroup, (DiceNumGroup{1, 3}));
    EXPECT_EQ(again.NextDiceNumGroup, (DiceNumGroup{4}));
    EXPECT_EQ(again.CurrenDiceNumArray, board);
    EXPECT_EQ(again.GameStep, 17);
    EXPECT_FLOAT_EQ(again.GameTime, 42.5f);
    EXPECT_TRUE(ApplicationModel::IsLoadSave());
}

TEST_F(ApplicationModelTest, AResetGameIsStoredOnlyByTheNextSaveWithNoBoard) {
    auto& v = Load();
    v.CurrentScore = 350;
    v.CurrenDiceNumGroup = {2};
    v.CurrenDiceNumArray = DiceNumArray{};
    (*v.CurrenDiceNumArray)[1][1] = 3;
    v.SingleBombCount = 0;
    v.GameStep = 9;
    ApplicationModel::SaveGameStatus();

    // The reset changes the values in memory, which v still refers to, while the store keeps the
    // 350 points until the save further down.
    ApplicationModel::ResetGameStatus();
    EXPECT_EQ(store.GetInt("CurrentScore"), 350) << "a reset stores nothing";
    EXPECT_EQ(v.NextPigScore, 400);
    EXPECT_EQ(v.SingleBombCount, 3);
    EXPECT_EQ(v.CurrentMaxDicNum, 2);
    EXPECT_FALSE(ApplicationModel::IsLoadSave());

    ApplicationModel::SaveGameStatus();
    // Empty values are written out as the text null, which replaces the old game's board and
    // group; leaving the keys alone would bring them back on the next load.
    EXPECT_EQ(store.GetString("CurrenDiceNumArray"), "null");
    EXPECT_EQ(store.GetString("CurrenDiceNumGroup"), "null");
    EXPECT_FALSE(Load().CurrenDiceNumArray.has_value());
    EXPECT_TRUE(Load().CurrenDiceNumGroup.empty());
}

// The optional holds a board here, but one without dice. It is stored like no board at all, so the
// next load finds no game to resume in it.
TEST_F(ApplicationModelTest, AnAllEmptyBoardIsStoredAsNoBoard) {
    Load().CurrenDiceNumArray = DiceNumArray{};
    ApplicationModel::SaveGameStatus();
    EXPECT_EQ(store.GetString("CurrenDiceNumArray"), "null");
}

// Each text fails in its own way: a list cut short, an object in place of a list, and a board
// whose rows have the wrong number and length.
TEST_F(ApplicationModelTest, UnreadableStoredJsonReadsAsEmptyWithOneLogEach) {
    store.SetString("CurrenDiceNumGroup", "[1,");
    store.SetString("NextDiceNumGroup", "{\"a\":1}");
    store.SetString("CurrenDiceNumArray", "[[1,2],[3]]");
    store.SetInt("CurrentScore", 0);
    engine::Log::Capture log;
    const auto& v = Load();
    EXPECT_TRUE(v.CurrenDiceNumGroup.empty());
    EXPECT_TRUE(v.NextDiceNumGroup.empty());
    EXPECT_FALSE(v.CurrenDiceNumArray.has_value());
    EXPECT_EQ(log.Count("unreadable"), 3);
    // Asking about a saved game works on what was loaded; reading the texts again would raise the
    // count above 3.
    ApplicationModel::IsLoadSave();
    EXPECT_EQ(log.Count("unreadable"), 3);
}

// A held group has one or two dice. A single may be as high as 10, a pair has no number below 1 or
// above 7, and a resting board takes 0 for a free cell and numbers up to 9.
TEST_F(ApplicationModelTest, StoredGroupsAndBoardsTheGameCannotPlayReadAsEmpty) {
    // These are the last four rows of a board; each case puts its own first row and the outer
    // brackets around them.
    const std::string emptyBoard = "[0,0,0,0,0],[0,0,0,0,0],[0,0,0,0,0],[0,0,0,0,0]";
    struct Case {
        const char* key;
        std::string text;
        bool kept;
    } cases[] = {
        {"CurrenDiceNumGroup", "[1,2,3]", false},  // three dice: no holder takes them
        {"CurrenDiceNumGroup", "[0]", false},
        {"CurrenDiceNumGroup", "[11]", false},
        {"NextDiceNumGroup", "[-1,2]", false},
        {"NextDiceNumGroup", "[10,2]", false},  // the bomb only comes alone
        {"NextDiceNumGroup", "[8,1]", false},
        {"CurrenDiceNumGroup", "[10]", true},
        {"CurrenDiceNumGroup", "[9]", true},
        {"NextDiceNumGroup", "[6,7]", true},
        {"CurrenDiceNumArray", "[[11,0,0,0,0]," + emptyBoard + "]", false},
        {"CurrenDiceNumArray", "[[0,-1,0,0,0]," + emptyBoard + "]", false},
        {"CurrenDiceNumArray", "[[10,0,0,0,0]," + emptyBoard + "]", false},  // a resting bomb
        {"CurrenDiceNumArray", "[[9,7,0,0,0]," + emptyBoard + "]", true},
    };
    for (const Case& c : cases) {
        engine::KeyValueStore fresh;
        fresh.SetString(c.key, c.text);
        engine::Log::Capture log;
        ApplicationModel::Bind(fresh, &world);
        const auto& v = ApplicationModel::Get();
        const std::string key = c.key;
        // Each case stores one key, so only the field behind that key is looked at.
        const bool empty = key == "CurrenDiceNumArray"   ? !v.CurrenDiceNumArray.has_value()
                           : key == "CurrenDiceNumGroup" ? v.CurrenDiceNumGroup.empty()
                                                         : v.NextDiceNumGroup.empty();
        EXPECT_EQ(empty, !c.kept) << c.key << " " << c.text;
        // The exact count also shows that the two keys left out are read as empty without a log
        // line.
        EXPECT_EQ(log.Count("unreadable"), c.kept ? 0 : 1) << c.key << " " << c.text;
        // The store of this round ends with the loop body, so the model must let go of it first.
        ApplicationModel::Unbind();
    }
}

// Adding 1 to the largest int is undefined behaviour in C++, so a counter at the limit has to stay
// there.
TEST_F(ApplicationModelTest, CountersStopAtTheLargestNumber) {
    constexpr int kMax = std::numeric_limits<int>::max();
    using V = ApplicationModel::Values;
    struct Case {
        const char* name;
        int V::*from;  // set to the largest number
        void (*count)();
        // The same field as from in all cases but the last, where a score at the limit must not
        // push the next pig score past it.
        int V::*counted;
        int highest = 0;
    } cases[] = {
        {"GameStage", &V::GameStage, ApplicationModel::NextGamgeStage, &V::GameStage},
        {"RotateRecord", &V::RotateRecord, ApplicationModel::MarkRotete, &V::RotateRecord},
        {"BoomRecord", &V::BoomRecord, ApplicationModel::MarkBoom, &V::BoomRecord},
        {"TutorialStep_1_0_16", &V::TutorialStep_1_0_16, ApplicationModel::NextTutorialStep,
         &V::TutorialStep_1_0_16},
        {"EasyDifficultyIndex", &V::EasyDifficultyIndex, ApplicationModel::NextDifficulty,
         &V::EasyDifficultyIndex},
        {"DifficultyIndex", &V::DifficultyIndex, ApplicationModel::NextDifficulty,
         &V::DifficultyIndex, 800},
        {"NextPigScore", &V::CurrentScore, ApplicationModel::SetNextPigScore, &V::NextPigScore},
    };
    for (const Case& c : cases) {
        auto& v = Load();
        // Set for every case because NextDifficulty chooses its index by the best score: 0 counts
        // the easy one, 800 the other.
        v.HighestScore = c.highest;
        v.*c.from = kMax;
        // The first call must not pass the limit, and the second must not move off it.
        c.count();
        c.count();
        EXPECT_EQ(v.*c.counted, kMax) << c.name;
    }
}

// The final score is compared with the best in memory: 200 against 300 writes no best, 450 does.
TEST_F(ApplicationModelTest, AFinishedGamesSaveStoresABetterScoreAsTheBestInTheSameCommit) {
    auto& v = Load();
    v.HighestScore = 300;
    ApplicationModel::SaveGameStatus(200);
    EXPECT_FALSE(store.HasKey("HighestScore")) << "a lower final score leaves the best";
    ApplicationModel::SaveGameStatus(450);
    EXPECT_EQ(store.GetInt("HighestScore"), 450);
    EXPECT_EQ(v.HighestScore, 300) << "the game-over screen raises it in memory and reports it";
    // Memory still says 300, so 450 counts as a new best and is reported. Had the save raised it
    // there, this call would find nothing new to send.
    ApplicationModel::SetHighestScore(450);
    EXPECT_EQ(analytics->properties, (std::vector<Property>{{"best_score", "450"}}));
}

// A board without a free cell cannot be played on. The check therefore closes that game: the board
// goes, 900 is stored and sent as the best, the score returns to 0 and the stage moves from 1 to
// 2.
TEST_F(ApplicationModelTest, AFullStoredBoardCountsAsAFinishedGame) {
    DiceNumArray full;
    for (auto& column : full) column.fill(3);
    auto& v = Load();
    v.CurrenDiceNumArray = full;
    v.CurrentScore = 900;
    ApplicationModel::CheckCurrenDiceNumArray();
    EXPECT_FALSE(v.CurrenDiceNumArray.has_value());
    EXPECT_EQ(v.CurrentScore, 0);
    EXPECT_EQ(v.GameStage, 2);
    EXPECT_EQ(store.GetInt("GameStage"), 2);
    EXPECT_EQ(store.GetInt("HighestScore"), 900) << "the game ended with its board full";
    EXPECT_EQ(analytics->properties,
              (std::vector<Property>{{"best_score", "900"}, {"max_level", "2"}}));

    // One free cell is enough for the board to count as a game still in progress.
    full[2][2] = 0;
    v.CurrenDiceNumArray = full;
    ApplicationModel::CheckCurrenDiceNumArray();
    EXPECT_TRUE(v.CurrenDiceNumArray.has_value()) << "a board with room is kept";
}

// The turn property goes out once although the count runs to 12, and a best score that is equal or
// lower sends nothing.
TEST_F(ApplicationModelTest, RecordsSendTheirUserPropertiesOnce) {
    Load();
    for (int i = 0; i < 12; ++i) ApplicationModel::MarkRotete();
    for (int i = 0; i < 3; ++i) ApplicationModel::MarkBoom();
    ApplicationModel::SetHighestScore(500);
    ApplicationModel::SetHighestScore(500);
    ApplicationModel::SetHighestScore(20);
    EXPECT_EQ(analytics->properties,
              (std::vector<Property>{{"turn", "True"}, {"explod", "True"}, {"best_score", "500"}}));
    // Turns 11 and 12 are counted in memory only, so the store stays at 10.
    EXPECT_EQ(store.GetInt("RotateRecord"), 10) << "stored when it reached 10";
    EXPECT_EQ(store.GetInt("HighestScore"), 500);

    // Cleared so that the list holds just what the quit sends: all four properties again, with the
    // tutorial still unfinished.
    analytics->properties.clear();
    ApplicationModel::ConfirmMarkStatusQuit();
    EXPECT_EQ(
        analytics->properties,
        (std::vector<Property>{
            {"best_score", "500"}, {"turn", "True"}, {"explod", "True"}, {"tutorial", "False"}}));
}

// 799 still counts the easy index and 800 the other one, so one call and two calls leave 1 and 2.
// Both are stored without a separate save.
TEST_F(ApplicationModelTest, TheNextDifficultyFollowsTheBestScore) {
    auto& v = Load();
    v.HighestScore = 799;
    ApplicationModel::NextDifficulty();
    v.HighestScore = 800;
    ApplicationModel::NextDifficulty();
    ApplicationModel::NextDifficulty();
    EXPECT_EQ(store.GetInt("EasyDifficultyIndex"), 1);
    EXPECT_EQ(store.GetInt("DifficultyIndex"), 2);
}

TEST_F(ApplicationModelTest, TheSoundSettingIsStoredAndSwitchesTheAudioPlayer) {
    Load();
    ApplicationModel::SetAudioOn(false);
    EXPECT_FALSE(world.Get<engine::AudioPlayer>().SoundOn());
    EXPECT_EQ(store.GetInt("AudioOn", -1), 0);
    Load();
    EXPECT_FALSE(ApplicationModel::IsAudioOn());
    // The player is switched on behind the model's back; binding must bring it back to the stored
    // setting.
    world.Get<engine::AudioPlayer>().SetSoundOn(true);
    Load();
    EXPECT_FALSE(world.Get<engine::AudioPlayer>().SoundOn())
        << "binding applies the stored setting";
}

TEST_F(ApplicationModelTest, TutorialFlagsAreStoredWhenTheyChange) {
    Load();
    for (int i = 0; i < 6; ++i) ApplicationModel::NextTutorialStep();
    ApplicationModel::TutorialFinished();
    ApplicationModel::TutorialSingeBombFinish();
    ApplicationModel::SaveRescueStatus(640, 5);
    bool shown = false;
    // The callback's result says whether the question was shown. True is remembered, so the second
    // callback must not run.
    ApplicationModel::TryRateUS([&] { return shown = true; });
    ApplicationModel::TryRateUS([] {
        ADD_FAILURE() << "asked again";
        return true;
    });
    EXPECT_TRUE(shown);
    EXPECT_FALSE(ApplicationModel::ShouldTutorial());
    EXPECT_EQ(analytics->properties, (std::vector<Property>{{"tutorial", "True"}}));

    // No general save came before this, so each value below must have been stored by the call that
    // changed it.
    Load();
    EXPECT_EQ(ApplicationModel::GetTutorialStep(), 6);
    EXPECT_FALSE(ApplicationModel::NeedTutorialSingeBomb());
    // Nothing above finished the dice hand tutorial, so it is still due, unlike the bomb one.
    EXPECT_TRUE(ApplicationModel::NeedTutorialDiceHand());
    EXPECT_EQ(ApplicationModel::Get().LastFinishedScore, 640);
    EXPECT_EQ(ApplicationModel::Get().MidRescuePeriod, 5);
    EXPECT_EQ(ApplicationModel::Get().RateUsShowed, 1);
}

}  // namespace
