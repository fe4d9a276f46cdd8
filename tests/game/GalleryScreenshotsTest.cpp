// The main menu's gallery drawn at the 1080×1920 reference: a completed (animated) picture, one
// to download, the next to unlock with its counter and a locked one, side by side at half size
// (screenshots/gallery.png), and the gallery caught between two pages in a drag
// (screenshots/gallery-drag.png). Pictures past the built-in ten come from a loopback server. A
// few pixels are checked so a page that stops drawing fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "engine/app/HeadlessHost.h"
#include "engine/app/SceneManager.h"
#include "engine/data/Json.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Screen.h"
#include "engine/render/SoftwareOutput.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/FrameComposer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/GameApp.h"
#include "game/ReferenceGame.h"
#include "jigsaw/content/GalleryScroll.h"
#include "jigsaw/content/MainMenu.h"
#include "jigsaw/content/PictureItem.h"
#include "support/LoopbackServer.h"
#include "support/Programs.h"
#include "support/TestPaths.h"
#include "ui/UIManager.h"

namespace {

constexpr int kWidth = 1080, kHeight = 1920;
using Rgb = std::array<int, 3>;
using State = ZEPT::PictureItem::State;

// Every second pixel of every second row, averaged: the frame at half size.
engine::Bitmap Half(const engine::Bitmap& full) {
    engine::Bitmap half;
    half.width = full.width / 2;
    half.height = full.height / 2;
    half.rgba.resize(static_cast<size_t>(half.width) * half.height * 4);
    for (int y = 0; y < half.height; ++y)
        for (int x = 0; x < half.width; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        sum += full.rgba[((static_cast<size_t>(2 * y + dy) * full.width) + 2 * x +
                                          dx) *
                                             4 +
                                         c];
                half.rgba[(static_cast<size_t>(y) * half.width + x) * 4 + c] =
                    static_cast<uint8_t>(sum / 4);
            }
    return half;
}

struct GalleryScreenshots : ::testing::Test {
    testing_support::TempDir data{"pipsaw-gallery-shots"};
    testing_support::LoopbackServer server;
    std::unique_ptr<engine::HeadlessHost> host;
    std::unique_ptr<game::GameApp> game;
    engine::SoftwareOutput out{kWidth, kHeight};
    engine::FrameComposer composer;

    engine::World& World() { return host->GetWorld(); }
    ZEPT::MainMenu& Menu() {
        auto* ui = ZEPT::UIManager::Instance(World());
        return *dynamic_cast<ZEPT::MainMenu*>(ui->getUiBase(ZEPT::UIType::MainMenu));
    }
    ZEPT::GalleryScroll& Gallery() { return *Menu().galleryScroll; }

    // Thirteen pictures: the first complete, eleven unlocked (the eleventh not downloaded), the
    // twelfth next with 4 of its 15 pieces, the thirteenth locked.
    void Start() {
        const auto builtin = testing_support::BuildDir() / "assets" / "builtin";
        engine::json::Json list = engine::json::Json::array();
        for (int n = 1; n <= 13; ++n) {
            char id[16];
            std::snprintf(id, sizeof id, "jigsaw_%03d", n);
            if (n > 10) {
                char lookalike[40];
                std::snprintf(lookalike, sizeof lookalike, "jigsaw_%03d_preview.jpg", n - 6);
                server.Serve(
                    "/" + std::string(id) + "_preview.jpg",
                    testing_support::Route(200, testing_support::ReadFile(builtin / lookalike)));
            }
            list.push_back({{"id", id},
                            {"chapterId", id},
                            {"previewImage", server.Url("/" + std::string(id) + "_preview.jpg")},
                            {"chapterIdInt", n},
                            {"androidAsset", server.Url("/" + std::string(id))},
                            {"iosAsset", ""},
                            {"modifyTime", 0}});
        }
        const std::string storePath = (data / "store.db").string();
        {
            engine::KeyValueStore store(storePath);
            store.SetString("jigsawChapterLst", engine::json::Dump(list));
            store.SetInt("dataCount", 13);
            store.SetInt("current_lock_index", 11);
            store.SetInt("piece_out", 4);
            store.SetString("jigsawCompleteLstV2", "[0]");
            store.SetInt("jigsaw_tutorial", 1);
            store.SetInt("TutorialStep_1_0_16", 6);
        }
        testing_support::StartReferenceGame(host, game, data.Path(), storePath);
        host->Advance(1.5f);
    }
    // Shows page `index` and waits (real time, for the loopback answers) until it has loaded.
    bool ShowPage(int index, State state) {
        Gallery().FreshAt(index);
        for (int i = 0; i < 3000; ++i) {
            ZEPT::PictureItem* page = Gallery().GetPictureItem(index);
            if (page && page->GetState() == state && page->greyImage &&
                (state == State::Complete ? page->showBtnGo->ActiveSelf()
                                          : page->greyImage->GetNode().ActiveSelf()))
                return true;
            host->Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    const engine::Bitmap& Render() {
        composer.Render(World(), out);
        return out.Frame();
    }
    static Rgb Pixel(const engine::Bitmap& frame, int x, int y) {
        const uint8_t* p = &frame.rgba[(static_cast<size_t>(y) * frame.width + x) * 4];
        return {p[0], p[1], p[2]};
    }
    static void Paste(engine::Bitmap& into, const engine::Bitmap& part, int left) {
        for (int y = 0; y < part.height; ++y)
            std::copy_n(&part.rgba[static_cast<size_t>(y) * part.width * 4], part.width * 4,
                        &into.rgba[(static_cast<size_t>(y) * into.width + left) * 4]);
    }
    static std::filesystem::path ShotDir() {
        auto dir = testing_support::BuildDir() / "screenshots";
        std::filesystem::create_directories(dir);
        return dir;
    }
};

TEST_F(GalleryScreenshots, CompleteDownloadNextAndLockedPages) {
    Start();
    struct Shot {
        int index;
        State state;
    };
    const Shot shots[] = {
        {0, State::Complete}, {10, State::Download}, {11, State::Next}, {12, State::Locked}};
    engine::Bitmap strip;
    strip.width = kWidth / 2 * 4;
    strip.height = kHeight / 2;
    strip.rgba.assign(static_cast<size_t>(strip.width) * strip.height * 4, 255);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(ShowPage(shots[i].index, shots[i].state)) << shots[i].index;
        host->Advance(0.8f);  // the animated picture moves on a little
        const engine::Bitmap& frame = Render();
        // The card's frame band left of the picture, in the page's frame colour.
        Rgb band = Pixel(frame, 540 - 820 / 2 + 12, 900);
        const int spread = *std::max_element(band.begin(), band.end()) -
                           *std::min_element(band.begin(), band.end());
        EXPECT_GT(spread, 60) << "no coloured frame on page " << i;
        Paste(strip, Half(frame), i * kWidth / 2);
    }
    EXPECT_EQ(Gallery().GetPictureItem(11)->ProgressLabel(), "4/15");
    EXPECT_EQ(Gallery().GetPictureItem(12)->ProgressLabel(), "0/15");
    EXPECT_TRUE(engine::SavePng(strip, (ShotDir() / "gallery.png").string()));

    // A finger halfway between the next and the locked picture.
    Gallery().FreshAt(11);
    host->Frames(2);
    const engine::Vec2 centre =
        host->ScreenPointOf(*Gallery().scrollRect->GetComponent<engine::RectTransform>());
    host->PointerDown(centre);
    host->Frames(1);
    for (int i = 1; i <= 10; ++i) {
        host->PointerMove({centre.x - 54.0f * static_cast<float>(i), centre.y});
        host->Frames(1);
    }
    EXPECT_LT(Gallery().ContentX(), -11 * 1080 - 300);
    EXPECT_GT(Gallery().ContentX(), -12 * 1080);
    Render();
    EXPECT_TRUE(out.SavePng((ShotDir() / "gallery-drag.png").string()));
}

}  // namespace
