/*
 * Checks that each world yields one instance per singleton type: one already in the scene is taken
 * over, otherwise one is made under the persistent root, and either outlives a scene reset.
 */
#include <gtest/gtest.h>

#include "core/Singleton.h"
#include "engine/core/Log.h"

namespace {

struct Music : Singleton<Music> {};

TEST(Singleton, MadeOnFirstUseUnderThePersistentRootAndKeptAcrossSceneResets) {
    engine::World world;
    Music& music = Music::Instance(world);
    EXPECT_EQ(music.GetNode().Parent(), &world.PersistentRoot());
    world.ResetScene();
    world.Step(1.0f / 60);
    EXPECT_EQ(&Music::Instance(world), &music);
}

TEST(Singleton, TheOneInTheSceneIsFoundAndKept) {
    engine::World world;
    auto& placed = world.CreateNode("Audio").AddComponent<Music>();
    EXPECT_EQ(&Music::Instance(world), &placed);
    // The instance was looked up before the reset, so what is tested is the survival of one
    // already found.
    world.ResetScene();
    world.Step(1.0f / 60);
    EXPECT_TRUE(placed.IsAlive());
}

TEST(Singleton, SeveralInTheSceneAreAllDestroyedWithAnError) {
    engine::World world;
    auto& a = world.CreateNode("A").AddComponent<Music>();
    auto& b = world.CreateNode("B").AddComponent<Music>();
    engine::Log::Capture log;
    Music& music = Music::Instance(world);
    // Neither duplicate is preferred: both go, and the instance returned is a third, fresh one.
    EXPECT_FALSE(a.IsAlive());
    EXPECT_FALSE(b.IsAlive());
    EXPECT_TRUE(music.IsAlive());
    EXPECT_TRUE(log.Contains("2 instances"));
}

TEST(Singleton, EachWorldHasItsOwn) {
    engine::World one, two;
    EXPECT_NE(&Music::Instance(one), &Music::Instance(two));
}

}  // namespace
