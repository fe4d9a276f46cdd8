// The download cache against the real content tool: pictures published by `pipsaw-content
// publish` and served by `pipsaw-content serve` (a child process) on loopback; transfer faults
// come from the loopback test server, which serves the same published files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Package.h"
#include "engine/device/DeviceInfo.h"
#include "engine/device/Settings.h"
#include "engine/render/ImageIO.h"
#include "engine/store/Files.h"
#include "engine/store/KeyValueStore.h"
#include "jigsaw/CacheAnswers.h"
#include "jigsaw/JigsawManager.h"
#include "jigsaw/content/DataDecrypt.h"
#include "jigsaw/content/JigsawDataController.h"
#include "jigsaw/content/JigsawDataCreator.h"
#include "jigsaw/content/JigsawDownloadCache.h"
#include "support/LoopbackServer.h"
#include "support/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using namespace ZEPT;
using testing_support::BuildDir;
using testing_support::LoopbackServer;
using testing_support::Route;
using testing_support::SourceDir;
using testing_support::TempDir;

fs::path ToolPath() {
    return BuildDir() / "bin" / "pipsaw-content";
}
fs::path SettingsPath() {
    return SourceDir() / "config" / "settings.json";
}

int RunTool(const std::string& args) {
    std::string cmd = "'" + ToolPath().string() + "' " + args + " > /dev/null 2>&1";
    return std::system(cmd.c_str());
}

// `pipsaw-content serve DIR --port 0` as a child process; its request log is read back.
class ServeProcess {
  public:
    explicit ServeProcess(const fs::path& dir) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            std::string tool = ToolPath().string(), folder = dir.string();
            execl(tool.c_str(), tool.c_str(), "serve", folder.c_str(), "--port", "0", nullptr);
            _exit(127);
        }
        close(fds[1]);
        fd_ = fds[0];
        fcntl(fd_, F_SETFL, O_NONBLOCK);
        for (int i = 0; i < 500 && port_ == 0; ++i) {
            Drain();
            for (const auto& line : lines_)
                if (auto at = line.find("127.0.0.1:"); at != std::string::npos)
                    port_ = std::atoi(line.c_str() + at + 10);
            if (port_ == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~ServeProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (fd_ >= 0) close(fd_);
    }
    int Port() const { return port_; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // Log lines that start with `prefix` ("GET /jigsaw_011 "); waits briefly for late lines.
    int Count(const std::string& prefix) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        Drain();
        int n = 0;
        for (const auto& line : lines_) n += line.rfind(prefix, 0) == 0;
        return n;
    }
    const std::vector<std::string>& Lines() {
        Drain();
        return lines_;
    }

  private:
    void Drain() {
        char buf[4096];
        ssize_t n;
        while ((n = read(fd_, buf, sizeof buf)) > 0) partial_.append(buf, static_cast<size_t>(n));
        for (size_t nl; (nl = partial_.find('\n')) != std::string::npos;) {
            lines_.push_back(partial_.substr(0, nl));
            partial_.erase(0, nl + 1);
        }
    }
    pid_t pid_ = -1;
    int fd_ = -1;
    int port_ = 0;
    std::string partial_;
    std::vector<std::string> lines_;
};

engine::Bitmap Picture(uint8_t r, uint8_t g, uint8_t b) {
    engine::Bitmap bmp;
    bmp.width = 1040;
    bmp.height = 1387;
    bmp.rgba.resize(static_cast<size_t>(bmp.width) * bmp.height * 4);
    for (int y = 0; y < bmp.height; ++y)
        for (int x = 0; x < bmp.width; ++x) {
            uint8_t* p = &bmp.rgba[(static_cast<size_t>(y) * bmp.width + x) * 4];
            p[0] = static_cast<uint8_t>(r + x / 8);
            p[1] = static_cast<uint8_t>(g + y / 8);
            p[2] = b;
            p[3] = 255;
        }
    return bmp;
}

// Twelve published pictures: the content folder served by the tool, and the first ten in the
// built-in folder.
class DownloadCache : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        shared = new Shared;
        fs::path src = shared->root / "pictures";
        fs::create_directories(src);
        ASSERT_TRUE(engine::SavePng(Picture(10, 60, 200), (src / "a.png").string()));
        ASSERT_TRUE(engine::SavePng(Picture(200, 30, 40), (src / "b.png").string()));
        for (int i = 1; i <= 12; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "jigsaw_%03d.png", i);
            fs::copy_file(src / (i % 2 ? "a.png" : "b.png"), src / name);
        }
        fs::remove(src / "a.png");
        fs::remove(src / "b.png");
        fs::create_directories(shared->content());
        shared->server = std::make_unique<ServeProcess>(shared->content());
        ASSERT_GT(shared->server->Port(), 0);
        std::string common = " --config '" + SettingsPath().string() + "'";
        ASSERT_EQ(RunTool("publish '" + src.string() + "' --base-url " + shared->server->Url() +
                          " --out '" + shared->content().string() + "'" + common),
                  0);
        ASSERT_EQ(RunTool("publish '" + src.string() + "' --base-url https://unused.example" +
                          " --out '" + shared->builtin().string() + "' --limit 10" + common),
                  0);
    }
    static void TearDownTestSuite() {
        delete shared;
        shared = nullptr;
    }
    void TearDown() override { JigsawDataController::Unbind(); }

    struct Shared {
        TempDir root{"pipsaw-download"};
        std::unique_ptr<ServeProcess> server;
        fs::path content() const { return root.Path() / "content"; }
        fs::path builtin() const { return root.Path() / "builtin"; }
    };
    static Shared* shared;

    // One app run: a world whose download cache reaches `baseUrl`, over this test's data folder.
    // `adjust` changes the settings first.
    JigsawDownloadCache& Run(const std::string& baseUrl, fs::path builtin = {},
                             const std::function<void(engine::Settings&)>& adjust = {}) {
        world.reset();
        world = std::make_unique<engine::World>();
        engine::Settings settings = engine::Settings::Load(SettingsPath().string());
        settings.contentServerBaseUrl = baseUrl;
        if (adjust) adjust(settings);
        engine::AppFolders folders(dataDir.string(),
                                   (builtin.empty() ? shared->builtin() : builtin).string());
        engine::DeviceInfo device;
        device.appVersion = "1.2.0";
        device.uniqueIdentifier = "ABC";
        auto& cache = world->Get<JigsawDownloadCache>();
        cache.Configure(settings, folders, device);
        return cache;
    }
    // The same with the jigsaw controller, whose store starts the catalogue refresh and prefetch.
    JigsawDownloadCache& RunGame(const std::string& baseUrl, fs::path builtin = {}) {
        JigsawDownloadCache& cache = Run(baseUrl, std::move(builtin));
        JigsawDataController::Bind(kv);
        JigsawManager::OnJigsawChaptersFreshAction(*world).AddListener([this] { ++refreshes; });
        world->CreateNode("JigsawManager").AddComponent<JigsawManager>();
        return cache;
    }

    // Steps frames until `done` holds (or a few seconds of real time pass).
    bool Pump(const std::function<bool()>& done) {
        return testing_support::StepUntil(*world, done);
    }
    // Fetches a picture and waits for its answer.
    std::shared_ptr<const JigsawViewData> Fetch(JigsawDownloadCache& cache, int index,
                                                const std::string& url) {
        return testing_support::FetchAndWait(*world, cache, index, url);
    }
    std::string CacheFile(const std::string& name) const {
        return (fs::absolute(dataDir) / "cache" / name).string();
    }
    bool CacheHolds(const std::string& name) const { return fs::exists(CacheFile(name)); }

    TempDir data{"pipsaw-download-data"};
    fs::path dataDir = data.Path();
    engine::KeyValueStore kv;
    std::unique_ptr<engine::World> world;
    engine::Log::Capture logs;
    int refreshes = 0;
};
DownloadCache::Shared* DownloadCache::shared = nullptr;

TEST_F(DownloadCache, FreshStartFetchesTheCatalogueCopiesBuiltInPicturesAndDownloadsOthers) {
    int listsBefore = shared->server->Count("GET /api/tarrow/listChapters?");
    JigsawDownloadCache& cache = RunGame(shared->server->Url());

    // The built-in copy of picture 0 starts with the store; its result can only arrive in a frame,
    // so until one runs it is loading and reports 0; once loaded, 1.
    ASSERT_TRUE(cache.AssetsHandler(0));
    EXPECT_TRUE(cache.AssetsHandler(0)->IsFileLoading());
    EXPECT_EQ(cache.GetDownLoadProgress(0), 0.0f);
    std::vector<float> progress;
    ASSERT_TRUE(Pump([&] {
        const auto* h = cache.AssetsHandler(0);
        progress.push_back(cache.GetDownLoadProgress(0));
        return refreshes == 1 && h && h->IsLoaded();
    }));
    EXPECT_EQ(progress.back(), 1.0f);
    for (float p : progress) EXPECT_TRUE(p >= 0 && p <= 1) << p;

    // The catalogue: 12 entries raise the count; the request carried the app's parameters.
    EXPECT_EQ(JigsawManager::GetJigsawCount(*world), 12);
    EXPECT_EQ(shared->server->Count("GET /api/tarrow/listChapters?"), listsBefore + 1);
    EXPECT_TRUE(logs.Contains("listChapters?region=BR&appVersion=1.2.0&platform=android&uid=ABC"));

    // Every built-in picture went through the cache, none through the server; pictures whose
    // files arrive together are decoded one per frame.
    auto loadedCount = [&] {
        int n = 0;
        for (int i = 0; i < 10; ++i)
            n += cache.AssetsHandler(i) && cache.AssetsHandler(i)->IsLoaded();
        return n;
    };
    int loaded = loadedCount(), mostInOneFrame = 0;
    ASSERT_TRUE(Pump([&] {
        int now = loadedCount();
        mostInOneFrame = std::max(mostInOneFrame, now - loaded);
        loaded = now;
        return now == 10;
    }));
    EXPECT_LE(mostInOneFrame, 1);
    for (int i = 1; i <= 10; ++i) {
        char id[16];
        std::snprintf(id, sizeof id, "jigsaw_%03d", i);
        EXPECT_TRUE(CacheHolds(id)) << id;
        EXPECT_EQ(shared->server->Count(std::string("GET /") + id + " "), 0) << id;
    }
    std::shared_ptr<const JigsawViewData> view = Fetch(cache, 0, "");
    ASSERT_TRUE(view);
    EXPECT_EQ(view->id, "jigsaw_001");
    ASSERT_TRUE(view->sprite && view->skeleton);
    EXPECT_EQ(view->sprite->texture->Width(), 1040);
    EXPECT_EQ(view->sprite->texture->Height(), 1387);

    // Previews of the whole catalogue were prefetched: the server's two and ten built-in.
    ASSERT_TRUE(Pump([&] { return CacheHolds("jigsaw_012_preview.jpg"); }));
    EXPECT_TRUE(Pump([&] { return CacheHolds("jigsaw_011_preview.jpg"); }));
    int answeredPreview = -2;
    JigsawManager::FetchPreviewImage(*world, 10, [&](int i, engine::SpritePtr s) {
        answeredPreview = s && s->texture->Width() == 520 && s->texture->Height() == 694 ? i : -3;
    });
    EXPECT_TRUE(Pump([&] { return answeredPreview != -2; }));
    EXPECT_EQ(answeredPreview, 10);

    // A server picture downloads into the cache through a temporary file.
    EXPECT_FALSE(JigsawManager::HasJigsawCache(*world, 10));
    std::shared_ptr<const JigsawViewData> downloaded;
    bool answered = false;
    JigsawManager::FetchViewData(*world, 10, [&](std::shared_ptr<const JigsawViewData> v) {
        answered = true;
        downloaded = std::move(v);
    });
    ASSERT_TRUE(Pump([&] { return answered; }));
    ASSERT_TRUE(downloaded);
    EXPECT_EQ(downloaded->index, 10);
    EXPECT_TRUE(JigsawManager::HasJigsawCache(*world, 10));
    EXPECT_FALSE(CacheHolds("jigsaw_011.download"));
    EXPECT_EQ(shared->server->Count("GET /jigsaw_011 "), 1);

    // Later fetches answer from memory at once.
    bool atOnce = false;
    JigsawManager::FetchViewData(*world, 10, [&](auto v) { atOnce = v == downloaded; });
    EXPECT_TRUE(atOnce);

    // After a restart the cache answers without the server or the built-in folder.
    TempDir emptyBuiltin("pipsaw-no-builtin");
    JigsawDownloadCache& again = Run(shared->server->Url(), emptyBuiltin.Path());
    EXPECT_TRUE(Fetch(again, 10, shared->server->Url() + "/jigsaw_011"));
    EXPECT_TRUE(Fetch(again, 0, ""));
    EXPECT_EQ(shared->server->Count("GET /jigsaw_011 "), 1);
}

TEST_F(DownloadCache, PrefetchedPicturesHoldNoTexturesUntilFetchedAndOnlyTheLastFetchedKeepsThem) {
    JigsawDownloadCache& cache = RunGame(shared->server->Url());
    // The prefetch reads and checks one package at a time and keeps none of their textures.
    auto count = [&](auto&& test) {
        int n = 0;
        for (int i = 0; i < 10; ++i) n += cache.AssetsHandler(i) && test(*cache.AssetsHandler(i));
        return n;
    };
    int mostBusy = 0;
    ASSERT_TRUE(Pump([&] {
        mostBusy = std::max(
            mostBusy, count([](const auto& h) { return h.IsFileLoading() || h.IsDownLoading(); }));
        return count([](const auto& h) { return h.IsLoaded(); }) == 10;
    }));
    EXPECT_EQ(mostBusy, 1);
    EXPECT_EQ(count([](const auto& h) { return h.ViewData != nullptr; }), 0);

    // A fetch decodes off the main thread and answers in a later frame, with the pixels the
    // cache file holds, and the opened picture is the store's current one.
    auto fetchNow = [&](int index) {
        std::shared_ptr<const JigsawViewData> got;
        JigsawManager::FetchViewData(*world, index, [&](auto v) { got = std::move(v); });
        return got;
    };
    auto fetch = [&](int index) { return Fetch(cache, index, ""); };
    auto assets = engine::LoadPicturePackage(CacheFile("jigsaw_001"));
    ASSERT_TRUE(assets);
    engine::ImageLoad expected = engine::LoadImageBytes(assets->view.bytes, "view");
    ASSERT_TRUE(expected.Ok());
    bool answered = false;
    JigsawManager::FetchViewData(*world, 0, [&](auto) { answered = true; });
    EXPECT_FALSE(answered);
    std::shared_ptr<const JigsawViewData> first = fetch(0);
    EXPECT_TRUE(answered);
    ASSERT_TRUE(first && first->sprite && first->skeleton);
    EXPECT_EQ(first->index, 0);
    EXPECT_EQ(first->sprite->texture->Pixels().rgba, expected.image.rgba);
    EXPECT_EQ(cache.AssetsHandler(0)->ViewData, first);
    JigsawDataController& store = *JigsawManager::Instance(*world)->DataController();
    store.InitData(0);
    EXPECT_EQ(store.ViewData(), first);

    // Fetching another picture releases the first; while someone still holds it, fetching it
    // again gives the same picture back within the call instead of a second copy.
    std::shared_ptr<const JigsawViewData> second = fetch(1);
    ASSERT_TRUE(second);
    EXPECT_FALSE(cache.AssetsHandler(0)->ViewData);
    EXPECT_EQ(fetchNow(0), first);

    // Released and let go everywhere, the textures are gone; the next fetch decodes them again.
    cache.ReleaseViewData();
    EXPECT_EQ(count([](const auto& h) { return h.ViewData != nullptr; }), 0);
    std::weak_ptr<const JigsawViewData> gone = first;
    first.reset();
    second.reset();
    store.InitData(2);  // the store lets go of picture 0
    EXPECT_TRUE(gone.expired());
    std::shared_ptr<const JigsawViewData> again = fetch(0);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->sprite->texture->Pixels().rgba, expected.image.rgba);
    EXPECT_EQ(cache.GetDownLoadProgress(0), 1.0f);
}

TEST_F(DownloadCache, FetchesDuringThePrefetchAndOfALaterDamagedFileAnswerInOrder) {
    JigsawDownloadCache& cache = RunGame(shared->server->Url());
    // Picture 9 is asked for before the prefetch reaches it: both callbacks get its picture, in
    // call order, and it stays decoded.
    std::vector<std::string> order;
    auto record = [&](const char* name) {
        return [&order, name](std::shared_ptr<const JigsawViewData> v) {
            order.push_back(std::string(name) + (v ? "" : " failed"));
        };
    };
    JigsawManager::FetchViewData(*world, 9, record("a"));
    JigsawManager::FetchViewData(*world, 9, record("b"));
    ASSERT_TRUE(Pump([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(cache.AssetsHandler(9)->ViewData);
    ASSERT_TRUE(Pump([&] {
        for (int i = 0; i < 10; ++i)
            if (!cache.AssetsHandler(i) || !cache.AssetsHandler(i)->IsLoaded()) return false;
        return true;
    }));

    // A checked cache file damaged afterwards is deleted when the picture is decoded, and the
    // fetch starts over from the built-in folder; callbacks wait and run in call order.
    ASSERT_TRUE(engine::files::WriteAtomic(CacheFile("jigsaw_003"), "damaged"));
    order.clear();
    JigsawManager::FetchViewData(*world, 2, record("c"));
    JigsawManager::FetchViewData(*world, 2, record("d"));
    EXPECT_TRUE(order.empty());
    ASSERT_TRUE(Pump([&] { return order.size() == 2; }));
    EXPECT_TRUE(logs.Contains(CacheFile("jigsaw_003") + " does not load any more"));
    EXPECT_EQ(order, (std::vector<std::string>{"c", "d"}));
    EXPECT_TRUE(CacheHolds("jigsaw_003"));
    EXPECT_EQ(shared->server->Count("GET /jigsaw_003 "), 0);
}

TEST_F(DownloadCache, ARestartChecksTheCacheWithoutDecodingAndDropsOnlyWhatIsDamaged) {
    // The prefetch goes in index order: the last one loaded ends it.
    auto prefetched = [&](JigsawDownloadCache& cache) {
        return Pump([&] { return cache.AssetsHandler(9) && cache.AssetsHandler(9)->IsLoaded(); });
    };
    ASSERT_TRUE(prefetched(RunGame(shared->server->Url())));
    world.reset();

    // Between the runs: a flipped byte inside jigsaw_002's stored image, a jigsaw_003 that is a
    // well-formed archive whose image does not decode, and downloads a kill cut short.
    std::string two = *engine::files::ReadAll(CacheFile("jigsaw_002"));
    two[two.size() / 2] ^= 0x20;
    ASSERT_TRUE(engine::files::WriteAtomic(CacheFile("jigsaw_002"), two));
    auto three = engine::LoadPicturePackage(CacheFile("jigsaw_003"));
    ASSERT_TRUE(three);
    three->view.bytes.resize(4096);
    ASSERT_TRUE(engine::WritePackage(CacheFile("jigsaw_003"), {three->view, three->skeletonData}));
    ASSERT_TRUE(engine::files::WriteAtomic(CacheFile("jigsaw_011.download"), "half"));
    ASSERT_TRUE(engine::files::WriteAtomic(CacheFile("jigsaw_011_preview.jpg.download"), "half"));

    logs.Clear();
    JigsawDownloadCache& cache = RunGame(shared->server->Url());
    EXPECT_FALSE(CacheHolds("jigsaw_011.download"));
    EXPECT_FALSE(CacheHolds("jigsaw_011_preview.jpg.download"));
    ASSERT_TRUE(prefetched(cache));
    // jigsaw_002 failed its check and is copied again at its next fetch; jigsaw_003 passed, as
    // nothing was decoded, and is replaced only when it is shown.
    EXPECT_TRUE(logs.Contains("jigsaw_002 does not load: "));
    EXPECT_FALSE(cache.AssetsHandler(1)->IsLoaded());
    EXPECT_FALSE(CacheHolds("jigsaw_002"));
    EXPECT_TRUE(cache.AssetsHandler(2)->IsLoaded());
    EXPECT_TRUE(Fetch(cache, 1, ""));
    EXPECT_EQ(*engine::files::ReadAll(CacheFile("jigsaw_002")),
              *engine::files::ReadAll((shared->builtin() / "jigsaw_002").string()));
    EXPECT_TRUE(Fetch(cache, 2, ""));
    EXPECT_TRUE(logs.Contains(CacheFile("jigsaw_003") + " does not load any more"));
    EXPECT_EQ(*engine::files::ReadAll(CacheFile("jigsaw_003")),
              *engine::files::ReadAll((shared->builtin() / "jigsaw_003").string()));
}

TEST_F(DownloadCache, FoldersWithSpacesHashesPercentSignsOrQuestionMarksOrRelativeKeepTheirFiles) {
    TempDir root("pipsaw-odd-paths");
    const fs::path cwd = fs::current_path();
    for (std::string name : {"with space", "hash#1", "100%25", "what?", "relative"}) {
        SCOPED_TRACE(name);
        fs::path builtin = root / name / "built in #%?";
        fs::create_directories(builtin);
        for (const char* file : {"jigsaw_001", "jigsaw_001_preview.jpg"})
            fs::copy_file(shared->builtin() / file, builtin / file);
        // Copied from the built-in folder in the first run, read from the cache in the second.
        for (int run = 0; run < 2; ++run) {
            bool relative = name == "relative";
            if (relative) fs::current_path(root / name);
            dataDir = relative ? fs::path("data") : root / name / "data";
            JigsawDownloadCache& cache = Run(shared->server->Url(), builtin);
            fs::current_path(cwd);
            dataDir = root / name / "data";
            EXPECT_TRUE(Fetch(cache, 0, "")) << cache.AssetsHandler(0)->Error;
            bool previewed = false;
            cache.FetchPreviewImage(0, "",
                                    [&](int i, engine::SpritePtr s) { previewed = s && i == 0; });
            EXPECT_TRUE(Pump([&] { return previewed; }));
            EXPECT_TRUE(CacheHolds("jigsaw_001"));
            EXPECT_TRUE(CacheHolds("jigsaw_001_preview.jpg"));
        }
    }
}

TEST_F(DownloadCache, TwoFetchesDuringOneDownloadRunOneRequestAndBothCallbacksInOrder) {
    JigsawDownloadCache& cache = Run(shared->server->Url());
    std::string url = shared->server->Url() + "/jigsaw_012";
    int before = shared->server->Count("GET /jigsaw_012 ");
    std::vector<int> order;
    cache.FetchViewData(11, url, [&](auto v) { order.push_back(v ? 1 : -1); });
    cache.FetchViewData(11, url, [&](auto v) { order.push_back(v ? 2 : -2); });
    ASSERT_TRUE(Pump([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    for (int i = 0; i < 10; ++i) world->Step(1.0f / 60);
    EXPECT_EQ(order.size(), 2u);
    EXPECT_EQ(shared->server->Count("GET /jigsaw_012 "), before + 1);
}

TEST_F(DownloadCache, AFailedTransferLeavesNothingCachedAndALaterFetchSucceeds) {
    auto package = engine::files::ReadAll((shared->content() / "jigsaw_012").string());
    ASSERT_TRUE(package);
    struct Case {
        const char* name;
        Route fault;
        std::string error;  // the handler's error text starts with it; empty: any
    };
    std::vector<Case> cases = {
        {"server error", Route(500, "boom"), "HTTP status 500"},
        {"truncated", Route(200, *package).Truncated(), ""},
        {"garbage", Route(200, "PK\x03\x04 not really a zip"),
         "local file is None at file://" + CacheFile("jigsaw_012")},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server;
        server.Serve("/jigsaw_012", c.fault);
        JigsawDownloadCache& cache = Run(server.Url(""));
        logs.Clear();
        EXPECT_FALSE(Fetch(cache, 11, server.Url("/jigsaw_012")));
        const std::string& error = cache.AssetsHandler(11)->Error;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        EXPECT_TRUE(logs.Contains("FetchFailed jigsaw_012 error: " + error));
        EXPECT_TRUE(logs.Contains("down load jigsaw_012 data error: " + error));
        EXPECT_FALSE(CacheHolds("jigsaw_012"));
        EXPECT_FALSE(CacheHolds("jigsaw_012.download"));

        server.Serve("/jigsaw_012", Route(200, *package));
        EXPECT_TRUE(Fetch(cache, 11, server.Url("/jigsaw_012")));
        EXPECT_TRUE(CacheHolds("jigsaw_012"));
        fs::remove(CacheFile("jigsaw_012"));
    }
}

TEST_F(DownloadCache, ADownloadLargerThanTheSettingsAllowFails) {
    JigsawDownloadCache& cache =
        Run(shared->server->Url(), {}, [](engine::Settings& s) { s.maxDownloadBytes = 4096; });
    EXPECT_FALSE(Fetch(cache, 10, shared->server->Url() + "/jigsaw_011"));
    EXPECT_FALSE(cache.AssetsHandler(10)->Error.empty());
    EXPECT_FALSE(CacheHolds("jigsaw_011"));
    EXPECT_FALSE(CacheHolds("jigsaw_011.download"));
}

TEST_F(DownloadCache, PicturesAndPreviewsLargerThanTheSettingsAllowFail) {
    // The built-in picture 0 is 1040 x 1387, its preview 520 x 694.
    JigsawDownloadCache& cache =
        Run(shared->server->Url(), {}, [](engine::Settings& s) { s.maxImageSide = 600; });
    EXPECT_FALSE(Fetch(cache, 0, ""));
    EXPECT_TRUE(logs.Contains("declares 1040 x 1387 pixels, more than the limit of 600"));
    int previewIndex = -2;
    cache.FetchPreviewImage(0, "", [&](int i, engine::SpritePtr s) { previewIndex = s ? i : -1; });
    EXPECT_TRUE(Pump([&] { return previewIndex != -2; }));
    EXPECT_EQ(previewIndex, -1);
    EXPECT_TRUE(logs.Contains("jigsaw_001_preview.jpg"));
    EXPECT_TRUE(logs.Contains("declares 520 x 694 pixels, more than the limit of 600"));
}

TEST_F(DownloadCache, ACacheFileThatDoesNotLoadIsDeletedSoTheNextFetchDownloadsIt) {
    JigsawDownloadCache& cache = Run(shared->server->Url());
    ASSERT_TRUE(engine::files::WriteAtomic(CacheFile("jigsaw_011"), "damaged"));
    std::string url = shared->server->Url() + "/jigsaw_011";
    EXPECT_FALSE(Fetch(cache, 10, url));
    EXPECT_EQ(cache.AssetsHandler(10)->Error,
              "local file is None at file://" + CacheFile("jigsaw_011"));
    EXPECT_FALSE(CacheHolds("jigsaw_011"));
    EXPECT_TRUE(Fetch(cache, 10, url));
}

TEST_F(DownloadCache, PicturesWithoutASourceOrWithAForbiddenUrlFailAtOnce) {
    JigsawDownloadCache& cache = Run(shared->server->Url());
    struct Case {
        int index;
        std::string url, error;
    };
    for (const Case& c : std::vector<Case>{
             {12, "", "no file can load ' jigsaw_013 '"},
             {13, "http://content.example/jigsaw_014", "refused URL http://content.example"},
             {14, "file:///etc/passwd", "refused URL file:///etc/passwd"}}) {
        bool answered = false, empty = false;
        cache.FetchViewData(c.index, c.url, [&](auto v) { answered = true, empty = !v; });
        EXPECT_TRUE(answered && empty) << c.url;
        EXPECT_EQ(cache.AssetsHandler(c.index)->Error.rfind(c.error, 0), 0u)
            << cache.AssetsHandler(c.index)->Error;
    }
    int previewIndex = 0;
    cache.FetchPreviewImage(12, "", [&](int i, engine::SpritePtr s) { previewIndex = s ? i : -1; });
    EXPECT_EQ(previewIndex, -1);
    EXPECT_TRUE(logs.Contains("no file can not load ' jigsaw_013_preview.jpg '"));
}

TEST_F(DownloadCache, ADeadServerAtStartKeepsTheStoredCatalogueAndTheBuiltInPictures) {
    std::vector<JigsawChapterData> stored(14);
    for (int i = 0; i < 14; ++i) stored[i].chapterIdInt = i + 1;
    kv.SetString("jigsawChapterLst", engine::json::Write(stored));
    kv.SetInt("dataCount", 14);
    int deadPort;
    {
        LoopbackServer gone;
        deadPort = gone.Port();
    }
    JigsawDownloadCache& cache = RunGame("http://127.0.0.1:" + std::to_string(deadPort));
    ASSERT_TRUE(Pump([&] {
        if (!logs.Contains("FetchFailed chapter list error: ")) return false;
        for (int i = 0; i < 10; ++i)
            if (!cache.AssetsHandler(i) || !cache.AssetsHandler(i)->IsLoaded()) return false;
        return true;
    }));
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(JigsawManager::GetJigsawCount(*world), 14);
    EXPECT_EQ(JigsawManager::Instance(*world)->DataController()->ChapterList().size(), 14u);
}

// Catalogues served by the loopback server, scrambled as the tool does.
TEST_F(DownloadCache, TheRefreshOnlyGrowsTheCountAndIgnoresAResponseThatIsNotASuccess) {
    DataDecrypt scramble(engine::Settings::Load(SettingsPath().string()).scramblingKey);
    auto catalogue = [&](int status, int size) {
        std::string list;
        for (int n = 1; n <= size; ++n)
            list += (n > 1 ? "," : "") + std::string(R"({"chapterIdInt":)") + std::to_string(n) +
                    R"(,"androidAsset":"http://127.0.0.1:1/)" +
                    JigsawDataCreator::IndexToId(n - 1) + "\"}";
        return scramble.Decrypt(R"({"status":)" + std::to_string(status) +
                                R"(,"msg":"m","data":{"list":[)" + list + "]}}");
    };
    struct Case {
        int status, size, count, stored, refreshes;
    };
    for (const Case& c :
         std::vector<Case>{{0, 7, 10, 7, 1}, {0, 14, 14, 14, 1}, {1, 14, 10, 0, 0}}) {
        SCOPED_TRACE(std::to_string(c.status) + "/" + std::to_string(c.size));
        kv.SetString("jigsawChapterLst", "");
        kv.SetInt("dataCount", 10);
        refreshes = 0;
        logs.Clear();
        LoopbackServer server;
        server.Serve("/api/tarrow/listChapters", Route(200, catalogue(c.status, c.size)));
        RunGame(server.Url(""));
        // Picture 13 is not in the stored catalogue: its handler is made without a URL and keeps
        // none after the catalogue arrives.
        bool failedAtOnce = false;
        JigsawManager::FetchViewData(*world, 12, [&](auto v) { failedAtOnce = !v; });
        EXPECT_TRUE(failedAtOnce);
        ASSERT_TRUE(Pump([&] { return logs.Contains("FetchComplete chapter list"); }));
        logs.Clear();
        failedAtOnce = false;
        JigsawManager::FetchViewData(*world, 12, [&](auto v) { failedAtOnce = !v; });
        EXPECT_TRUE(failedAtOnce);
        EXPECT_TRUE(logs.Contains("no file can load ' jigsaw_013 '"));
        EXPECT_EQ(refreshes, c.refreshes);
        EXPECT_EQ(JigsawManager::GetJigsawCount(*world), c.count);
        EXPECT_EQ(JigsawManager::Instance(*world)->DataController()->ChapterList().size(),
                  static_cast<size_t>(c.stored));
        world.reset();  // the controller's requests end before the server goes
    }
}

}  // namespace
