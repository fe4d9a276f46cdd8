/*
 * Checks how pools hand out, take back and create objects. A pool is a stack over a factory:
 * requests take the top, returns go on top, and the factory is asked only when the stack is empty.
 * Component pools also move their members between a hidden container node and the scene, and the
 * sprite pool sets the look at each request.
 */
#include <gtest/gtest.h>

#include "core/NodeFactorySO.h"
#include "core/SpriteRendererPoolSO.h"
#include "engine/core/Log.h"

namespace {

// Numbers its products 1, 2, 3, so a value tells which object was handed out and `made` how often
// the factory ran.
struct Counter : FactorySO<int> {
    int made = 0;
    int Create() override { return ++made; }
};

TEST(PoolSO, ReusesTheLastReturnedObjectFirstAndMakesNewOnesWhenEmpty) {
    Counter factory;
    PoolSO<int> pool("Numbers", &factory);
    pool.Prewarm(2);
    EXPECT_EQ(factory.made, 2);
    int a = pool.Request();
    int b = pool.Request();
    EXPECT_EQ(a, 2);  // the last made is on top
    EXPECT_EQ(b, 1);
    EXPECT_EQ(pool.Request(), 3);  // empty: a new one, never a refusal
    pool.Return(a);
    pool.Return(b);
    // 2 went back first and 1 after it, so 1 comes out first; both are reused and the factory
    // count stays at 3.
    EXPECT_EQ(pool.Request(), b);
    EXPECT_EQ(pool.Request(), a);
    EXPECT_EQ(factory.made, 3);
}

TEST(PoolSO, PrewarmsOnceAndWarnsOnEverySecondCall) {
    Counter factory;
    PoolSO<int> pool("Dice", &factory);
    engine::Log::Capture log;
    pool.Prewarm(3);
    pool.Prewarm(5);
    // The second call adds nothing, not even the two that 5 would need beyond 3.
    EXPECT_EQ(factory.made, 3);
    EXPECT_EQ(pool.IdleCount(), 3);
    EXPECT_EQ(log.Count("Pool Dice has already been prewarmed."), 1);
}

struct Marker : engine::Component {};

// The members are destroyed in reverse order, so the pool goes before the factory it points to,
// and the factory before its world.
struct ComponentPoolFixture : testing::Test {
    engine::World world;
    NodeFactorySO<Marker> factory{
        world, "Marker", [](engine::Node& n) -> Marker& { return n.AddComponent<Marker>(); }};
    ComponentPoolSO<Marker> pool{"MarkerPool", &factory};
};

TEST_F(ComponentPoolFixture, IdleMembersWaitHiddenUnderTheContainerAndShowWhenRequested) {
    pool.Prewarm(2);
    engine::Node* container = pool.Container();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->Name(), "MarkerPool");
    ASSERT_EQ(container->ChildCount(), 2);
    EXPECT_FALSE(container->GetChild(0)->ActiveSelf());

    Marker* m = pool.Request();
    EXPECT_TRUE(m->GetNode().ActiveInHierarchy());
    engine::Node& board = world.CreateNode("Board");
    m->GetNode().SetParent(&board);

    pool.Return(m);
    EXPECT_EQ(m->GetNode().Parent(), container);
    EXPECT_FALSE(m->GetNode().ActiveSelf());
    EXPECT_EQ(pool.Request(), m);
}

TEST_F(ComponentPoolFixture, MakesFreshMembersOnceTheContainerWasDestroyed) {
    engine::Node& scene = world.CreateNode("Level");
    // The container now hangs under the level node, so destroying the level takes the two idle
    // members with it.
    pool.SetParent(scene);
    pool.Prewarm(2);
    scene.Destroy();
    world.Step(1.0f / 60);
    Marker* m = pool.Request();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->IsAlive());
    pool.Return(m);
    ASSERT_NE(pool.Container(), nullptr);
    EXPECT_EQ(m->GetNode().Parent(), pool.Container());
}

TEST(SpriteRendererPoolSO, EveryRequestedSpriteGetsTheConfiguredPictureAndColour) {
    engine::World world;
    NodeFactorySO<engine::SpriteRenderer> factory{
        world, "Highlight", [](engine::Node& n) -> engine::SpriteRenderer& {
            return n.AddComponent<engine::SpriteRenderer>();
        }};
    SpriteRendererPoolSO pool("Highlights", &factory);
    pool.sprite = std::make_shared<engine::Sprite>();
    pool.color = {1, 0, 0, 0.5f};

    engine::SpriteRenderer* r = pool.Request();
    // Spoiling both values while the sprite is out shows that the next request sets them again,
    // even on a reused member.
    r->sprite = nullptr;
    r->color = engine::Color::White();
    pool.Return(r);
    EXPECT_EQ(pool.Request(), r);
    EXPECT_EQ(r->sprite, pool.sprite);
    EXPECT_EQ(r->color, pool.color);
}

}  // namespace
