// Runs the real game binary the way a player or CI would.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "engine/render/ImageIO.h"
#include "support/TestPaths.h"

namespace {

struct Outcome {
    int code = -1;
    std::string output;
};

// `env` is prefixed to the command line (e.g. "env -u DISPLAY").
Outcome RunGame(const std::string& args, const std::string& env = "") {
    std::string bin = (testing_support::BuildDir() / "bin" / "pipsaw").string();
    std::string cmd = env + " '" + bin + "' " + args + " 2>&1";
    Outcome r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

TEST(Cli, HeadlessRunEndsCleanly) {
    testing_support::TempDir data("pipsaw-e2e");
    Outcome r = RunGame("--headless --frames 120 --data-dir '" + data.Path().string() + "'");
    EXPECT_EQ(r.code, 0) << r.output;
}

TEST(Cli, ScreenshotShowsTheMenuNotABlankImage) {
    testing_support::TempDir data("pipsaw-e2e");
    auto png = data / "menu.png";
    Outcome r = RunGame("--screenshot '" + png.string() + "' --frames 90 --data-dir '" +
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
    Outcome r = RunGame("--frames 5", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
}

TEST(Cli, BadFlagPrintsUsage) {
    Outcome r = RunGame("--frames zero");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find("usage: pipsaw"), std::string::npos) << r.output;
}

}  // namespace
