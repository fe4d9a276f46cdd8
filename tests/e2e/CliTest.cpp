// Runs the real game binary the way a player or CI would.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/render/ImageIO.h"
#include "engine/store/FolderLock.h"
#include "support/Programs.h"
#include "support/TestPaths.h"

namespace {

testing_support::ProgramRun RunGame(const std::string& args, const std::string& env = "") {
    return testing_support::RunProgram("pipsaw", args, env);
}

TEST(Cli, HeadlessRunEndsCleanly) {
    testing_support::TempDir data("pipsaw-e2e");
    auto r = RunGame("--headless --frames 120 --data-dir '" + data.Path().string() + "'");
    EXPECT_EQ(r.code, 0) << r.output;
}

TEST(Cli, ScreenshotShowsTheMenuNotABlankImage) {
    testing_support::TempDir data("pipsaw-e2e");
    auto png = data / "menu.png";
    auto r = RunGame("--screenshot '" + png.string() + "' --frames 90 --data-dir '" +
                     data.Path().string() + "'");
    ASSERT_EQ(r.code, 0) << r.output;
    auto img = engine::LoadImageFile(png.string());
    ASSERT_TRUE(img.Ok()) << img.error;
    const auto& px = img.image.rgba;
    ASSERT_FALSE(px.empty());
    // Many distinct colours: the generated art is drawn, not a cleared surface.
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < px.size() && colours.size() < 64; i += 4 * 97)
        colours.insert(px[i] << 24 | px[i + 1] << 16 | px[i + 2] << 8 | px[i + 3]);
    EXPECT_GE(colours.size(), 16u);
}

TEST(Cli, WithoutADisplayItSaysToUseHeadless) {
    auto r = RunGame("--frames 5", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
}

TEST(Cli, ASecondCopyOnTheSameDataFolderSaysSoAndLeavesIt) {
    testing_support::TempDir data("pipsaw-e2e");
    std::string error;
    auto held = engine::FolderLock::Acquire(data.Path().string(), error);  // the first copy
    ASSERT_TRUE(held) << error;
    auto r = RunGame("--headless --frames 5 --data-dir '" + data.Path().string() + "'");
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_NE(r.output.find("in use by another copy"), std::string::npos) << r.output;
    EXPECT_FALSE(std::filesystem::exists(data / "store.db")) << "the store was not opened";
}

TEST(Cli, BadFlagPrintsUsage) {
    auto r = RunGame("--frames zero");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find("usage: pipsaw"), std::string::npos) << r.output;
}

}  // namespace
