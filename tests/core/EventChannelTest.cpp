/*
 * Checks the path from a raised event to its receivers. A channel calls its subscribers directly,
 * in the order they joined, and a listener component joins or leaves its channel as it becomes
 * enabled or disabled. Each test raises distinct values and compares what was recorded, so a
 * missing, extra or misplaced call shows up in the list. The audio channel differs in having a
 * single handler that returns a handle.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/AudioCueEventChannelSO.h"
#include "core/EventListener.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {

TEST(EventChannelSO, RaisingWithoutSubscribersDoesNothing) {
    VoidEventChannelSO v;
    IntEventChannelSO i;
    Vector3EventChannelSO p;
    v.RaiseEvent();
    i.RaiseEvent(4);
    p.RaiseEvent({1, 2, 3});
    EXPECT_FALSE(i.HasSubscribers());
}

TEST(EventChannelSO, CallsEverySubscriberInOrderUntilUnsubscribed) {
    IntEventChannelSO channel;
    std::vector<int> heard;
    int first = channel.Subscribe([&](int v) { heard.push_back(v); });
    channel.Subscribe([&](int v) { heard.push_back(v * 10); });
    channel.RaiseEvent(3);
    channel.Unsubscribe(first);
    channel.RaiseEvent(4);
    // Raising 3 reaches both subscribers and gives 3, then 30; once the first has left, raising 4
    // gives only 40.
    EXPECT_EQ(heard, (std::vector<int>{3, 30, 40}));
}

TEST(EventListener, ForwardsOnlyWhileEnabled) {
    engine::World world;
    IntEventChannelSO channel;
    // The node starts inactive, so the listener can be given its channel before it first
    // subscribes.
    engine::Node& screen = world.CreateNode("InGame", false);
    auto& listener = screen.AddComponent<IntEventListener>();
    listener._channel = &channel;
    std::vector<int> scores;
    listener.OnEventRaised = [&](int s) { scores.push_back(s); };

    channel.RaiseEvent(1);  // inactive: not subscribed yet
    screen.SetActive(true);
    channel.RaiseEvent(2);
    listener.SetEnabled(false);
    channel.RaiseEvent(3);
    listener.SetEnabled(true);
    channel.RaiseEvent(4);
    listener.Destroy();
    // Destroying the listener must also take it off the channel, so 5 is not heard.
    channel.RaiseEvent(5);
    EXPECT_EQ(scores, (std::vector<int>{2, 4}));
    EXPECT_FALSE(channel.HasSubscribers());
}

TEST(EventListener, SurvivesItsChannelGoingFirst) {
    engine::World world;
    engine::Node& node = world.CreateNode("Fx");
    auto& listener = node.AddComponent<Vector3EventListener>();
    {
        Vector3EventChannelSO channel;
        // The listener was enabled on creation without a channel; switching it off and on makes it
        // subscribe to the one set in between.
        listener.SetEnabled(false);
        listener._channel = &channel;
        listener.SetEnabled(true);
        EXPECT_TRUE(channel.HasSubscribers());
    }
    listener.SetEnabled(false);  // must not reach the dead channel
    SUCCEED();
}

}  // namespace

namespace {

TEST(AudioCueEventChannelSO, WarnsWithoutAPlayerAndOtherwisePassesTheDefaultConfiguration) {
    AudioCueEventChannelSO channel;
    AudioCueSO pop;
    {
        engine::Log::Capture log;
        channel.RaiseEvent(pop);
        EXPECT_EQ(log.Lines().size(), 1u);
    }
    // A value set by the test shows that the request carries the channel's own configuration when
    // the caller passes none.
    channel._defaultConfiguration.volume = 0.25f;
    std::vector<float> volumes;
    channel.OnAudioCueRequested = [&](const AudioCueSO& cue, const engine::AudioConfiguration& c,
                                      engine::Vec3) {
        EXPECT_EQ(&cue, &pop);
        volumes.push_back(c.volume);
        return engine::AudioHandle{};
    };
    channel.RaiseEvent(pop, {1, 2, 0});
    EXPECT_EQ(volumes, std::vector<float>{0.25f});
}

}  // namespace
