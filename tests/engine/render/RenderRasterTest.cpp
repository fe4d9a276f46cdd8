/*
 * Drives quads through a DrawList and checks what comes out, either as pixels from a
 * SoftwareOutput or as the batches and vertices in the list itself. Quad positions count y upwards
 * while bitmap rows count down from the top, and the pixel checks depend on that flip. The
 * QuadRenderer test goes no further than Emit, which bakes picture and mask into one texture.
 */
#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/render/QuadRenderer.h"
#include "engine/render/SoftwareOutput.h"

using namespace engine;

namespace {

// Rows are stored top first with four bytes a pixel: in an 8-wide image, x = 4, y = 1 starts at
// byte (8 + 4) * 4 = 48. The caller keeps x and y inside the image.
const uint8_t* At(const Bitmap& img, int x, int yFromTop) {
    return &img.rgba[(static_cast<size_t>(yFromTop) * img.width + x) * 4];
}

Vertex V(float x, float y, Color c, float u = 0, float v = 0) {
    return {{x, y}, {u, v}, c};
}

}  // namespace

TEST(RenderRaster, SharedEdgesBlendOnceAndClipHolds) {
    SoftwareOutput out(8, 8);
    DrawList list;
    Color half{1, 1, 1, 0.5f};
    Vertex q[4] = {V(0, 0, half), V(8, 0, half), V(8, 8, half), V(0, 8, half)};
    list.AddQuad(nullptr, q);
    // A clip applies to quads added after it, so the white quad keeps its full width and the red
    // one is cut at x = 4.
    list.SetClip({0, 0, 4, 8});  // left half, y up
    Color red{1, 0, 0, 1};
    Vertex r[4] = {V(0, 0, red), V(8, 0, red), V(8, 8, red), V(0, 8, red)};
    list.AddQuad(nullptr, r);
    out.Present(list, {0, 0, 0, 1});
    const Bitmap& img = out.Frame();
    // Half white over black gives 0.5 * 255, rounded to 128. A pixel on the diagonal blended by
    // both triangles of the quad would come out near 191 instead.
    for (int y = 0; y < 8; ++y)
        for (int x = 4; x < 8; ++x)
            ASSERT_EQ(At(img, x, y)[0], 128) << x << "," << y << " (diagonal pixels too)";
    EXPECT_EQ(At(img, 3, 0)[0], 255);
    EXPECT_EQ(At(img, 3, 0)[1], 0);
}

TEST(RenderRaster, TexturesSampleTopRowAtTheTop) {
    Bitmap tex{1, 2, {255, 0, 0, 255, 0, 0, 255, 255}};  // red over blue
    Texture t(tex);
    SoftwareOutput out(4, 4);
    DrawList list;
    Color w = Color::White();
    // The bottom corners carry v = 1 and the top ones v = 0, because texture row 0 is the top row.
    Vertex q[4] = {V(0, 0, w, 0, 1), V(4, 0, w, 1, 1), V(4, 4, w, 1, 0), V(0, 4, w, 0, 0)};
    list.AddQuad(&t, q);
    out.Present(list, {0, 0, 0, 1});
    EXPECT_EQ(At(out.Frame(), 1, 0)[0], 255);
    EXPECT_EQ(At(out.Frame(), 1, 3)[2], 255);
}

TEST(RenderRaster, MaskedQuadBakesPictureThroughMaskAndHighlights) {
    World world;
    Node& n = world.CreateNode("clip");
    auto& q = n.AddComponent<QuadRenderer>();
    // Picture: left column red, right column green. Mask: a 2x1 atlas, left cell opaque, right
    // cell clear; the quad shows the whole picture through the left cell.
    auto pic = std::make_shared<Texture>(Bitmap{2, 1, {255, 0, 0, 255, 0, 255, 0, 255}});
    auto mask = std::make_shared<Texture>(Bitmap{2, 1, {0, 0, 0, 255, 0, 0, 0, 0}});
    q.material->SetTexture("_MainTex", pic);
    q.material->SetTexture("_MaskTex", mask);
    // Corners 0 and 1 are diagonal opposites here, unlike the quads above, which go round the
    // edge. Stopping u at 0.5 selects the left mask cell.
    const Vec2 maskUv[4] = {{0, 0}, {0.5f, 1}, {0.5f, 0}, {0, 1}};
    std::copy(maskUv, maskUv + 4, q.mesh.uv[1]);

    DrawList list;
    q.Emit(list);
    ASSERT_EQ(list.Batches().size(), 1u);
    const Texture* baked = list.Batches()[0].texture;
    ASSERT_NE(baked, nullptr);
    ASSERT_EQ(baked->Width(), 2);
    const auto& px = baked->Pixels().rgba;
    EXPECT_EQ(px[0], 255);
    EXPECT_EQ(px[3], 255) << "red seen through the opaque mask cell";
    EXPECT_EQ(px[5], 255);
    EXPECT_EQ(px[7], 255) << "the mask cell is stretched over the whole quad";

    // Through the clear cell the picture's colour stays under zero alpha, so a filtered edge
    // of the shape never darkens towards black.
    const Vec2 clearUv[4] = {{0.5f, 0}, {1, 1}, {1, 0}, {0.5f, 1}};
    std::copy(clearUv, clearUv + 4, q.mesh.uv[1]);
    list.Clear();
    q.Emit(list);
    const auto& clear = list.Batches()[0].texture->Pixels().rgba;
    EXPECT_EQ(clear[3], 0);
    EXPECT_EQ(clear[0], 255) << "red kept under the clear mask";
    EXPECT_EQ(clear[5], 255) << "green kept under the clear mask";
    // The pointer is fetched again after the uvs change back, so the next check compares two emits
    // with identical inputs.
    std::copy(maskUv, maskUv + 4, q.mesh.uv[1]);
    list.Clear();
    q.Emit(list);
    baked = list.Batches()[0].texture;

    list.Clear();
    q.Emit(list);
    EXPECT_EQ(list.Batches()[0].texture, baked) << "baked once while nothing changes";

    // A negative highlight darkens through the vertex colour, 1 - 0.25 = 0.75, and needs no second
    // batch.
    q.material->SetFloat("_Highlight", -0.25f);
    list.Clear();
    q.Emit(list);
    ASSERT_EQ(list.Batches().size(), 1u);
    EXPECT_FLOAT_EQ(list.Vertices()[0].color.r, 0.75f);

    // A positive highlight leaves the base quad at 1.0 and adds a second quad, vertices 4 onwards,
    // that contributes 0.25 additively.
    q.material->SetFloat("_Highlight", 0.25f);
    list.Clear();
    q.Emit(list);
    ASSERT_EQ(list.Batches().size(), 2u);
    EXPECT_EQ(list.Batches()[1].blend, BlendMode::Additive);
    EXPECT_FLOAT_EQ(list.Vertices()[4].color.r, 0.25f);
    EXPECT_FLOAT_EQ(list.Vertices()[0].color.r, 1.0f);
}

TEST(RenderRaster, AFrameIsTheSameOnlyWithTheSameGeometryBatchesAndTexturePixels) {
    Texture t(Bitmap{1, 1, {255, 0, 0, 255}});
    Color w = Color::White();
    // Only the first corner uses x, so frame(1, ...) differs from the base in a single vertex
    // position.
    auto frame = [&](float x, BlendMode blend, Rect clip) {
        DrawList list;
        list.SetClip(clip);
        Vertex q[4] = {V(x, 0, w), V(4, 0, w), V(4, 4, w), V(0, 4, w)};
        list.AddQuad(&t, q, blend);
        return list;
    };
    const DrawList base = frame(0, BlendMode::Alpha, {});
    EXPECT_TRUE(frame(0, BlendMode::Alpha, {}).SameFrame(base));
    EXPECT_FALSE(frame(1, BlendMode::Alpha, {}).SameFrame(base)) << "a moved vertex";
    EXPECT_FALSE(frame(0, BlendMode::Additive, {}).SameFrame(base)) << "another blend";
    EXPECT_FALSE(frame(0, BlendMode::Alpha, {0, 0, 2, 2}).SameFrame(base)) << "another clip";
    EXPECT_FALSE(DrawList().SameFrame(base));
    // Both lists point at the same texture, so comparing pointers would miss this change; the base
    // has to have kept something about the pixels as they were when it was built.
    t.SetPixels(Bitmap{1, 1, {0, 255, 0, 255}});
    EXPECT_FALSE(frame(0, BlendMode::Alpha, {}).SameFrame(base)) << "new pixels, same geometry";
}
