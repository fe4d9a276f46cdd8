/*
 * Plays cues on an AudioPlayer without a sound device and checks how long they last by stepping
 * the World. The fixture writes short WAV files and opens the player on their folder. Play then
 * picks one clip from each of a cue's groups and returns a handle that covers them together.
 * Further tests cover how a group picks its clips and how cues are parsed from JSON.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioPlayer.h"
#include "engine/core/Log.h"
#include "support/TestPaths.h"

namespace engine {
namespace {

constexpr float kStep = 1.0f / 60;

// A mono 16-bit PCM file of the given length.
void WriteWav(const std::filesystem::path& path, float seconds) {
    // Two bytes a sample: 0.25 s gives 2000 samples and 4000 bytes of data.
    const uint32_t rate = 8000, samples = static_cast<uint32_t>(rate * seconds), data = samples * 2;
    std::ofstream f(path, std::ios::binary);
    // Numbers are written in the machine's own byte order. WAV needs little-endian, so this works
    // only on such machines.
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    // The size leaves out the first 8 bytes of the file: 4 for "WAVE", 24 for the format chunk and
    // 8 for the data header make 36.
    u32(36 + data);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(data);
    // A sawtooth that repeats every 40 samples, 200 times a second. Its peak of 39 * 500 = 19500
    // fits in 16 signed bits.
    for (uint32_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>((i % 40) * 500));
}

// Each inner list becomes a group of its own, so {{"pop"}, {"tick"}} plays two clips at once and
// {{"pop", "tick"}} would play one of them.
AudioCueData Cue(std::vector<std::vector<std::string>> groups, bool looping = false) {
    AudioCueData cue;
    cue.looping = looping;
    for (auto& clips : groups) cue.groups.emplace_back(std::move(clips));
    return cue;
}

struct AudioFixture : ::testing::Test {
    // Declared before the world, so the folder outlives the player that reads from it.
    testing_support::TempDir dir{"pipsaw-audio"};
    World world;
    AudioPlayer& player = world.Get<AudioPlayer>();

    void SetUp() override {
        WriteWav(dir / "pop.wav", 0.25f);
        WriteWav(dir / "tick.wav", 0.5f);
        player.Open(world, dir.Path());
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) world.Step(kStep);
    }
};

TEST_F(AudioFixture, HeadlessRunsPlaySilentlyOnTheEngineClock) {
    ASSERT_TRUE(player.Silent());  // the tests run with the dummy driver
    AudioHandle both = player.Play(Cue({{"pop"}, {"tick"}}));
    EXPECT_EQ(player.PlayingCount(), 2);  // one clip per group
    // pop lasts 15 frames and tick 30. The handle goes on playing until the longer of the two has
    // ended.
    Run(14);
    EXPECT_EQ(player.PlayingCount(), 2);
    Run(1);  // pop's 0.25 s are over
    EXPECT_EQ(player.PlayingCount(), 1);
    EXPECT_TRUE(both.IsPlaying());
    Run(15);
    EXPECT_FALSE(both.IsPlaying());

    AudioHandle loop = player.Play(Cue({{"pop"}}, true));
    // Ten seconds, or 40 times the length of pop, so only looping can keep it alive.
    Run(600);
    EXPECT_TRUE(loop.IsPlaying());
    loop.Stop();
    EXPECT_FALSE(loop.IsPlaying());
    EXPECT_EQ(player.PlayingCount(), 0);
}

TEST_F(AudioFixture, SoundOffStopsLoopsAndPlaysNothing) {
    AudioHandle loop = player.Play(Cue({{"tick"}}, true));
    player.SetSoundOn(false);
    EXPECT_FALSE(loop.IsPlaying());
    // Play may still be called with the sound off; it returns a handle that is not playing.
    EXPECT_FALSE(player.Play(Cue({{"pop"}})).IsPlaying());
    EXPECT_EQ(player.PlayingCount(), 0);
    player.SetSoundOn(true);
    EXPECT_TRUE(player.Play(Cue({{"pop"}})).IsPlaying());
    // A volume above the range is brought down to 1.
    player.SetVolume(3);
    EXPECT_EQ(player.Volume(), 1);
}

TEST_F(AudioFixture, MissingSoundsAndEarlyCallsLogAndPlayNothing) {
    Log::Capture log;
    // Three failed attempts to play the same sound leave one line in the log.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(player.Play(Cue({{"nope"}})).IsPlaying());
    EXPECT_EQ(log.Count("cannot load sound nope"), 1);
    // One missing clip does not hold back the other groups.
    EXPECT_TRUE(player.Play(Cue({{"nope"}, {"pop"}})).IsPlaying());

    // This world's player has not been opened, unlike the one in the fixture.
    World other;
    AudioPlayer& closed = other.Get<AudioPlayer>();
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(closed.Play(Cue({{"pop"}})).IsPlaying());
    EXPECT_EQ(log.Count("Play before Open"), 1);
}

TEST_F(AudioFixture, HandleOutlivingItsPlayerIsHarmless) {
    AudioHandle handle;
    {
        World w;
        auto& p = w.Get<AudioPlayer>();
        p.Open(w, dir.Path());
        // A looping cue cannot end by itself, so the handle can stop playing only because its
        // world and player are gone.
        handle = p.Play(Cue({{"pop"}}, true));
        EXPECT_TRUE(handle.IsPlaying());
    }
    EXPECT_FALSE(handle.IsPlaying());
    handle.Stop();
}

TEST(AudioClipGroupTest, PicksInTheGroupsOrder) {
    // The fixed seed gives the same picks in every run.
    Random random(7);
    AudioClipGroup sequential{{"a", "b", "c"}, AudioClipGroup::Order::Sequential};
    std::string picked;
    for (int i = 0; i < 7; ++i) picked += *sequential.Pick(random);
    EXPECT_EQ(picked, "abcabca");

    AudioClipGroup noRepeat{{"a", "b", "c"}, AudioClipGroup::Order::RandomNoImmediateRepeat};
    AudioClipGroup anyOrder{{"a", "b", "c"}, AudioClipGroup::Order::Random};
    // Starts empty, which no clip name equals, so the first pick passes the check.
    std::string prev;
    std::map<std::string, int> seen;
    for (int i = 0; i < 300; ++i) {
        std::string next = *noRepeat.Pick(random);
        EXPECT_NE(next, prev);
        prev = next;
        ++seen[*anyOrder.Pick(random)];
    }
    EXPECT_EQ(seen.size(), 3u);
    // With a single clip there is nothing else to pick, so the repeat is allowed.
    AudioClipGroup single{{"only"}, AudioClipGroup::Order::RandomNoImmediateRepeat};
    EXPECT_EQ(*single.Pick(random), "only");
    EXPECT_EQ(*single.Pick(random), "only");
    EXPECT_EQ(AudioClipGroup{}.Pick(random), nullptr);
}

TEST(AudioCueDataTest, ParsesCuesAndRejectsBadOnes) {
    AudioCueData cue;
    EXPECT_EQ(AudioCueData::Parse(nlohmann::json::parse(R"({"looping": true, "groups": [
        {"order": "randomNoRepeat", "clips": ["a", "b"]}, {"clips": ["c"]}]})"),
                                  cue),
              "");
    EXPECT_TRUE(cue.looping);
    ASSERT_EQ(cue.groups.size(), 2u);
    EXPECT_EQ(cue.groups[0].order, AudioClipGroup::Order::RandomNoImmediateRepeat);
    EXPECT_EQ(cue.groups[1].clips, std::vector<std::string>{"c"});
    // An order that is text but unknown is an error, while the order of the wrong kind further
    // down only brings a warning and the default.
    for (const char* bad :
         {R"([])", R"({})", R"({"groups": [{"order": "shuffle", "clips": ["a"]}]})",
          R"({"groups": [{"clips": []}]})", R"({"groups": [{"clips": [1]}]})"})
        EXPECT_NE(AudioCueData::Parse(nlohmann::json::parse(bad), cue), "") << bad;
    // Optional fields of the wrong kind take their defaults, with a warning each.
    Log::Capture log;
    EXPECT_EQ(
        AudioCueData::Parse(
            nlohmann::json::parse(R"({"looping": 1, "groups": [{"order": 2, "clips": ["a"]}]})"),
            cue),
        "");
    EXPECT_FALSE(cue.looping);
    EXPECT_EQ(cue.groups[0].order, AudioClipGroup::Order::Sequential);
    EXPECT_EQ(log.Lines().size(), 2u);
}

}  // namespace
}  // namespace engine
