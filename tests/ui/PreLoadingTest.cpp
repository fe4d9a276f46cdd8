/*
 * Drives the loading screen with a hand-fed scene load and checks its percent text, its slider,
 * the moment it allows activation and the hand-over to the main scene. Each test builds a
 * LoadingScreen, prepares the loader or the world's scene manager while the screen is still
 * inactive, then activates it and steps the world a sixtieth of a second at a time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/SceneManager.h"
#include "engine/core/World.h"
#include "ui/PreLoading.h"

namespace {

constexpr float kFrame = 1.0f / 60;

struct LoadingScreen {
    engine::World world;
    // Created inactive, so the constructor and the test can wire the component before
    // SetActive(true) starts it.
    engine::Node& screen = world.CreateNode("PreLoading", false);
    engine::Slider& slider = screen.CreateChild("Slider").AddComponent<engine::Slider>();
    engine::Text& percent = screen.CreateChild("Percent").AddComponent<engine::Text>();
    PreLoading& loading = screen.AddComponent<PreLoading>();

    LoadingScreen() {
        loading.slider = &slider;
        loading.precentText = &percent;
    }
};

TEST(PreLoading, AQuickLoadShows99PercentUntil0Point8Seconds) {
    LoadingScreen s;
    auto load = std::make_shared<engine::SceneLoad>();
    s.loading.loadSceneAsync = [&](const std::string&) { return load; };
    s.screen.SetActive(true);

    // The build is over after 0.1 s and then holds at 0.9 until it may activate.
    std::vector<std::string> texts;
    double activatedAt = -1;
    for (int frame = 1; frame <= 60 && !load->isDone; ++frame) {
        // Frame 1 reports 0 and frame 7 reaches 0.15 * 6 = 0.9, where the minimum holds it.
        load->progress = std::min(0.9f, 0.15f * static_cast<float>(frame - 1));
        s.world.Step(kFrame);
        texts.push_back(s.percent.text);
        // Plays the engine's part: the load completes only once the screen has allowed activation.
        if (load->allowSceneActivation && load->progress >= 0.9f) {
            load->isDone = true;
            activatedAt = s.world.GetTime().time;
        }
    }
    EXPECT_GE(activatedAt, 0.8 - 1e-6);
    // 0.8 s are 48 frames, so activation may come at most one frame late.
    EXPECT_LT(activatedAt, 0.8 + kFrame);
    ASSERT_GE(texts.size(), 40u);
    for (size_t i = 7; i < texts.size(); ++i) EXPECT_EQ(texts[i], "99%") << "frame " << i + 1;
    s.world.Step(kFrame);
    EXPECT_EQ(texts.back(), s.percent.text);  // done: the sequence writes no more
}

TEST(PreLoading, StartsTheMainSceneOnTheWorldsSceneManager) {
    LoadingScreen s;
    auto& scenes = s.world.Get<engine::SceneManager>();
    scenes.Bind(s.world);
    scenes.Register("MainScene",
                    [](engine::Node&) { return std::vector<engine::SceneStep>{[] {}}; });
    // Taken before activation, because s.loading dangles once the scene switch destroys the
    // component.
    engine::Weak<PreLoading> loading(&s.loading);
    s.screen.SetActive(true);
    for (int frame = 0; frame < 60 && scenes.ActiveSceneName().empty(); ++frame)
        s.world.Step(kFrame);
    EXPECT_EQ(scenes.ActiveSceneName(), "MainScene");
    EXPECT_GE(s.world.GetTime().time, 0.8 - 1e-6);
    EXPECT_FALSE(loading);  // the loading scene made way for the main scene
}

TEST(PreLoading, ShowsTheIntegerPercentOfTheProgress) {
    LoadingScreen s;
    auto load = std::make_shared<engine::SceneLoad>();
    std::vector<std::string> requested;
    s.loading.loadSceneAsync = [&](const std::string& name) {
        requested.push_back(name);
        return load;
    };
    s.screen.SetActive(true);
    s.world.Step(kFrame);
    EXPECT_EQ(requested, std::vector<std::string>{"MainScene"});
    EXPECT_FALSE(load->allowSceneActivation);

    struct Case {
        float progress;
        const char* text;
        float slider;
    };
    // A progress of 0.9 counts as loaded and shows as 99%, with the slider at 0.99.
    for (Case c : {Case{0.5f, "50%", 0.5f}, Case{0.07f, "7%", 0.07f}, Case{0.9f, "99%", 0.99f}}) {
        load->progress = c.progress;
        s.world.Step(kFrame);
        EXPECT_EQ(s.percent.text, c.text) << c.progress;
        EXPECT_FLOAT_EQ(s.slider.Value(), c.slider);
    }
    // Only four frames have run, about 0.07 s.
    EXPECT_FALSE(load->allowSceneActivation);  // 0.8 s have not passed yet
}

}  // namespace
