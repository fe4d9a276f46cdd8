// pipsaw-content: what `publish` writes from a folder of pictures, what it refuses, and how the
// server answers a published folder.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ContentServer.h"
#include "engine/data/Json.h"
#include "engine/data/Package.h"
#include "engine/render/ImageIO.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/store/Files.h"
#include "support/Programs.h"
#include "support/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using testing_support::BuildDir;
using testing_support::SourceDir;
using testing_support::TempDir;

// Each call gets the repository's own settings, whatever folder the tests run from. Descramble
// reads its key from the same file, so the two agree.
testing_support::ProgramRun Tool(const std::string& args) {
    return testing_support::RunProgram(
        "pipsaw-content",
        args + " --config '" + (SourceDir() / "config" / "settings.json").string() + "'");
}

// Makes an opaque grey picture whose shade is the pixel's index modulo 251: pixel 0 is black, 250
// is the brightest, 251 is black again. The ASSERT needs a void function, and on failure it leaves
// this helper but not the calling test.
void WritePicture(const fs::path& path, int w, int h) {
    engine::Bitmap bmp;
    bmp.width = w;
    bmp.height = h;
    bmp.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < bmp.rgba.size(); ++i)
        bmp.rgba[i] = i % 4 == 3 ? 255 : static_cast<uint8_t>(i / 4 % 251);
    ASSERT_TRUE(engine::SavePng(bmp, path.string()));
}

void WriteText(const fs::path& path, const std::string& text) {
    ASSERT_TRUE(engine::files::WriteAtomic(path.string(), text));
}

// XOR with the repeating key undoes itself, so the same loop would scramble and descramble. Byte i
// uses key[i % key.size()]: with an 8-byte key, byte 9 uses key[1].
std::string Descramble(const std::string& bytes) {
    auto settings = engine::files::ReadAll((SourceDir() / "config" / "settings.json").string());
    std::string key = (*engine::json::Parse(settings.value_or("{}")))["scramblingKey"];
    std::string out = bytes;
    for (size_t i = 0; i < out.size(); ++i) out[i] ^= key[i % key.size()];
    return out;
}

// Its size equals that of a_meadow.png, and its image name "glow" is the middle part of
// a_meadow.glow.png; changing one without the other makes publish refuse the picture. The alpha
// keys end at the value they began with, so a repeat has no jump.
const char* kGlowSkeleton = R"({"size":[1040,1387],"layers":[{"name":"sky"},
  {"name":"glow","image":"glow","position":[100,200],"blend":"additive"}],
  "animations":{"idle":{"length":2,"tracks":[{"layer":"glow","property":"alpha",
  "keys":[{"t":0,"v":1},{"t":1,"v":0.2},{"t":2,"v":1}]}]}}})";

// A source folder with two pictures, one animated and one plain, which publish numbers in name
// order: a_meadow becomes jigsaw_001 and b_harbour jigsaw_002. dir is declared before src and out
// because members are initialised in that order and both paths are built from it.
class ContentPublish : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(src);
        WritePicture(src / "a_meadow.png", 1040, 1387);
        WritePicture(src / "a_meadow.glow.png", 64, 64);
        WriteText(src / "a_meadow.skeleton.json", kGlowSkeleton);
        // Wider in shape than the target, so publish has to scale and crop: filling a height of
        // 1387 takes a factor of about 2.31, which makes the width about 1849, cut to 1040.
        WritePicture(src / "b_harbour.png", 800, 600);
        // Has to be passed over; counted as a picture, it would break the check for two list
        // entries.
        WriteText(src / "notes.txt", "not a picture");
    }
    TempDir dir{"pipsaw-publish"};
    fs::path src = dir / "src";
    fs::path out = dir / "out";
};

TEST_F(ContentPublish, WritesPackagesPreviewsAndTheScrambledCatalogue) {
    // This base URL ends in a slash while the other tests' does not. The links checked below hold
    // a single slash before the file name, so publish must not double it.
    auto r = Tool("publish '" + src.string() + "' --base-url https://cdn.example/pics/ --out '" +
                  out.string() + "'");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("b_harbour: 800x600 scaled and cropped to fill 1040x1387"),
              std::string::npos)
        << r.output;

    // The animated picture keeps its further image; both packages load as the game loads them.
    for (const char* id : {"jigsaw_001", "jigsaw_002"}) {
        SCOPED_TRACE(id);
        auto assets = engine::LoadPicturePackage((out / id).string());
        ASSERT_TRUE(assets) << assets.Error();
        auto view = engine::LoadImageBytes(assets->view.bytes, "view");
        ASSERT_TRUE(view.Ok());
        EXPECT_EQ(view.image.width, 1040);
        EXPECT_EQ(view.image.height, 1387);
        auto texture = std::make_shared<engine::Texture>(view.image);
        auto glow = assets->images.find("glow");
        // Both sides are true for jigsaw_001 and both false for jigsaw_002, so the further image
        // must be in its own package and must not slip into the other.
        EXPECT_EQ(glow != assets->images.end(), std::string(id) == "jigsaw_001");
        // The callback turns image names from the animation data into textures: "view" is the main
        // picture, and another name gets the glow image if the package has one. A null texture
        // stands for an image that can't be found.
        auto skeleton = engine::SkeletonData::Parse(
            assets->skeletonData.bytes, [&](const std::string& n) -> engine::TexturePtr {
                if (n == "view") return texture;
                if (glow == assets->images.end()) return nullptr;
                return std::make_shared<engine::Texture>(
                    engine::LoadImageBytes(glow->second.bytes, n).image);
            });
        ASSERT_TRUE(skeleton.data) << skeleton.error;
        // Holds for both pictures, although b_harbour has no animation file of its own: publish
        // has to give a plain picture an idle animation too.
        EXPECT_TRUE(skeleton.data->FindAnimation("idle"));

        auto preview = engine::LoadImageFile((out / (std::string(id) + "_preview.jpg")).string());
        ASSERT_TRUE(preview.Ok()) << preview.error;
        // Half the full picture, rounded up: 1040 / 2 = 520 and 1387 / 2 = 693.5, which becomes
        // 694.
        EXPECT_EQ(preview.image.width, 520);
        EXPECT_EQ(preview.image.height, 694);
    }
    EXPECT_TRUE(engine::Package::Open((out / "spine_common").string()));

    auto bytes = engine::files::ReadAll((out / "api" / "tarrow" / "listChapters").string());
    ASSERT_TRUE(bytes);
    // Parsing the stored bytes must fail here and succeed once Descramble has run, which shows
    // that the key was really applied.
    EXPECT_FALSE(engine::json::Parse(*bytes)) << "the catalogue is stored scrambled";
    auto doc = engine::json::Parse(Descramble(*bytes));
    ASSERT_TRUE(doc) << doc.Error();
    EXPECT_EQ((*doc)["status"], 0);
    const auto& list = (*doc)["data"]["list"];
    ASSERT_EQ(list.size(), 2u);
    // Numbers start at 1 and match the package name, while chapterId keeps the source file's name
    // without its extension.
    EXPECT_EQ(list[0]["chapterIdInt"], 1);
    EXPECT_EQ(list[0]["chapterId"], "a_meadow");
    EXPECT_EQ(list[1]["androidAsset"], "https://cdn.example/pics/jigsaw_002");
    EXPECT_EQ(list[1]["previewImage"], "https://cdn.example/pics/jigsaw_002_preview.jpg");
    std::vector<std::string> keys;
    for (const auto& [k, v] : list[0].items()) keys.push_back(k);
    // Comparing vectors checks the order of the fields as well as their names, so reordering them
    // in the tool fails here.
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "chapterId", "previewImage", "chapterIdInt",
                                              "androidAsset", "iosAsset", "modifyTime"}));
}

// The limit counts in the same name order as a full run, so a_meadow stays and b_harbour leaves
// neither a package nor a preview.
TEST_F(ContentPublish, ALimitPublishesOnlyTheFirstPictures) {
    auto r = Tool("publish '" + src.string() + "' --base-url https://x.example --out '" +
                  out.string() + "' --limit 1");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(fs::exists(out / "jigsaw_001"));
    EXPECT_FALSE(fs::exists(out / "jigsaw_002"));
    EXPECT_FALSE(fs::exists(out / "jigsaw_002_preview.jpg"));
}

TEST_F(ContentPublish, RefusesWhatTheGameCouldNotPlay) {
    // prepare spoils the source folder before the run; says is a text the tool's output must
    // contain, and code the exit code: 1 for unusable content, 2 for wrong usage.
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::string args, says;
        int code;
    };
    std::string to = " --base-url https://x.example --out '" + out.string() + "'";
    std::vector<Case> cases = {
        {"animation data for another size",
         [&] {
             // One row short of the 1387 in the animation data. Without that data the picture
             // would simply be scaled, but its layers are placed for one exact size.
             WritePicture(src / "b_harbour.png", 1040, 1386);
             WriteText(src / "b_harbour.skeleton.json", kGlowSkeleton);
         },
         "publish '" + src.string() + "'" + to, "animation data is laid out for that size", 1},
        {"animation data naming an unknown layer",
         [&] {
             // The track moves a layer "moon" while "sky" is the one layer defined. The message
             // has to name the file at fault.
             WriteText(src / "a_meadow.skeleton.json",
                       R"({"layers":[{"name":"sky"}],"animations":{"idle":{"tracks":[
                 {"layer":"moon","property":"alpha","keys":[{"t":0,"v":1}]}]}}})");
         },
         "publish '" + src.string() + "'" + to, "a_meadow.skeleton.json", 1},
        {"a missing further image", [&] { fs::remove(src / "a_meadow.glow.png"); },
         "publish '" + src.string() + "'" + to, "missing image glow", 1},
        {"no pictures", [] {}, "publish '" + (dir / "empty").string() + "'" + to, "", 1},
        {"no base URL", [] {}, "publish '" + src.string() + "' --out '" + out.string() + "'",
         "usage", 2},
    };
    // Made beforehand so that the case meets a folder that exists but holds no pictures, not a
    // missing one.
    fs::create_directories(dir / "empty");
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();  // a clean source folder for each case
        // Has to follow SetUp, which would write good files over the damage.
        c.prepare();
        auto r = Tool(c.args);
        EXPECT_EQ(r.code, c.code) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
}

// Runs a real server on a thread over a small folder. Member order matters: the log callback uses
// mutex and lines, so they are declared before server, which makes them exist first and be
// destroyed after it.
class ContentServe : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(dir / "api" / "tarrow");
        WriteText(dir / "api" / "tarrow" / "listChapters", "scrambled catalogue");
        WriteText(dir / "jigsaw_011", "package bytes");
        // Port 0 lets the system choose a free one, so parallel runs don't collide. Binding before
        // the thread starts means the tests know the port.
        port = server.Bind(0);
        ASSERT_GT(port, 0);
        // Listen keeps its thread busy until Stop is called, so it can't run on the test's own.
        thread = std::thread([this] { server.Listen(); });
    }
    void TearDown() override {
        server.Stop();
        // When the port check in SetUp fails, no thread was started and there is nothing to join.
        // A running one must be joined, as destroying a joinable std::thread ends the program.
        if (thread.joinable()) thread.join();
    }
    // Returns a copy made under the lock, because the server's threads may add lines while a test
    // reads.
    std::vector<std::string> Lines() {
        std::lock_guard<std::mutex> lock(mutex);
        return lines;
    }

    TempDir dir{"pipsaw-serve"};
    std::mutex mutex;
    std::vector<std::string> lines;
    content::ContentServer server{dir.Path().string(),
                                  [this](const std::string& line) {
                                      std::lock_guard<std::mutex> lock(mutex);
                                      lines.push_back(line);
                                  },
                                  "pipsaw01"};
    int port = 0;
    std::thread thread;
};

TEST_F(ContentServe, AnswersFilesTheCatalogueWithItsQueryAndTheFirstOpenReport) {
    httplib::Client client("127.0.0.1", port);
    struct Case {
        std::string path;
        int status;
        std::string body;
    };
    // The catalogue is found by its path, with the query set aside. The report has no file behind
    // it and still gets 200; its status 1 says the signature was refused. The path with ".." is
    // answered 404 even though jigsaw_011 exists.
    for (const Case& c : std::vector<Case>{
             {"/api/tarrow/listChapters?region=BR&appVersion=1.2.0&platform=android&uid=ABC", 200,
              "scrambled catalogue"},
             {"/jigsaw_011", 200, "package bytes"},
             {"/tracker/firstopen/pipsaw01?device_id=d&sign=abc", 200, R"({"status":1})"},
             {"/jigsaw_099", 404, "not found"},
             {"/api/../jigsaw_011", 404, "not found"}}) {
        auto res = client.Get(c.path);
        ASSERT_TRUE(res) << c.path;
        EXPECT_EQ(res->status, c.status) << c.path;
        EXPECT_EQ(res->body, c.body) << c.path;
    }
    // The server logs a request after answering it, from the thread that served its
    // connection: wait for every line, and expect an order only within one request.
    std::vector<std::string> got;
    // Polls for up to 200 times 10 ms, about two seconds, and goes on as soon as all six lines are
    // there.
    for (int i = 0; i < 200 && got.size() < 6; ++i) {
        got = Lines();
        if (got.size() < 6) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(got.size(), 6u);  // one per request, and the report's content
    const std::string report =
        "first-open report pipsaw01 /tracker/firstopen/pipsaw01?device_id=d&sign=abc invalid";
    // The closing numbers are the HTTP status and the body's length in bytes: {"status":1} has 12,
    // "not found" has 9.
    const std::string reportGet = "GET /tracker/firstopen/pipsaw01?device_id=d&sign=abc 200 12";
    // The report's line has to come before its request line. If the report is missing, find
    // returns the end, whose index is never below the other, so the check fails then too.
    EXPECT_LT(std::find(got.begin(), got.end(), report) - got.begin(),
              std::find(got.begin(), got.end(), reportGet) - got.begin());
    // Query fields are logged in alphabetical order: the request began with region, the line
    // begins with appVersion.
    std::vector<std::string> expected = {
        "GET /api/tarrow/listChapters?appVersion=1.2.0&platform=android&region=BR&uid=ABC "
        "200 19",
        "GET /jigsaw_011 200 13",
        report,
        reportGet,
        "GET /jigsaw_099 404 9",
        "GET /api/../jigsaw_011 404 9"};
    // Sorting both sides compares content alone, since the order between requests isn't fixed.
    std::sort(got.begin(), got.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(got, expected);
}

// The signatures are md5sum's of the signed text, which salts the query with "pipsa"=<rd>:
// "device_id=d&pipsa=42&platform=ANDROID&rd=42" and the same with "device_id=d e".
TEST_F(ContentServe, AcceptsOnlyAFirstOpenReportSignedForItsAppId) {
    httplib::Client client("127.0.0.1", port);
    const std::string sign = "340d6831e4a2429b9d0286c5003f6c4d";
    struct Case {
        std::string path;
        int status;
    };
    // The first two reports are signed correctly. Each later one strays in one point from the
    // signed one: another rd, another platform, no signature, device_id given twice, or another
    // app id in the path.
    for (const Case& c : std::vector<Case>{
             {"/tracker/firstopen/pipsaw01?device_id=d&platform=ANDROID&rd=42&sign=" + sign, 0},
             // Escaped in the URL, signed as it reads.
             {"/tracker/firstopen/pipsaw01?device_id=d%20e&platform=ANDROID&rd=42&sign="
              "db1a4f3dbf2dc4842d3f5efb6f4d310a",
              0},
             {"/tracker/firstopen/pipsaw01?device_id=d&platform=ANDROID&rd=43&sign=" + sign, 1},
             {"/tracker/firstopen/pipsaw01?device_id=d&platform=IOS&rd=42&sign=" + sign, 1},
             {"/tracker/firstopen/pipsaw01?device_id=d&platform=ANDROID&rd=42", 1},
             {"/tracker/firstopen/pipsaw01?device_id=d&device_id=e&platform=ANDROID&rd=42&sign=" +
                  sign,
              1},
             {"/tracker/firstopen/pipsaw02?device_id=d&platform=ANDROID&rd=42&sign=" + sign, 1}}) {
        auto res = client.Get(c.path);
        ASSERT_TRUE(res) << c.path;
        // HTTP status 200 comes back for refused reports as well; the verdict is in the body, 0
        // for accepted and 1 for refused.
        EXPECT_EQ(res->status, 200) << c.path;
        EXPECT_EQ(res->body, R"({"status":)" + std::to_string(c.status) + "}") << c.path;
    }
}

}  // namespace
