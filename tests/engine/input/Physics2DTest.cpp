/*
 * Places box and circle colliders in a World and checks which one a ray, a point or a camera pick
 * finds, and how far away. Scene builds the nodes, the physics queries see them straight away
 * without a world step, and Name turns a hit into text to compare. Rays in the plane sort by
 * distance along the ray, while point tests and camera picks prefer the collider with the smallest
 * z.
 */
#include "engine/input/Physics2D.h"

#include <gtest/gtest.h>

#include "engine/input/Collider2D.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

struct Scene {
    World world;
    // Initialised from world, so it must stay declared after it.
    Physics2D& physics = world.Get<Physics2D>();

    BoxCollider2D& Box(const char* name, Vec3 at, Vec2 size, int layer = 0) {
        Node& n = world.CreateNode(name);
        n.SetPosition(at);
        n.SetLayer(layer);
        auto& c = n.AddComponent<BoxCollider2D>();
        c.size = size;
        return c;
    }
};

// A miss becomes "none" before the node is touched, so hits and misses compare as plain text.
std::string Name(const RaycastHit2D& h) {
    return h ? h.node->Name() : "none";
}

}  // namespace

TEST(Physics2D, RaycastRespectsLayerMaskAndLengthNearestFirst) {
    Scene s;
    s.Box("near", {3, 0, 0}, {1, 1}, 9);
    s.Box("far", {6, 0, 0}, {1, 1}, 9);
    s.Box("other", {4.5f, 0, 0}, {1, 1}, 2);
    struct Case {
        float length;
        unsigned mask;
        std::string want;
        // Measured to the near face: a box of width 1 centred at 3 starts at 2.5, which a ray of
        // length 2.4 does not reach.
        float distance;
    } cases[] = {
        {100, 1u << 9, "near", 2.5f}, {100, ~0u, "near", 2.5f},  {100, 1u << 2, "other", 4.0f},
        {2.4f, ~0u, "none", 0},       {100, 1u << 5, "none", 0},
    };
    for (const Case& c : cases) {
        // The direction has length 2, yet length and distance stay in world units.
        RaycastHit2D hit = s.physics.Raycast({0, 0}, {2, 0}, c.length, c.mask);
        EXPECT_EQ(Name(hit), c.want) << "length " << c.length << " mask " << c.mask;
        if (hit) {
            EXPECT_NEAR(hit.distance, c.distance, 1e-5f);
        }
    }
    auto all = s.physics.RaycastAll({0, 0}, {1, 0});
    ASSERT_EQ(all.size(), 3u);
    // The entry faces lie at 2.5, 4 and 5.5, an order that differs from the order of creation.
    EXPECT_EQ(Name(all[0]) + Name(all[1]) + Name(all[2]), "nearotherfar");
    EXPECT_NEAR(all[0].point.x, 2.5f, 1e-5f);
    EXPECT_EQ(Name(s.physics.Raycast({0, 0}, {-1, 0})), "none") << "a ray has one direction";
}

TEST(Physics2D, ShapesFollowTheirNodesTransform) {
    Scene s;
    auto& box = s.Box("box", {0, 0, 0}, {2, 1});
    box.GetNode().SetLocalRotation(90);
    box.GetNode().SetLocalScale({2, 1, 1});  // local 2 x 1 scaled to 4 x 1, turned upright
    Node& cn = s.world.CreateNode("circle");
    cn.SetPosition({10, 0, 0});
    cn.SetLocalScale({2, 2, 1});
    auto& circle = cn.AddComponent<CircleCollider2D>();
    circle.radius = 1;
    circle.offset = {0.5f, 0};  // centre at world (11, 0), radius 2

    // Upright, the box reaches 2 up and 0.5 sideways; the circle covers x from 9 to 13.
    EXPECT_TRUE(box.OverlapPoint({0, 1.9f}));
    EXPECT_FALSE(box.OverlapPoint({1.9f, 0}));
    EXPECT_TRUE(circle.OverlapPoint({12.9f, 0}));
    EXPECT_FALSE(circle.OverlapPoint({8.9f, 0}));
    RaycastHit2D down = s.physics.Raycast({0, 5}, {0, -1});
    EXPECT_EQ(Name(down), "box");
    EXPECT_NEAR(down.distance, 3, 1e-5f);
    RaycastHit2D right = s.physics.Raycast({5, 0}, {1, 0});
    EXPECT_EQ(Name(right), "circle");
    EXPECT_NEAR(right.distance, 4, 1e-4f);
    EXPECT_EQ(Name(s.physics.Raycast({5, 2.1f}, {1, 0})), "none");
    EXPECT_EQ(s.physics.Raycast({11, 0}, {1, 0}).distance, 0) << "a ray starting inside";
}

TEST(Physics2D, PointQueriesSkipDisabledAndInactiveAndOrderByDepth) {
    Scene s;
    // Smaller z is nearer: hidden at -5 would beat front at -1, but it is inactive until later in
    // the test.
    auto& back = s.Box("back", {0, 0, 5}, {4, 4}, 9);
    auto& front = s.Box("front", {0, 0, -1}, {2, 2}, 9);
    auto& hidden = s.Box("hidden", {0, 0, -5}, {2, 2}, 9);
    hidden.GetNode().SetActive(false);
    // A ray along the view axis (no x or y) is a point test.
    EXPECT_EQ(Name(s.physics.Raycast({0.5f, 0.5f}, {0, 0}, 100, 1u << 9)), "front");
    // Outside front, whose half size is 1, but inside back, whose half size is 2.
    EXPECT_EQ(s.physics.OverlapPoint({1.5f, 1.5f}), &back);
    EXPECT_EQ(s.physics.OverlapPointAll({0, 0}).size(), 2u);
    front.SetEnabled(false);
    EXPECT_EQ(s.physics.OverlapPoint({0, 0}), &back);
    hidden.GetNode().SetActive(true);
    EXPECT_EQ(s.physics.OverlapPoint({0, 0}), &hidden);
    back.GetNode().Destroy();
    EXPECT_EQ(s.physics.OverlapPoint({1.5f, 1.5f}), nullptr);
}

TEST(Physics2D, RayFromCameraThroughScreenPoint) {
    Scene s;
    Node& camNode = s.world.CreateNode("camera");
    camNode.SetPosition({0, 0, -20});
    Camera& cam = camNode.AddComponent<Camera>();  // 540 x 960, 96 px per unit
    s.Box("board", {0, 0, 5}, {4, 4}, 0);
    s.Box("clip", {1, 1, -1}, {1, 1}, 3);
    // One unit right of and above the centre is (1, 1), inside both boxes; from z -20 the one at
    // -1 is 19 away.
    RaycastHit2D hit = s.physics.GetRayIntersection(cam, {270 + 96, 480 + 96});
    EXPECT_EQ(Name(hit), "clip");
    EXPECT_FLOAT_EQ(hit.distance, 19);
    EXPECT_EQ(Name(s.physics.GetRayIntersection(cam, {270 + 96, 480 + 96}, 1u << 0)), "board");
    cam.cullingMask = ~(1u << 3);
    EXPECT_EQ(Name(s.physics.GetRayIntersection(cam, {270 + 96, 480 + 96})), "board")
        << "layers the camera does not draw cannot be picked through it";
    EXPECT_EQ(Name(s.physics.GetRayIntersection(cam, {10, 10})), "none");
}
