/*
 * Loads scenes made of small build steps and checks the progress, the moment of activation and the
 * fate of the old scene. A registered factory returns the steps for a root node, an async load
 * runs one of them per World::Step, and the finished scene then replaces the active one unless it
 * is held back.
 */
#include <gtest/gtest.h>

#include "engine/app/SceneManager.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

struct Scenes : ::testing::Test {
    World world;
    SceneManager& scenes = world.Get<SceneManager>();
    Scenes() { scenes.Bind(world); }
    void Register(const std::string& name, int steps) {
        // The factory runs after Register has returned, so it keeps its own copy of steps. The
        // steps hold the root by reference and must not outlive it.
        scenes.Register(name, [steps](Node& root) {
            std::vector<SceneStep> out;
            for (int i = 0; i < steps; ++i)
                out.push_back([&root, i] { root.CreateChild("part" + std::to_string(i)); });
            return out;
        });
    }
};

// The loading screen waits for exactly 0.9 before it lets a scene in.
TEST_F(Scenes, HeldLoadReportsExactlyNinetyPercentOnceBuilt) {
    for (int steps : {0, 1, 3, 6, 7, 10}) {
        Register("S" + std::to_string(steps), steps);
        auto load = scenes.LoadSceneAsync("S" + std::to_string(steps));
        ASSERT_TRUE(load);
        load->allowSceneActivation = false;
        // One frame more than there are steps, so that even a scene without steps gets a frame.
        // The comparison with 0.9f is exact on purpose, which is why counts that divide unevenly,
        // such as 7, are included.
        for (int i = 0; i <= steps; ++i) world.Step(1 / 60.f);
        EXPECT_EQ(load->progress, 0.9f) << steps << " steps";
        EXPECT_FALSE(load->isDone);
        load->allowSceneActivation = true;
        world.Step(1 / 60.f);
        EXPECT_TRUE(load->isDone);
        EXPECT_EQ(scenes.ActiveSceneName(), "S" + std::to_string(steps));
    }
}

TEST_F(Scenes, ActivationReplacesTheOldSceneAndBuildsOneStepAFrame) {
    Register("A", 1);
    Register("B", 3);
    ASSERT_TRUE(scenes.LoadScene("A"));
    Node* a = scenes.ActiveSceneRoot();
    Weak<Node> oldScene(a);
    auto load = scenes.LoadSceneAsync("B");
    world.Step(1 / 60.f);
    // One of three steps is done, and building covers the first 0.9 of the progress: 0.9 / 3 =
    // 0.3.
    EXPECT_NEAR(load->progress, 0.3f, 1e-6);
    EXPECT_EQ(scenes.ActiveSceneRoot(), a) << "the old scene runs while the new one builds";
    world.Step(1 / 60.f);
    world.Step(1 / 60.f);
    // Activation comes in the same frame as the last step, with no extra one.
    EXPECT_TRUE(load->isDone);
    EXPECT_EQ(scenes.ActiveSceneRoot()->ChildCount(), 3);
    EXPECT_FALSE(oldScene) << "the old scene is destroyed";
}

TEST_F(Scenes, UnknownSceneIsRefusedWithALog) {
    Log::Capture log;
    EXPECT_FALSE(scenes.LoadSceneAsync("Nope"));
    EXPECT_FALSE(scenes.LoadScene("Nope"));
    EXPECT_TRUE(log.Contains("Scene 'Nope'"));
}

}  // namespace
