#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Texture.h"
#include "engine/render/WindowOutput.h"
#include "support/TestPaths.h"

using namespace engine;

// Runs on SDL's dummy video driver: the window draws into memory.
TEST(RenderWindow, UploadsLazilyAndTexturesMayOutliveTheWindow) {
    auto texture = std::make_shared<Texture>(Bitmap{1, 1, {255, 0, 0, 255}});
    {
        auto window = WindowOutput::Create("Pipsaw", 540, 960);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->Width(), 540);
        EXPECT_EQ(window->Height(), 960);
        EXPECT_NE(window->WindowId(), 0u);
        DrawList list;
        Color w = Color::White();
        Vertex q[4] = {
            {{0, 0}, {0, 1}, w}, {{10, 0}, {1, 1}, w}, {{10, 10}, {1, 0}, w}, {{0, 10}, {0, 0}, w}};
        list.AddQuad(texture.get(), q);
        list.SetClip({0, 0, 5, 5});
        list.AddQuad(nullptr, q, BlendMode::Additive);
        window->Present(list, {0, 0, 0, 1});
        void* first = texture->backendHandle;
        EXPECT_NE(first, nullptr);
        window->Present(list, {0, 0, 0, 1});
        EXPECT_EQ(texture->backendHandle, first) << "uploaded once";
        texture->SetPixels(Bitmap{1, 1, {0, 255, 0, 255}});
        window->Present(list, {0, 0, 0, 1});
        EXPECT_EQ(texture->backendVersion, texture->Version()) << "re-uploaded after a change";
    }
    texture.reset();  // releasing after the window closed must not touch the dead renderer
}

// A texture read from a file lets go of its CPU copy once the window holds it, and reads it back
// when asked; one made in code keeps its pixels.
TEST(RenderWindow, FileTexturesDropTheirCpuCopyOnceUploaded) {
    testing_support::TempDir dir;
    Bitmap red{2, 1, {255, 0, 0, 255, 200, 0, 0, 255}};
    ASSERT_TRUE(SavePng(red, (dir / "red.png").string()));
    auto fromFile = std::make_shared<Texture>(red, "red");
    fromFile->SetSourceFile((dir / "red.png").string());
    auto made = std::make_shared<Texture>(red, "made");
    auto window = WindowOutput::Create("Pipsaw", 540, 960);
    ASSERT_NE(window, nullptr);
    DrawList list;
    Color w = Color::White();
    Vertex q[4] = {
        {{0, 0}, {0, 1}, w}, {{10, 0}, {1, 1}, w}, {{10, 10}, {1, 0}, w}, {{0, 10}, {0, 0}, w}};
    list.AddQuad(fromFile.get(), q);
    list.AddQuad(made.get(), q);
    window->Present(list, {0, 0, 0, 1});
    EXPECT_NE(fromFile->backendHandle, nullptr);
    EXPECT_EQ(fromFile->Width(), 2);
    // A texture can also be uploaded ahead of its first draw, once.
    auto ahead = std::make_shared<Texture>(red, "ahead");
    EXPECT_TRUE(window->Prepare(*ahead));
    EXPECT_NE(ahead->backendHandle, nullptr);
    EXPECT_FALSE(window->Prepare(*ahead));
    EXPECT_EQ(fromFile->Pixels().rgba, red.rgba) << "read back from the file";

    // Without the file the dropped copy is gone for good (said once); the other never drops.
    fromFile->DropPixels();
    made->DropPixels();
    std::filesystem::remove(dir / "red.png");
    Log::Capture log;
    EXPECT_TRUE(fromFile->Pixels().Empty());
    EXPECT_TRUE(fromFile->Pixels().Empty());
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(made->Pixels().rgba, red.rgba);
}
