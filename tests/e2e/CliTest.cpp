// Runs the real game binary the way a player or CI would.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include "engine/render/ImageIO.h"
#include "engine/store/FolderLock.h"
#include "engine/store/KeyValueStore.h"
#include "support/Programs.h"
#include "support/SmallFileSystem.h"
#include "support/TestPaths.h"

namespace {

// env is put forward as a command prefix, not a list of variables: callers pass a whole "env
// NAME=value" or "env -u NAME". Left empty, the game inherits the test's environment.
testing_support::ProgramRun RunGame(const std::string& args, const std::string& env = "") {
    return testing_support::RunProgram("pipsaw", args, env);
}

// Each run here gets its own data folder, so no test reads progress another left behind or meets
// its folder lock.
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
    // Looks at each 97th pixel. 97 shares no factor with a width of 540, so the samples drift
    // across the columns instead of staying in a few. The loop ends at 64 colours, well over the
    // 16 needed.
    for (size_t i = 0; i + 3 < px.size() && colours.size() < 64; i += 4 * 97)
        colours.insert(px[i] << 24 | px[i + 1] << 16 | px[i + 2] << 8 | px[i + 3]);
    EXPECT_GE(colours.size(), 16u);
}

TEST(Cli, WithoutADisplayItSaysToUseHeadless) {
    // Removes the variables that would lead to a display, so the test gives the same result on a
    // desktop as on a machine without one.
    auto r = RunGame("--frames 5", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
}

TEST(Cli, ASecondCopyOnTheSameDataFolderSaysSoAndLeavesIt) {
    testing_support::TempDir data("pipsaw-e2e");
    std::string error;
    // The test process itself plays the first copy. held has to stay in scope until RunGame
    // returns, or the lock would be gone before the second copy tries for it.
    auto held = engine::FolderLock::Acquire(data.Path().string(), error);  // the first copy
    ASSERT_TRUE(held) << error;
    auto r = RunGame("--headless --frames 5 --data-dir '" + data.Path().string() + "'");
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_NE(r.output.find("in use by another copy"), std::string::npos) << r.output;
    // Shows the order inside the game: the lock is tried before the store is opened.
    EXPECT_FALSE(std::filesystem::exists(data / "store.db")) << "the store was not opened";
}

TEST(Cli, OnAFullDiskTheGameRunsOnAndLeavesItsStoreAsItWas) {
    testing_support::SmallFileSystem disk;
    if (!disk.Mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
    const auto data = disk / "data";
    // The store is a temporary, destroyed at the end of this statement, so its file is finished
    // with before the next line reads the bytes to compare against.
    engine::KeyValueStore((data / "store.db").string()).SetInt("HighestScore", 1234);
    const std::string before = testing_support::ReadFile(data / "store.db");
    // Comes after the snapshot: the store has to be written while there is still room.
    disk.Fill();

    auto r = RunGame("--headless --frames 120 --data-dir '" + data.string() + "'");
    EXPECT_EQ(r.code, 0) << r.output;
    size_t notice = r.output.find("Progress is not being kept");
    EXPECT_NE(notice, std::string::npos) << r.output;
    // Searches on from just past the first notice. Had there been none, npos + 1 wraps to 0 and
    // this search finds nothing either, so just the check above fails.
    EXPECT_EQ(r.output.find("Progress is not being kept", notice + 1), std::string::npos)
        << "said once: " << r.output;
    // Room is given back before the store is opened again below, so that opening it can't fail for
    // lack of space.
    disk.Free();
    for (const auto& entry : std::filesystem::directory_iterator(data))
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos);
    // Compared inside EXPECT_TRUE, so a mismatch doesn't print two binary files.
    EXPECT_TRUE(testing_support::ReadFile(data / "store.db") == before);
    EXPECT_EQ(engine::KeyValueStore((data / "store.db").string()).GetInt("HighestScore"), 1234);
}

// Each flag must begin a line of its own, indented by two spaces; being mentioned in another
// flag's description doesn't count. rfind with position 0 can match just at the start, so it tests
// that the version text begins with "pipsaw ".
TEST(Cli, HelpListsEveryFlagAndVersionNamesTheGame) {
    auto help = RunGame("--help");
    EXPECT_EQ(help.code, 0);
    for (const char* flag : {"--headless", "--frames", "--screenshot", "--data-dir", "--config",
                             "--log", "--picture", "--version", "--help"})
        EXPECT_NE(help.output.find("\n  " + std::string(flag)), std::string::npos) << flag;
    auto version = RunGame("--version");
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.output.rfind("pipsaw ", 0), 0u) << version.output;
    EXPECT_EQ(std::count(version.output.begin(), version.output.end(), '\n'), 1);
}

// A flag the game cannot honour stops it with one line instead of a game that silently keeps
// nothing or runs on defaults.
TEST(Cli, FlagsThatCannotBeHonouredSayWhyInOneLineAndExit2) {
    testing_support::TempDir dir("pipsaw-e2e");
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before the game runs.
    std::ofstream(dir / "file") << "x";
    std::ofstream(dir / "broken.json") << "{\"contentServerBaseUrl\": ";
    // Valid JSON, but a list where settings need an object; broken.json stops in the middle
    // instead.
    std::ofstream(dir / "list.json") << "[1, 2]";
    const std::string data = " --data-dir '" + (dir / "data").string() + "'";
    struct Case {
        std::string args, flag;
    };
    // The first two cases fail on the data folder: a plain file can neither be one nor contain
    // one. The config cases carry a usable --data-dir, so the config is the one thing left to
    // complain about.
    for (const Case& c : std::vector<Case>{
             {"--data-dir '" + (dir / "file").string() + "'", "--data-dir"},
             {"--data-dir '" + (dir / "file" / "sub").string() + "'", "--data-dir"},
             {"--config '" + (dir / "missing.json").string() + "'" + data, "--config"},
             {"--config '" + dir.Path().string() + "'" + data, "--config"},
             {"--config '" + (dir / "broken.json").string() + "'" + data, "--config"},
             {"--config '" + (dir / "list.json").string() + "'" + data, "--config"}}) {
        auto r = RunGame("--headless --frames 5 " + c.args);
        EXPECT_EQ(r.code, 2) << c.args << "\n" << r.output;
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
        EXPECT_NE(r.output.find(c.flag), std::string::npos) << r.output;
    }
    // The config cases name this folder, so a store in it would mean the game had gone on past the
    // bad config.
    EXPECT_FALSE(std::filesystem::exists(dir / "data" / "store.db")) << "stopped before starting";
}

// Without a sound card the sound libraries complain on standard error; the game keeps quiet
// unless asked for its log (the driver is asked for by name, as a desktop without sound would
// end up with it).
TEST(Cli, ARunWithoutFlagsOrSoundCardPrintsNothing) {
    testing_support::TempDir data("pipsaw-e2e");
    auto r = RunGame("--headless --frames 30 --data-dir '" + data.Path().string() + "'",
                     "env SDL_AUDIODRIVER=alsa");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.output, "");
}

// With no --frames given, the game itself has to pick the moment for the picture and then end the
// run.
TEST(Cli, AHeadlessScreenshotWithoutFramesShowsTheMenuOnceItTakesInput) {
    testing_support::TempDir data("pipsaw-e2e");
    auto png = data / "menu.png";
    auto r = RunGame("--headless --screenshot '" + png.string() + "' --data-dir '" +
                     data.Path().string() + "'");
    ASSERT_EQ(r.code, 0) << r.output;
    auto img = engine::LoadImageFile(png.string());
    ASSERT_TRUE(img.Ok()) << img.error;
    // Fatal, because the pixel lookup below uses 540 as the row length; on another width it would
    // read a different spot.
    ASSERT_EQ(img.image.width, 540);
    // The start button's orange, left of its label.
    const uint8_t* p = &img.image.rgba[(840 * 540 + 220) * 4];
    // The unary plus turns uint8_t into int, so a failure prints numbers and not characters.
    EXPECT_TRUE(p[0] > 200 && p[1] < 170 && p[2] < 130) << +p[0] << "," << +p[1] << "," << +p[2];
}

// A disk that fills up while the picture is written leaves no truncated file behind and says so.
// The full disk is a file size limit (the signal it raises ignored, as the write then fails).
TEST(Cli, AScreenshotThatCannotBeWrittenLeavesNothingAndExits1) {
    testing_support::TempDir data("pipsaw-e2e");
    // The picture gets a folder apart from the data folder, so the emptiness check at the end
    // isn't upset by files the game keeps.
    std::filesystem::create_directory(data / "shots");
    auto png = data / "shots" / "menu.png";
    // An ignored signal stays ignored across exec, so the game inherits that along with the limit.
    // bash counts ulimit -f in units of 1024 bytes, making 16 KiB for each file. exec puts the
    // game in the shell's place, so the exit code is the game's own.
    auto r = testing_support::RunShell("bash -c \"trap '' XFSZ; ulimit -f 16; exec " +
                                       testing_support::ProgramPath("pipsaw") + " --screenshot '" +
                                       png.string() + "' --frames 30 --data-dir '" +
                                       (data / "data").string() + "'\"");
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find(png.string()), std::string::npos) << r.output;
    EXPECT_TRUE(std::filesystem::is_empty(data / "shots")) << "no picture, whole or in part";
}

// SIGTERM and SIGINT end a run the way a closed window does: the quit sequence runs and the exit
// code is 0.
TEST(Cli, TerminatedOrInterruptedTheGameRunsItsQuitSequenceAndExits0) {
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        testing_support::TempDir data("pipsaw-e2e");
        std::string log = (data / "log.txt").string();
        pid_t game = testing_support::Spawn(testing_support::ProgramPath("pipsaw") +
                                            " --headless --log --data-dir '" +
                                            data.Path().string() + "' >'" + log + "' 2>&1");
        // Has to be fatal: kill with 0 or -1 would signal the test's own process group or every
        // process it may reach.
        ASSERT_GT(game, 0);
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // Waits for the game to report that it takes input, because a signal sent during startup
        // would test something else. After 60 seconds the signal goes out anyway, and the check on
        // the log below reports the missing line.
        while (testing_support::ReadFile(log).find("App: takes input") == std::string::npos &&
               std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        kill(game, signal);
        int code = testing_support::WaitExit(game, 30);
        // A negative code means no exit was seen within 30 seconds; Stop keeps the game from
        // outliving the test.
        if (code < 0) testing_support::Stop(game);
        EXPECT_EQ(code, 0);
        std::string said = testing_support::ReadFile(log);
        EXPECT_NE(said.find("App: takes input"), std::string::npos) << said;
        EXPECT_NE(said.find("App: quit sequence"), std::string::npos) << said;
    }
}

// The value isn't a number, so the flag is refused like an unknown one, with the usage text and
// code 2.
TEST(Cli, BadFlagPrintsUsage) {
    auto r = RunGame("--frames zero");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find("usage: pipsaw"), std::string::npos) << r.output;
}

}  // namespace
