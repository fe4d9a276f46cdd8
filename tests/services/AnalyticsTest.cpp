/*
 * Checks how an event channel turns a list of raised values into an analytics event, and what
 * happens when the list does not fit. A raise goes from the channel through the statistics
 * controller of the given world to the service installed there. A recording service keeps the
 * events for the tests to read, while refused raises are recognised by the captured log. The last
 * tests load channels from the project's configuration and write events to a file as JSON lines.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Json.h"
#include "services/EventLogChannelSO.h"
#include "services/JsonLinesAnalytics.h"
#include "services/RecordingAnalytics.h"
#include "services/StatisticsController.h"
#include "support/TestPaths.h"

namespace {

// The world owns the controller and, through it, the recording service, so `sent` is only
// borrowed.
struct Analytics : ::testing::Test {
    engine::World world;
    RecordingAnalytics* sent = nullptr;
    EventLogChannelSO channel;

    Analytics() {
        auto service = std::make_unique<RecordingAnalytics>();
        sent = service.get();
        world.CreateNode("Statistics")
            .AddComponent<StatisticsController>()
            .SetService(std::move(service));
        channel.EventName = "game_finish";
        // The number after each name is its type: 1 takes an int and 2 a float, as the error
        // messages in the tests below show.
        channel.eventParams = {{"level", 1}, {"score", 1}, {"time", 2}};
    }
};

TEST_F(Analytics, ARaiseSendsTheDeclaredValuesByKey) {
    engine::Log::Capture log;
    // Values are matched to the declared parameters by position, so 3 becomes the level, 1250 the
    // score and 81.5 the time.
    channel.RaiseLog(world, {3, 1250, 81.5f});
    ASSERT_EQ(sent->events.size(), 1u);
    EXPECT_EQ(sent->events[0].id, "game_finish");
    EXPECT_EQ(sent->events[0].attributes,
              (AnalyticsAttributes{{"level", 3}, {"score", 1250}, {"time", 81.5f}}));
    EXPECT_TRUE(log.Contains("UpLoading Event game_finish"));
    EXPECT_TRUE(log.Contains("score: 1250"));
    EXPECT_EQ(log.Count("**********   Event Params   **********"), 2);
}

TEST_F(Analytics, WrongValuesDropTheEventAndKeepWhatWasSetBefore) {
    engine::Log::Capture log;
    // Two values for three parameters: the count is wrong, so the event is refused.
    channel.RaiseLog(world, {3, 1250});
    EXPECT_TRUE(log.Contains("Raise Log game_finish Do Not Got Right Params!!!"));

    channel.RaiseLog(world, {4, std::string("1250"), 2.0f});
    EXPECT_TRUE(log.Contains("Raise Log score Need Type Int But Got Type String"));
    // The literal 2.0 is a double, and it is refused for a float parameter instead of being
    // converted.
    channel.RaiseLog(world, {5, 10, 2.0});
    EXPECT_TRUE(log.Contains("Raise Log time Need Type Float But Got Type Double"));
    EXPECT_TRUE(sent->events.empty());
    // The last raise stored 5 and 10 before it failed at the time; nothing is rolled back.
    EXPECT_EQ(channel.Attrs()->at("level"), AnalyticsValue(5)) << "set before the faulty value";
    // The raise before had a valid time after its faulty score. That it was not stored shows that
    // handling stops at the first faulty value.
    EXPECT_EQ(channel.Attrs()->count("time"), 0u);

    // A complete raise overwrites all the leftovers, so none of them reach the service.
    channel.RaiseLog(world, {6, 20, 1.0f});
    ASSERT_EQ(sent->events.size(), 1u);
    EXPECT_EQ(sent->events[0].attributes,
              (AnalyticsAttributes{{"level", 6}, {"score", 20}, {"time", 1.0f}}));
}

TEST_F(Analytics, AChannelWithoutParametersSendsOnlyItsName) {
    EventLogChannelSO bare;
    bare.EventName = "menu_open";
    // Surplus values do not drop the event when no parameters are declared, unlike missing values
    // for declared ones.
    bare.RaiseLog(world, {1, std::string("ignored")});
    ASSERT_EQ(sent->events.size(), 1u);
    EXPECT_EQ(sent->events[0].id, "menu_open");
    EXPECT_TRUE(sent->events[0].attributes.empty());
}

TEST_F(Analytics, UnknownParameterTypesCountAsText) {
    // 9 is neither of the numbers used for int and float above, and a string is accepted for it.
    channel.eventParams = {{"prop", 9}};
    channel.RaiseLog(world, {std::string("Diamond")});
    ASSERT_EQ(sent->events.size(), 1u);
    EXPECT_EQ(sent->events[0].attributes.at("prop"), AnalyticsValue(std::string("Diamond")));
}

TEST_F(Analytics, AWatcherHearsSentEventsByChannelNameAndNotDroppedOnes) {
    std::vector<std::pair<std::string, std::vector<AnalyticsValue>>> heard;
    world.Get<RaisedEventLog>().Listen(
        [&](std::string_view name, const std::vector<AnalyticsValue>& values) {
            // The name arrives as a view, so it is copied to outlive the call.
            heard.emplace_back(std::string(name), values);
        });
    channel.ChannelName = "gameFinishLogSO";
    channel.RaiseLog(world, {3, 1250, 81.5f});
    channel.RaiseLog(world, {3, 1250});  // dropped: wrong count
    EventLogChannelSO bare;
    bare.EventName = "menu_open";
    bare.RaiseLog(world, {1});
    // Three raises were made, but the one with the wrong count is not passed on.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].first, "gameFinishLogSO");
    EXPECT_EQ(heard[0].second, (std::vector<AnalyticsValue>{3, 1250, 81.5f}));
    EXPECT_EQ(heard[1].first, "menu_open") << "a channel without a scene name goes by its event";
    // The surplus value 1 is left out here as well: the watcher gets what was sent, not what was
    // passed in.
    EXPECT_TRUE(heard[1].second.empty());
}

TEST(AnalyticsWithoutController, TheEventIsDroppedWithAnError) {
    // This world has no statistics node, so the raise finds no controller to hand the event to.
    engine::World world;
    EventLogChannelSO channel;
    channel.EventName = "game_start";
    engine::Log::Capture log;
    channel.RaiseLog(world, {});
    EXPECT_TRUE(log.Contains("StatisticsController Do Not Found"));
}

TEST(AnalyticsConfig, ShippedChannelsLoadAndMissingOnesReport) {
    // The path leads to the configuration in the source tree, so a renamed or removed channel
    // there fails this test.
    auto file = testing_support::SourceDir() / "config" / "analytics.json";
    EventLogChannelSO finish;
    ASSERT_TRUE(LoadEventLogChannel(file, "gameFinishLogSO", finish));
    EXPECT_EQ(finish.ChannelName, "gameFinishLogSO");
    EXPECT_EQ(finish.EventName, "game_finish");
    // Stops the test before the fifth parameter is read from a shorter list.
    ASSERT_EQ(finish.eventParams.size(), 5u);
    EXPECT_EQ(finish.eventParams[4].Type(), EventParamType::Float);
    for (const char* name :
         {"gameStartLogSO", "gameContinueLogSO", "gameReviveLogSO", "propUseLogSO", "prop_use_log",
          "game_start", "game_continue", "game_finish"}) {
        // A fresh channel for each name keeps one load from hiding the failure of another.
        EventLogChannelSO channel;
        EXPECT_TRUE(LoadEventLogChannel(file, name, channel)) << name;
    }
    engine::Log::Capture log;
    EventLogChannelSO none;
    EXPECT_FALSE(LoadEventLogChannel(file, "nothing", none));
    EXPECT_TRUE(log.Contains("Analytics channel nothing not loaded"));
}

TEST(JsonLinesAnalytics, EventsAndPropertiesAreAppendedAsOneObjectPerLine) {
    testing_support::TempDir dir("analytics");
    std::string path = (dir / "analytics.jsonl").string();
    {
        // The inner scope destroys this sink before the second one opens the same file.
        JsonLinesAnalytics sink(path);
        sink.LogEvent("game_finish", {{"level", 2}, {"time", 0.1f}, {"who", std::string("x")}});
    }
    JsonLinesAnalytics again(path);  // a later run appends
    again.SetUserProperty("best_score", "640");
    // The second sink is still open here, so its line must reach the file without waiting for its
    // destruction.
    std::ifstream in(path);
    std::string first, second, rest;
    std::getline(in, first);
    std::getline(in, second);
    // The float must be written as 0.1, not with the extra digits it would show when widened to a
    // double.
    EXPECT_EQ(first, R"({"event":"game_finish","attributes":{"level":2,"time":0.1,"who":"x"}})");
    EXPECT_EQ(second, R"({"user_property":"best_score","value":"640"})");
    // A failed third read proves that there is no further line, not even an empty one.
    EXPECT_FALSE(std::getline(in, rest));

    engine::Log::Capture log;
    // The folder in this path was not created, so the file cannot be opened.
    JsonLinesAnalytics nowhere((dir / "missing" / "a.jsonl").string());
    nowhere.SetUserProperty("a", "b");
    nowhere.SetUserProperty("a", "b");
    // Two writes fail but only one message appears, so a lasting failure does not flood the log.
    EXPECT_EQ(log.Count("cannot be written"), 1);
}

}  // namespace
