// Runs the real game binary the way a player or CI would.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/render/ImageIO.h"
#include "engine/store/FolderLock.h"
#include "engine/store/KeyValueStore.h"
#include "support/Programs.h"
#include "support/SmallFileSystem.h"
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

TEST(Cli, OnAFullDiskTheGameRunsOnAndLeavesItsStoreAsItWas) {
    testing_support::SmallFileSystem disk;
    if (!disk.Mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
    const auto data = disk / "data";
    engine::KeyValueStore((data / "store.db").string()).SetInt("HighestScore", 1234);
    const std::string before = testing_support::ReadFile(data / "store.db");
    disk.Fill();

    auto r = RunGame("--headless --frames 120 --data-dir '" + data.string() + "'");
    EXPECT_EQ(r.code, 0) << r.output;
    size_t notice = r.output.find("Progress is not being kept");
    EXPECT_NE(notice, std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Progress is not being kept", notice + 1), std::string::npos)
        << "said once: " << r.output;
    disk.Free();
    for (const auto& entry : std::filesystem::directory_iterator(data))
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos);
    EXPECT_TRUE(testing_support::ReadFile(data / "store.db") == before);
    EXPECT_EQ(engine::KeyValueStore((data / "store.db").string()).GetInt("HighestScore"), 1234);
}

TEST(Cli, BadFlagPrintsUsage) {
    auto r = RunGame("--frames zero");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find("usage: pipsaw"), std::string::npos) << r.output;
}

}  // namespace
