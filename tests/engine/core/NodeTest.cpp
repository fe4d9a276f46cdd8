/*
 * Checks the order of a component's callbacks, how transforms combine through parents, when weak
 * references expire, and that log lines can be captured. Changes to nodes are made directly, and
 * World::Step runs the updates and removes destroyed nodes at the end of the frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Writes the name of each callback to a list that belongs to the test, so the list must live as
// long as callbacks can come.
struct Probe : Component {
    std::vector<std::string>* events;
    explicit Probe(std::vector<std::string>* e) : events(e) {}
    void Awake() override { events->push_back("awake"); }
    void OnEnable() override { events->push_back("enable"); }
    void Start() override { events->push_back("start"); }
    void Update(float) override { events->push_back("update"); }
    void OnDisable() override { events->push_back("disable"); }
    void OnDestroy() override { events->push_back("destroy"); }
};

}  // namespace

TEST(Node, LifecycleFollowsActivityAndDestroy) {
    World world;
    // Declared after the world and so destroyed before it. The probe's node is destroyed and
    // removed by a step within the test, so no callback is left to reach the list.
    std::vector<std::string> ev;
    Node& root = world.CreateNode("root", false);
    Node& child = root.CreateChild("child");
    child.AddComponent<Probe>(&ev);
    EXPECT_TRUE(ev.empty()) << "nothing runs under an inactive root";
    root.SetActive(true);
    world.Step(1 / 60.f);
    world.Step(1 / 60.f);
    root.SetActive(false);
    root.SetActive(true);
    child.Destroy();
    EXPECT_EQ(root.ChildCount(), 1)
        << "a destroyed node leaves the hierarchy at the end of the frame";
    world.Step(1 / 60.f);
    EXPECT_EQ(root.ChildCount(), 0);
    // Switching off and on again brings disable and enable, but no second awake or start. The last
    // step adds no update, because the node was already destroyed.
    std::vector<std::string> want{"awake",   "enable", "start",   "update", "update",
                                  "disable", "enable", "disable", "destroy"};
    EXPECT_EQ(ev, want);
}

TEST(Node, WorldTransformComposesAndReparentKeepsWorldPose) {
    World world;
    Node& a = world.CreateNode("a");
    a.SetLocalPosition({10, 0, 0});
    a.SetLocalRotation(90);
    a.SetLocalScale({2, 2, 1});
    Node& b = a.CreateChild("b");
    b.SetLocalPosition({1, 0, 0});
    // Scale comes first, then rotation, then position: (1, 0) becomes (2, 0), then (0, 2), then
    // (10, 2).
    Vec3 p = b.Position();
    EXPECT_NEAR(p.x, 10, 1e-5);
    EXPECT_NEAR(p.y, 2, 1e-5);
    // Without a parent the local values are the world values, so the local rotation turns from 0
    // into 90.
    b.SetParent(nullptr);
    EXPECT_NEAR(b.Position().x, 10, 1e-5);
    EXPECT_NEAR(b.Position().y, 2, 1e-5);
    EXPECT_NEAR(b.LocalRotation(), 90, 1e-5);
    EXPECT_NEAR(b.LossyScale().x, 2, 1e-5);
    a.SetLocalPosition({0, 0, 0});
    EXPECT_NEAR(b.Position().x, 10, 1e-5) << "no longer follows its old parent";
}

TEST(Node, WeakReferenceExpiresWithItsObject) {
    World world;
    Node& n = world.CreateNode("n");
    Weak<Node> w(&n);
    EXPECT_EQ(w.Get(), &n);
    n.Destroy();
    // The reference expires at once, although the node is removed only by the step that follows.
    EXPECT_EQ(w.Get(), nullptr);
    world.Step(0.1f);
}

TEST(Log, CaptureSeesLinesEvenWithOutputOff) {
    Log::SetOutputEnabled(false);
    Log::Capture cap;
    Log::Warning("Pool dice has already been prewarmed.");
    EXPECT_TRUE(cap.Contains("already been prewarmed"));
    // The switch is global, so it is turned on again for later tests. EXPECT above makes sure this
    // line is reached.
    Log::SetOutputEnabled(true);
}
