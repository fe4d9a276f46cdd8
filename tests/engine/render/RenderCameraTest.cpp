/*
 * Checks a camera's screen-to-world mapping, its inverse and the matrix form of that inverse
 * against each other. Each case sizes the world's Screen, places a camera on a fresh node, then
 * compares points.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

using namespace engine;

TEST(RenderCamera, ScreenWorldRoundTripsAndMatrixAgree) {
    struct Case {
        int sw, sh;
        Vec3 at;
        float size;
        Rect viewport;
    };
    const Case cases[] = {
        {540, 960, {0, 0, -10}, 5, {0, 0, 1, 1}},
        {1080, 2400, {3, -2, -10}, 9.6f, {0, 0, 1, 1}},
        {800, 600, {-1, 4, 0}, 2, {0.25f, 0.5f, 0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        World world;
        world.Get<Screen>().Resize(c.sw, c.sh);
        Node& n = world.CreateNode("cam");
        n.SetPosition(c.at);
        Camera& cam = n.AddComponent<Camera>();
        cam.orthographicSize = c.size;
        cam.viewport = c.viewport;
        Rect px = cam.PixelRect();
        // The viewport's centre is the camera position; its top edge is size units above it.
        Vec3 centre = cam.ScreenToWorldPoint(px.Center());
        EXPECT_NEAR(centre.x, c.at.x, 1e-4);
        EXPECT_NEAR(centre.y, c.at.y, 1e-4);
        // For the third case the top edge must land at y = 4 + 2 = 6.
        EXPECT_NEAR(cam.ScreenToWorldPoint({px.x, px.y + px.h}).y, c.at.y + c.size, 1e-4);
        Affine m = cam.WorldToScreenMatrix();
        // Points may lie outside the viewport or even the screen, as {10, 700} does on the
        // 600-pixel-high one, so neither direction may clamp its input.
        for (Vec2 s : {Vec2{0, 0}, Vec2{10, 700}, Vec2{static_cast<float>(c.sw), 33}}) {
            Vec3 w = cam.ScreenToWorldPoint(s);
            Vec2 back = cam.WorldToScreenPoint(w);
            EXPECT_NEAR(back.x, s.x, 1e-2);
            EXPECT_NEAR(back.y, s.y, 1e-2);
            Vec3 viaMatrix = m.Apply(w);
            EXPECT_NEAR(viaMatrix.x, s.x, 1e-2);
            EXPECT_NEAR(viaMatrix.y, s.y, 1e-2);
        }
    }
}
