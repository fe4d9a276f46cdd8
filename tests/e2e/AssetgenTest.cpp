// Runs the asset generator the way the build does and checks what it wrote: every sprite and
// sound the game asks for, drawn (not blank), well-formed, and the same bytes on every run.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/render/ImageIO.h"
#include "support/Programs.h"
#include "support/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;

// Gives back just the exit code and drops the generator's output. args travels as one string, so
// callers put the single quotes around their paths themselves.
int RunGenerator(const std::string& args) {
    return testing_support::RunProgram("pipsaw-assetgen", args).code;
}

// Both ends are included and nothing is zero-padded: Numbered("dice_", 1, 10) runs from dice_1 to
// dice_10, while Numbered("digit_", 0, 9) starts at digit_0. A from above to gives an empty list.
std::vector<std::string> Numbered(const std::string& prefix, int from, int to) {
    std::vector<std::string> names;
    for (int i = from; i <= to; ++i) names.push_back(prefix + std::to_string(i));
    return names;
}

// The list is kept by hand, apart from the generator, so a sprite dropped there fails here. 40
// fixed names and 10 + 9 + 10 + 8 + 6 numbered ones make 83.
std::vector<std::string> ExpectedSprites() {
    std::vector<std::string> names = {"rocket01",
                                      "rocket02",
                                      "rockFire",
                                      "dice_shadow",
                                      "cell",
                                      "cell_highlight",
                                      "bomb_highlight_dice",
                                      "bomb_highlight_none",
                                      "board",
                                      "button_primary",
                                      "button_primary_pressed",
                                      "button_secondary",
                                      "button_round",
                                      "icon_home",
                                      "icon_settings",
                                      "icon_bomb",
                                      "icon_sound_on",
                                      "icon_sound_off",
                                      "icon_play",
                                      "icon_download",
                                      "icon_retry",
                                      "icon_mail",
                                      "icon_back",
                                      "icon_close",
                                      "icon_piece",
                                      "icon_crown",
                                      "panel",
                                      "ribbon",
                                      "backdrop",
                                      "piggy_empty",
                                      "piggy_full",
                                      "hand",
                                      "cup",
                                      "background",
                                      "logo",
                                      "loading_bar_bg",
                                      "loading_bar_fill",
                                      "jigsaw_mask",
                                      "jigsaw_mask_shadow",
                                      "jigsaw_sparkle"};
    for (const auto& group :
         {Numbered("dice_", 1, 10), Numbered("dice_flyout_", 1, 9), Numbered("digit_", 0, 9),
          Numbered("explosion_", 0, 7), Numbered("chip_", 0, 5)})
        names.insert(names.end(), group.begin(), group.end());
    return names;
}

// 20 fixed names and the seven merge_finish_ steps make 27. "merge_finish" without a number is a
// sound of its own, which BiggerMergesRingHigher compares with the first step.
std::vector<std::string> ExpectedSounds() {
    std::vector<std::string> names = {
        "click",         "open",        "close",         "put_down",  "fly_in",
        "rotate",        "merge_start", "merge_finish",  "drop_out",  "failed",
        "failed_remove", "dice_boom",   "rocket_boom",   "pig_show",  "pig_heng_heng",
        "timming",       "jigsaw_snap", "jigsaw_finish", "piece_fly", "bgm"};
    for (const auto& n : Numbered("merge_finish_", 1, 7)) names.push_back(n);
    return names;
}

// What ParseWav found. ok turns true when a data chunk follows a format chunk, so a test checks it
// before trusting the other fields. Seconds counts each sample as one moment, which fits one
// channel: 22050 samples at 44100 last 0.5 s. A rate of 0 gives 0 instead of a division by zero.
struct Wav {
    bool ok = false;
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> samples;
    double Seconds() const { return rate ? static_cast<double>(samples.size()) / rate : 0; }
};

// Reads a little-endian number of up to four bytes, taking the highest byte first and shifting: 44
// AC 00 00 (hex) becomes 0xAC44, or 44100. The cast to uint8_t matters because a signed char of
// 0xAC would widen to a negative value and flood the upper bits. The bytes asked for must lie
// inside b, as nothing is checked here.
uint32_t Le(const std::string& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(b[at + i]);
    return v;
}

// Walks the file chunk by chunk, so chunks other than "fmt " and "data" may stand anywhere and are
// stepped over. On a wrong header it returns with ok still false, and the caller's
// ASSERT_TRUE(w.ok) reports it.
Wav ParseWav(const std::string& b) {
    Wav w;
    // 44 bytes are the 12 of the RIFF header, 8 + 16 of a plain format chunk and 8 of the data
    // chunk's header. compare gives 0 on a match, so a nonzero result means the tag differs.
    if (b.size() < 44 || b.compare(0, 4, "RIFF") || b.compare(8, 4, "WAVE")) return w;
    for (size_t at = 12; at + 8 <= b.size();) {
        std::string id = b.substr(at, 4);
        size_t size = Le(b, at + 4, 4), body = at + 8;
        // A chunk that claims more bytes than the file has left ends the walk before its body is
        // read.
        if (body + size > b.size()) return w;
        // Offsets within the chunk body: format at 0, channels at 2, rate at 4, bits at 14. The
        // byte rate at 8 and the block size at 12 are passed over.
        if (id == "fmt ") {
            w.format = static_cast<int>(Le(b, body, 2));
            w.channels = static_cast<int>(Le(b, body + 2, 2));
            w.rate = static_cast<int>(Le(b, body + 4, 4));
            w.bits = static_cast<int>(Le(b, body + 14, 2));
        } else if (id == "data") {
            // Samples are read as 16-bit whatever the format chunk says; the test checks bits
            // separately. An odd last byte has no partner and is left out.
            for (size_t i = 0; i + 1 < size; i += 2)
                w.samples.push_back(static_cast<int16_t>(Le(b, body + i, 2)));
            // A data chunk ahead of the format chunk leaves ok false, since format is still 0
            // then.
            w.ok = w.format != 0;
        }
        // RIFF chunks start at even offsets, so an odd size is followed by one pad byte: a body of
        // 5 bytes moves on by 6. Without this the next id would be read one byte off.
        at = body + size + (size & 1);
    }
    return w;
}

// Upward zero crossings per second over a stretch of a sound: its pitch, near enough.
double Pitch(const Wav& w, double from, double seconds) {
    // With from 0.06 and seconds 0.2 at 44100, this starts near sample 2646 and covers 8820
    // samples. 176 crossings there give 176 / 0.2 = 880 per second, and one crossing more or less
    // shifts the result by 5. A sound that ends inside the stretch is still divided by the full
    // length, so its pitch reads low.
    size_t a = static_cast<size_t>(from * w.rate), n = static_cast<size_t>(seconds * w.rate);
    int crossings = 0;
    for (size_t i = a + 1; i < a + n && i < w.samples.size(); ++i)
        if (w.samples[i - 1] < 0 && w.samples[i] >= 0) ++crossings;
    return crossings / seconds;
}

// One generator run shared by the tests: it is the same run the build makes.
class Assetgen : public testing::Test {
  protected:
    // GoogleTest calls this once before the first test of the suite. The tests therefore share one
    // output folder and must treat it as read-only.
    static void SetUpTestSuite() {
        dir_ = new testing_support::TempDir("pipsaw-assetgen");
        code_ = RunGenerator("'" + dir_->Path().string() + "'");
    }
    // dir_ is an owning raw pointer, so it is deleted here; null keeps a stale pointer from
    // outliving the folder object.
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    // A fatal failure in SetUp keeps the test body from running, so after a failed generator run
    // each test reports that cause instead of a string of missing files.
    void SetUp() override { ASSERT_EQ(code_, 0) << "pipsaw-assetgen failed or is not built"; }
    static fs::path Out() { return dir_->Path(); }

    // Static because GoogleTest builds a new fixture object for each test, and the folder and exit
    // code have to outlast them.
    static testing_support::TempDir* dir_;
    static int code_;
};
testing_support::TempDir* Assetgen::dir_ = nullptr;
// Starts as a failure, so SetUp passes only after a generator run has really returned 0.
int Assetgen::code_ = -1;

TEST_F(Assetgen, EverySpriteIsListedAndDrawnAtItsListedSize) {
    // The last argument turns exceptions off: broken JSON comes back as a discarded value, which
    // the next line turns into an ordinary test failure.
    auto json = nlohmann::json::parse(ReadFile(Out() / "sprites.json"), nullptr, false);
    ASSERT_FALSE(json.is_discarded());
    std::map<std::string, nlohmann::json> listed;
    for (const auto& s : json["sprites"]) listed[s["name"].get<std::string>()] = s;
    // Goes from the expected names to the list, so an extra entry in sprites.json does no harm but
    // a lost one fails.
    for (const std::string& name : ExpectedSprites()) {
        SCOPED_TRACE(name);
        // Must come before listed[name], which would quietly insert a null entry for a missing
        // name.
        ASSERT_TRUE(listed.count(name)) << "missing from sprites.json";
        const auto& e = listed[name];
        auto img = engine::LoadImageFile((Out() / (name + ".png")).string());
        ASSERT_TRUE(img.Ok()) << img.error;
        EXPECT_EQ(img.image.width, e["width"].get<int>());
        EXPECT_EQ(img.image.height, e["height"].get<int>());
        double ppu = e["pixelsPerUnit"].get<double>();
        EXPECT_EQ(ppu, 100);
        // The pivot is checked as a fraction of the sprite on each axis, so a pivot given in
        // pixels would fail.
        for (const char* axis : {"x", "y"}) {
            double p = e["pivot"][axis].get<double>();
            EXPECT_TRUE(p >= 0 && p <= 1) << axis << " " << p;
        }
        // Drawn: something visible, and shaded (more than one colour or opacity) unless it is
        // the flat backdrop.
        std::set<uint32_t> colours;
        bool visible = false;
        const auto& px = img.image.rgba;
        for (size_t i = 0; i + 3 < px.size(); i += 4) {
            visible = visible || px[i + 3] > 0;
            // Fully transparent pixels are skipped, since their colour can't be seen. Opacity is
            // part of the packed value, so white at two opacities counts as two. Two are enough to
            // pass, so the set stops growing at 8 and stays small on large images.
            if (px[i + 3] > 0 && colours.size() < 8)
                colours.insert(uint32_t{px[i]} << 24 | px[i + 1] << 16 | px[i + 2] << 8 |
                               px[i + 3]);
        }
        EXPECT_TRUE(visible);
        if (name != "backdrop") {
            EXPECT_GE(colours.size(), 2u);
        }
    }
}

TEST_F(Assetgen, PlatesHaveNineSliceBordersThatFit) {
    auto json = nlohmann::json::parse(ReadFile(Out() / "sprites.json"));
    std::set<std::string> plates = {
        "panel",       "ribbon", "button_primary", "button_primary_pressed", "button_secondary",
        "button_round"};
    int seen = 0;
    for (const auto& s : json["sprites"]) {
        std::string name = s["name"];
        const auto& b = s["border"];
        int l = b["left"], r = b["right"], t = b["top"], bo = b["bottom"];
        // Checked for each listed sprite, not just the plates. Borders that add up to more than
        // the sprite would make the slices overlap: 40 and 40 fail on a width of 70. An exact fit
        // passes, leaving a middle of no width.
        EXPECT_LE(l + r, s["width"].get<int>()) << name;
        EXPECT_LE(t + bo, s["height"].get<int>()) << name;
        if (plates.count(name)) {
            ++seen;
            EXPECT_GT(l, 0) << name;
            EXPECT_GT(r, 0) << name;
        }
    }
    // Catches a plate missing from sprites.json, which the loop alone would pass over without a
    // word.
    EXPECT_EQ(seen, static_cast<int>(plates.size()));
}

// Every cell of the piece-shape atlas holds one shape: solid over the piece's own cell but for its
// blanks, its tabs
// ending well inside the margin the clip's quad leaves, so no shape is cut off at its cell's
// border and none reaches into a neighbouring cell.
TEST_F(Assetgen, PieceShapesFillTheirOwnCellAndKeepTheirTabsInsideTheMargin) {
    auto img = engine::LoadImageFile((Out() / "jigsaw_mask.png").string());
    ASSERT_TRUE(img.Ok()) << img.error;
    const auto& m = img.image;
    ASSERT_EQ(m.width, m.height);
    // The atlas is 7 by 7 cells; a width that 7 doesn't divide would put the cell borders between
    // pixels.
    ASSERT_EQ(m.width % 7, 0);
    const int cell = m.width / 7;
    const double clipScale = 1.8717948;
    // The piece's own cell sits centred in the atlas cell, clipScale times smaller. For a cell of
    // 146 pixels, core is 78 and margin is (146 - 78) / 2 = 34.
    const int core = static_cast<int>(cell / clipScale), margin = (cell - core) / 2;
    auto alpha = [&](int x, int y) {
        return m.rgba[(static_cast<size_t>(y) * m.width + x) * 4 + 3];
    };
    for (int c = 0; c < 49; ++c) {
        SCOPED_TRACE("cell " + std::to_string(c));
        // Cells count from the bottom row up: cell 0 is at the left of image row 6, and cell 8 is
        // in column 1 of row 5.
        const int x0 = (c % 7) * cell, y0 = (6 - c / 7) * cell;
        // The outer eighth of the margin stays clear all round.
        int reach = 0;
        // reach is how deep a drawn pixel goes into the margin, measured from its nearest cell
        // edge; pixels over the core give 0 or less. With a margin of 34 the limit is 34 - 4 = 30,
        // so a pixel 4 from the edge passes and one 3 from it fails.
        for (int y = 0; y < cell; ++y)
            for (int x = 0; x < cell; ++x)
                if (alpha(x0 + x, y0 + y) > 0)
                    reach = std::max(reach, margin - std::min({x, y, cell - 1 - x, cell - 1 - y}));
        EXPECT_LE(reach, margin - margin / 8) << "a tab reaches too far";
        // Solid over the middle of the piece's own cell, where no blank reaches; and its corners
        // are the piece's (a blank never takes a corner).
        const int inner = margin + core * 36 / 100;
        for (int y = inner; y < cell - inner; y += 3)
            for (int x = inner; x < cell - inner; x += 3)
                if (alpha(x0 + x, y0 + y) != 255) {
                    ADD_FAILURE() << "a hole at (" << x << ", " << y << ")";
                    // Ends the whole test at the first hole, as one missing shape would otherwise
                    // report every probed pixel.
                    return;
                }
        // Three pixels inside the core's corners: for a core over pixels 34 to 111 these are 37
        // and 108.
        for (int x : {margin + 3, cell - margin - 4})
            for (int y : {margin + 3, cell - margin - 4})
                EXPECT_EQ(alpha(x0 + x, y0 + y), 255) << "corner (" << x << ", " << y << ")";
    }
}

TEST_F(Assetgen, EverySoundIsShortSoftPcm) {
    for (const std::string& name : ExpectedSounds()) {
        SCOPED_TRACE(name);
        Wav w = ParseWav(ReadFile(Out() / (name + ".wav")));
        ASSERT_TRUE(w.ok);
        EXPECT_EQ(w.format, 1);
        EXPECT_EQ(w.channels, 1);
        EXPECT_EQ(w.rate, 44100);
        EXPECT_EQ(w.bits, 16);
        int peak = 0;
        // Widened to int first, where the magnitude of -32768 fits; it doesn't in int16_t.
        for (int16_t s : w.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 3000) << "silent";
        EXPECT_LT(peak, 30000) << "too loud to be soft";
        if (name == "bgm") {
            EXPECT_GE(w.Seconds(), 8.0);
            // A loop: its end runs into its start without a jump.
            EXPECT_LT(std::abs(w.samples.back() - w.samples.front()), 2000);
        } else {
            EXPECT_LE(w.Seconds(), 2.0);
        }
    }
}

TEST_F(Assetgen, BiggerMergesRingHigher) {
    double last = 0;
    for (const std::string& name : Numbered("merge_finish_", 1, 7)) {
        Wav w = ParseWav(ReadFile(Out() / (name + ".wav")));
        double pitch = Pitch(w, 0.06, 0.2);
        // Each step must be more than 3 percent above the one before: after 500 the next has to
        // pass 515. last starts at 0, so the first step just needs some pitch.
        EXPECT_GT(pitch, last * 1.03) << name;
        last = pitch;
    }
    Wav base = ParseWav(ReadFile(Out() / "merge_finish.wav"));
    Wav first = ParseWav(ReadFile(Out() / "merge_finish_1.wav"));
    EXPECT_LT(Pitch(base, 0.06, 0.2), Pitch(first, 0.06, 0.2));
}

TEST_F(Assetgen, SecondRunWritesTheSameBytes) {
    testing_support::TempDir again("pipsaw-assetgen-again");
    ASSERT_EQ(RunGenerator("'" + again.Path().string() + "'"), 0);
    int files = 0;
    // Walks the first run's files and looks each up in the second folder by name, so a file that
    // just the second run wrote isn't noticed.
    for (const auto& entry : fs::directory_iterator(Out())) {
        ++files;
        std::string name = entry.path().filename().string();
        EXPECT_EQ(ReadFile(entry.path()), ReadFile(again / name)) << name;
    }
    // Guards against an empty folder passing the loop. The expected 83 sprites, 27 sounds and
    // sprites.json already come to 111.
    EXPECT_GT(files, 100);
}

// Uses TEST, not the fixture, because it needs runs with other arguments than the shared one.
TEST(AssetgenCli, ContactSheetAndBadArguments) {
    testing_support::TempDir dir("pipsaw-assetgen-cli");
    auto sheet = dir / "sheet.png";
    ASSERT_EQ(
        RunGenerator("'" + (dir / "out").string() + "' --contact-sheet '" + sheet.string() + "'"),
        0);
    auto img = engine::LoadImageFile(sheet.string());
    ASSERT_TRUE(img.Ok()) << img.error;
    EXPECT_GT(img.image.width, 1000);
    // A missing folder, an unknown flag and a flag without its value all count as wrong usage,
    // with exit code 2.
    EXPECT_EQ(RunGenerator(""), 2);
    EXPECT_EQ(RunGenerator("'" + (dir / "x").string() + "' --bogus"), 2);
    EXPECT_EQ(RunGenerator("'" + (dir / "x").string() + "' --contact-sheet"), 2);
}

}  // namespace
