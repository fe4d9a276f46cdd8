// The real program in a real display server: a private Xvfb, the pointer and keys of xdotool, a
// second X window mapped over the game, and the window's pixels read back with ImageMagick.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/ImageIO.h"
#include "engine/store/KeyValueStore.h"
#include "support/Programs.h"
#include "support/TestPaths.h"

namespace {

using Clock = std::chrono::steady_clock;

using testing_support::Spawn;
using testing_support::Stop;
using testing_support::WaitExit;

std::pair<int, std::string> Shell(const std::string& command) {
    auto r = testing_support::RunShell(command);
    return {r.code, r.output};
}

// A private X server on the first free display number, so parallel runs never meet.
class XServer {
  public:
    XServer() {
        int fds[2];
        if (pipe(fds) != 0) return;
        // -noreset: a server that resets whenever its last client leaves refuses connections
        // meanwhile, which no desktop with a window manager ever does.
        pid_ = Spawn("Xvfb -displayfd " + std::to_string(fds[1]) +
                     " -screen 0 800x1000x24 -nolisten tcp -noreset >/dev/null 2>&1");
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c;
        while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) {
            Stop(pid_);
            return;
        }
        display_ = ":" + number;
    }
    ~XServer() {
        if (pid_ > 0) kill(pid_, SIGTERM);
        if (pid_ > 0 && WaitExit(pid_, 5) < 0) Stop(pid_);
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    // Empty when the server did not start.
    const std::string& Display() const { return display_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
};

struct Rgb {
    int r, g, b;
};

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (server.Display().empty()) GTEST_SKIP() << "Xvfb cannot start: no display server";
        // The suite's own drivers (no video, no sound) would hide the window and the sound card.
        x = "env -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER DISPLAY=" + server.Display() + " ";
        bool answers = false;
        for (auto end = Clock::now() + std::chrono::seconds(10); !answers && Clock::now() < end;)
            answers = Shell(x + "xdotool getdisplaygeometry").first == 0;
        if (!answers)
            GTEST_SKIP() << "Xvfb cannot start: " << server.Display() << " takes no clients";
    }
    void TearDown() override {
        Stop(cover);
        Stop(game);
    }

    std::string Xdo(const std::string& args) { return Shell(x + "xdotool " + args).second; }

    // The game's window content, read from the screen where the window lies.
    engine::Bitmap Grab() {
        std::string file = (dir / "grab.png").string();
        Shell(x + "import -window root -crop " + std::to_string(w) + "x" + std::to_string(h) + "+" +
              std::to_string(left) + "+" + std::to_string(top) + " +repage '" + file + "'");
        auto img = engine::LoadImageFile(file);
        return img.Ok() ? img.image : engine::Bitmap{};
    }
    // Waits (at most `seconds`) until the window's pixels satisfy `shows`.
    bool Await(const std::function<bool(const engine::Bitmap&)>& shows, double seconds = 10) {
        auto end = Clock::now() + std::chrono::duration<double>(seconds);
        do {
            engine::Bitmap img = Grab();
            if (!img.Empty() && shows(img)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        } while (Clock::now() < end);
        return false;
    }

    // Pixels of the 540 × 960 window, in its own coordinates.
    static Rgb At(const engine::Bitmap& img, int px, int py) {
        const uint8_t* p = &img.rgba[(static_cast<size_t>(py) * img.width + px) * 4];
        return {p[0], p[1], p[2]};
    }
    static bool Menu(const engine::Bitmap& img) {
        Rgb play = At(img, 220, 840);  // the orange start button, left of its label
        return play.r > 200 && play.g < 170 && play.b < 130;
    }
    // The board's plate, with at least one white die resting on it.
    static bool BoardWithDie(const engine::Bitmap& img) {
        Rgb rim = At(img, 62, 500);  // the plate's edge, between the cells
        bool plate = rim.r > 200 && rim.r - rim.b > 20 && rim.r - rim.b < 80;
        int white = 0;
        for (int py = 290; py < 715; py += 2)
            for (int px = 60; px < 480; px += 2) {
                Rgb c = At(img, px, py);
                white += c.r >= 248 && c.g >= 248 && c.b >= 248;
            }
        return plate && white >= 400;  // a die face is about 60 × 60
    }
    // Another window mapped over the game's, then gone.
    void coverAndUncover() {
        std::string picture = (dir / "cover.png").string();
        ASSERT_EQ(Shell("convert -size 540x960 xc:magenta '" + picture + "'").first, 0);
        cover = Spawn(x + "display -geometry +" + std::to_string(left) + "+" + std::to_string(top) +
                      " '" + picture + "' >/dev/null 2>&1");
        ASSERT_TRUE(Await(Magenta)) << "the cover lies over the game";
        Stop(cover);
    }
    static bool BoardAndHeldDie(const engine::Bitmap& img) {
        Rgb rim = At(img, 62, 500), held = At(img, 245, 785);
        return rim.r > 200 && rim.r - rim.b > 20 && rim.r - rim.b < 80 && held.r >= 248 &&
               held.g >= 248 && held.b >= 248;
    }
    static bool Magenta(const engine::Bitmap& img) {
        Rgb c = At(img, 270, 480);
        return c.r > 240 && c.g < 20 && c.b > 240;
    }

    XServer server;
    testing_support::TempDir dir{"pipsaw-window"};
    std::string x;
    pid_t game = -1, cover = -1;
    int left = 0, top = 0, w = 0, h = 0;
};

TEST_F(WindowTest, TheWindowShowsTheGameThroughCoveringHidingAndEscape) {
    // A player past the lessons, so the first drop is free.
    {
        engine::KeyValueStore store((dir / "store.db").string());
        store.SetInt("TutorialStep_1_0_16", 6);
        store.SetInt("TutorialDiamondStep", 3);
        store.SetInt("TutorialPighengheng", 1);
    }
    std::string out = (dir / "out.txt").string();
    // The system's GL and bus libraries keep allocations to the end; they are not the game's.
    game = Spawn(x + "ASAN_OPTIONS=detect_leaks=0 " + testing_support::ProgramPath("pipsaw") +
                 " --data-dir '" + dir.Path().string() + "' >'" + out + "' 2>&1");
    ASSERT_GT(game, 0);

    std::string id;
    for (auto end = Clock::now() + std::chrono::seconds(60); id.empty() && Clock::now() < end;) {
        auto [code, found] = Shell(x + "xdotool search --name '^Pipsaw$'");
        if (code == 0) id = found.substr(0, found.find('\n'));
        if (id.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ASSERT_FALSE(id.empty()) << "no window on " << server.Display() << " (game "
                             << (WaitExit(game, 0) < 0 ? "running" : "ended")
                             << "): " << testing_support::ReadFile(out)
                             << Shell(x + "xdotool getdisplaygeometry").second;
    std::string geometry = Xdo("getwindowgeometry --shell " + id);
    ASSERT_EQ(std::sscanf(geometry.c_str(), "WINDOW=%*d\nX=%d\nY=%d\nWIDTH=%d\nHEIGHT=%d", &left,
                          &top, &w, &h),
              4)
        << geometry;
    ASSERT_EQ(w, 540);
    ASSERT_EQ(h, 960);
    auto point = [&](int px, int py) {
        return std::to_string(left + px) + " " + std::to_string(top + py);
    };

    ASSERT_TRUE(Await(Menu, 60)) << "the main menu";
    // The still menu draws no new frame of its own: only the uncovering can bring it back.
    coverAndUncover();
    EXPECT_TRUE(Await(Menu, 5)) << "the menu uncovered";
    Xdo("mousemove " + point(270, 840) + " click 1");
    ASSERT_TRUE(Await(BoardAndHeldDie)) << "the game with a die in the holder";
    // A drag lifts the held die onto the middle column. A slow machine may still be settling
    // the holder when the first drag comes; a player would simply drag again.
    std::string drag = "mousemove " + point(270, 807) + " sleep 0.1 mousedown 1";
    for (int py = 780; py >= 540; py -= 40) drag += " sleep 0.05 mousemove " + point(270, py);
    drag += " sleep 0.2 mouseup 1";
    bool dropped = false;
    for (int attempt = 0; attempt < 3 && !dropped; ++attempt) {
        Xdo(drag);
        dropped = Await(BoardWithDie, 5);
    }
    ASSERT_TRUE(dropped) << "the die on the board";

    coverAndUncover();
    EXPECT_TRUE(Await(BoardWithDie, 5)) << "uncovered";

    // Hidden and shown again (what minimise and restore do without a window manager).
    Xdo("windowunmap --sync " + id);
    Xdo("windowmap --sync " + id);
    EXPECT_TRUE(Await(BoardWithDie, 5)) << "shown again";

    // Escape leaves the game for the menu as the home button does; start resumes it.
    Xdo("windowfocus --sync " + id);
    Xdo("key Escape");
    EXPECT_TRUE(Await(Menu)) << "Escape went home";
    Xdo("mousemove " + point(270, 840) + " click 1");
    EXPECT_TRUE(Await(BoardWithDie)) << "the game resumed with its die";

    // Terminated like a closed window: the quit sequence, exit 0, nothing said without --log.
    kill(game, SIGTERM);
    EXPECT_EQ(WaitExit(game, 30), 0);
    game = -1;
    EXPECT_EQ(testing_support::ReadFile(out), "");
}

}  // namespace
