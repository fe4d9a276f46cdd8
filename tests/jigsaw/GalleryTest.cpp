// The main menu's gallery on the real scene: the pages and their states, the overscroll and the
// settling of a drag, the piece transfer into the next locked picture, downloads from a loopback
// content server, answers for recycled pages, and the return from a finished picture.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "engine/core/Node.h"
#include "engine/data/Json.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "jigsaw/JigsawSceneFixture.h"
#include "jigsaw/content/GalleryScroll.h"
#include "jigsaw/content/JigsawPieceCalculator.h"
#include "jigsaw/content/MainMenu.h"
#include "jigsaw/content/PictureItem.h"
#include "support/LoopbackServer.h"
#include "support/Programs.h"
#include "ui/UIManager.h"

namespace {

using State = ZEPT::PictureItem::State;
using ZEPT::JigsawManager;
using ZEPT::JigsawPieceCalculator;

// Every helper goes through World() to the live scene, so a test calls Start() before using any of
// them. Frames run only when a helper or the test asks for them, which lets a test look at the
// menu in the middle of a movement.
struct GalleryTest : testing_support::JigsawSceneFixture {
    // Looked up again on each call, so no menu pointer is kept across tests or scene changes. The
    // result is dereferenced directly, so the menu must already be registered with the UI manager.
    ZEPT::MainMenu& Menu() {
        auto* ui = ZEPT::UIManager::Instance(World());
        return *dynamic_cast<ZEPT::MainMenu*>(ui->getUiBase(ZEPT::UIType::MainMenu));
    }
    ZEPT::GalleryScroll& Gallery() { return *Menu().galleryScroll; }
    // The page showing `index` once its state has loaded (built-in pictures load from the cache
    // on the worker thread, which the stepped clock waits for).
    ZEPT::PictureItem& Page(int index) {
        // Jumps to the page first, then gives the load three frames. The reference returned stays
        // on `index` only while the gallery stays near it: page objects are reused, so fetch the
        // page again after jumping far away.
        Gallery().FreshAt(index);
        host.Frames(3);
        ZEPT::PictureItem* page = Gallery().GetPictureItem(index);
        EXPECT_NE(page, nullptr) << "no page for " << index;
        return *page;
    }
    // Counts direct children of the menu's node by name, so pieces have to be parented there and
    // keep the name "FlyPiece" to be seen.
    int FlyingPieces() {
        int n = 0;
        for (int i = 0; i < Menu().GetNode().ChildCount(); ++i)
            n += Menu().GetNode().GetChild(i)->Name() == "FlyPiece";
        return n;
    }
    // Pointer positions are in screen pixels while the gallery's positions are in canvas units.
    // Multiplying by this factor lets the tests state drags in canvas units whatever the window
    // size.
    float ScreenScale() {
        return Gallery().GetNode().GetComponentInParent<engine::Canvas>()->ScaleFactor();
    }
    engine::Vec2 GalleryCentre() {
        return host.ScreenPointOf(*Gallery().scrollRect->GetComponent<engine::RectTransform>());
    }
    // A finger pressed on the gallery, moved by `dx` canvas units over some frames; not lifted.
    engine::Vec2 Pull(float dx, int frames = 20) {
        // The distance is split evenly, so `frames` sets the speed: 900 over 20 frames is 45 units
        // a frame, 300 over 4 is 75. The last finger position is returned because the caller has
        // to lift it there.
        engine::Vec2 finger = GalleryCentre();
        host.PointerDown(finger);
        host.Frames(1);
        for (int i = 0; i < frames; ++i) {
            finger.x += dx * ScreenScale() / static_cast<float>(frames);
            host.PointerMove(finger);
            host.Frames(1);
        }
        return finger;
    }
    void Release(engine::Vec2 finger) {
        host.Frames(10);  // held still: no flick
        host.PointerUp(finger);
        // Stepped time for the page to settle, so callers can read the final position straight
        // away.
        host.Advance(0.6f);
    }
    // Frames with a little real time each, for answers that come over the network.
    bool Pump(const std::function<bool()>& done, double seconds = 10) {
        // The deadline runs on the real clock, since server answers take real time however many
        // frames are stepped. `done` is tested before each frame and once more at the end, so a
        // condition met by the last frame still counts. A condition that is always false turns
        // this into a plain wait.
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (done()) return true;
            host.Frames(1);
            // Yields the processor so the server and the network work can progress between frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
};

TEST_F(GalleryTest, PagesShowTheUnlockedPicturesAndFiveLockedOnesWithTheirCounters) {
    Start({{"piece_out", 2}});
    // Three unlocked pictures plus five locked ones make eight pages of 1080 units each.
    EXPECT_EQ(Gallery().ContentWidth(), 8 * 1080);
    EXPECT_FALSE(Gallery().commingSoonGo->ActiveSelf());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Page(i).GetState(), State::Play) << i;
    EXPECT_EQ(Page(3).GetState(), State::Next);
    // The saved pieces count toward the next picture alone; the locked pages after it start at
    // zero.
    EXPECT_EQ(Page(3).ProgressLabel(), "2/15");
    for (int i = 4; i < 8; ++i) {
        EXPECT_EQ(Page(i).GetState(), State::Locked) << i;
        EXPECT_EQ(Page(i).ProgressLabel(), "0/15") << i;
    }
    // Beyond the last page shown the gallery has no page to go to.
    Gallery().FreshAt(9);
    // The request for page 9 is clamped to 7, the last of the eight pages.
    EXPECT_EQ(Gallery().TargetPage(), 7);
    EXPECT_EQ(Page(2).ProgressLabel(), "") << "an unlocked picture has no counter";
}

TEST_F(GalleryTest, TheComingSoonMarkerShowsOnceEveryPictureCanBeShown) {
    Start({{"current_lock_index", 5}});
    // Five unlocked plus five locked reaches all ten pictures, so no picture is left beyond the
    // last page and the marker can show.
    EXPECT_EQ(Gallery().ContentWidth(), 10 * 1080);
    EXPECT_TRUE(Gallery().commingSoonGo->ActiveSelf());
}

TEST_F(GalleryTest, DragsStopTwoHundredUnitsPastEitherEndAndSettleOnAPage) {
    Start({{"piece_out", 2}});
    Gallery().FreshAt(0);
    // Page i rests at -1080 * i, so the last resting position is 1080 - 8640 = -7560, which is
    // page 7.
    const float lastX = 1080 - Gallery().ContentWidth();
    // 900 units would carry the content well past the limit, so the 200 read next is the stop and
    // not the finger's travel.
    engine::Vec2 finger = Pull(900);
    EXPECT_FLOAT_EQ(Gallery().ContentX(), 200) << "pulled past the first page";
    Release(finger);
    EXPECT_FLOAT_EQ(Gallery().ContentX(), 0);

    Gallery().FreshAt(7);
    finger = Pull(-900);
    EXPECT_FLOAT_EQ(Gallery().ContentX(), lastX - 200) << "pulled past the last page";
    Release(finger);
    EXPECT_FLOAT_EQ(Gallery().ContentX(), lastX);
    EXPECT_EQ(Gallery().TargetPage(), 7);

    // More than half a page turns it; less springs back; a quick short flick turns it too.
    Gallery().FreshAt(3);
    // Half a page is 540 units. Release holds the finger still before lifting, so distance alone
    // decides: 600 turns the page and the 400 pulled back afterwards does not.
    Release(Pull(-600));
    EXPECT_EQ(Gallery().TargetPage(), 4);
    Release(Pull(400));
    EXPECT_EQ(Gallery().TargetPage(), 4);
    finger = Pull(300, 4);
    // Lifted directly instead of through Release, whose ten still frames would take away the
    // speed. 300 units is under the half page of 540, so only the flick can turn this page.
    host.PointerUp(finger);
    host.Advance(0.6f);
    EXPECT_EQ(Gallery().TargetPage(), 3);
    EXPECT_FLOAT_EQ(Gallery().ContentX(), -3 * 1080);
    EXPECT_EQ(Gallery().GetPictureItem(3)->GetState(), State::Next) << "pages follow the scroll";
}

TEST_F(GalleryTest, TheWheelAndTheArrowKeysMoveOnePage) {
    Start();
    Gallery().FreshAt(1);
    auto& input = World().Get<engine::Input>();
    // A negative wheel step goes forward, from page 1 to page 2; the two Left presses then lead
    // back to page 0.
    input.Wheel({0, -1});
    host.Advance(0.5f);
    EXPECT_EQ(Gallery().TargetPage(), 2);
    input.KeyDown(engine::Key::Left);
    host.Advance(0.5f);
    input.KeyDown(engine::Key::Left);
    host.Advance(0.5f);
    EXPECT_EQ(Gallery().TargetPage(), 0);
    EXPECT_FLOAT_EQ(Gallery().ContentX(), 0);
}

TEST_F(GalleryTest, ATransferFliesTheMissingPiecesUnlocksThePictureAndKeepsTheRest) {
    // The price is 15: of the 4 pieces from the game, 3 complete the 12 already saved and 1 is
    // left over. The merge status of 1 is what makes the menu start the transfer when it opens.
    Start({{"piece_out", 12}, {"piece_ingame", 4}, {"piece_merge_status", 1}});
    EXPECT_EQ(Gallery().TargetPage(), 3);
    EXPECT_FALSE(Menu().IsInteractable());
    int most = 0;
    std::set<std::string> labels;
    host.Frames(30);
    // A finger on the gallery while the pieces fly.
    engine::Vec2 finger = GalleryCentre();
    host.PointerDown(finger);
    float moved = 0;
    // The cap of 150 frames keeps a transfer that never ends from hanging the test; the
    // interactable check after the loop then reports it.
    for (int i = 0; i < 150 && !Menu().IsInteractable(); ++i) {
        if (i < 20) {
            // Over 20 frames this adds up to 600 units, more than the half page that would turn
            // the gallery if the drag were accepted.
            finger.x -= 30 * ScreenScale();
            host.PointerMove(finger);
        }
        host.Frames(1);
        // Pieces come and go during the flight, so the highest count of any frame is kept rather
        // than the final one.
        most = std::max(most, FlyingPieces());
        // Page 3 rests at -3240, so adding 3 * 1080 gives the distance from rest, and the largest
        // one seen is kept.
        moved = std::max(moved, std::abs(Gallery().ContentX() + 3 * 1080));
        // Labels are collected only while the picture is still the next one, because an unlocked
        // page has an empty label that would end up in the set.
        if (auto* page = Gallery().GetPictureItem(3); page && page->GetState() == State::Next)
            labels.insert(page->ProgressLabel());
    }
    host.PointerUp(finger);
    host.Frames(1);
    EXPECT_TRUE(Menu().IsInteractable());
    // Three and not four: the leftover piece is credited to the next picture without flying.
    EXPECT_EQ(most, 3);
    EXPECT_EQ(moved, 0) << "a drag during the flight moves the pages away from the bar";
    EXPECT_EQ(FlyingPieces(), 0);
    // The label starts at the saved 12 and goes up by one for each of the three pieces. A set is
    // enough because each value stays for several frames.
    EXPECT_EQ(labels, (std::set<std::string>{"12/15", "13/15", "14/15", "15/15"}));
    EXPECT_EQ(JigsawManager::GetCurrentPieceLockIndex(World()), 4);
    EXPECT_EQ(JigsawManager::GetHomePieceCount(World()), 1);
    EXPECT_FALSE(JigsawManager::NeedGamePieceMerge(World()));
    EXPECT_EQ(Page(3).GetState(), State::Play);
    EXPECT_EQ(Page(4).ProgressLabel(), "1/15");
}

TEST_F(GalleryTest, ATransferThatAddsNothingFliesNothingAndFreesTheMenu) {
    // A finished game marked for transfer with no piece to move: the price is not reached.
    Start({{"piece_out", 5}, {"piece_ingame", 0}, {"piece_merge_status", 1}});
    int most = 0;
    // Runs a fixed 60 frames instead of stopping when the menu is free, so a piece launched late
    // would still be counted.
    for (int i = 0; i < 60; ++i) {
        host.Frames(1);
        most = std::max(most, FlyingPieces());
    }
    EXPECT_EQ(most, 0);
    EXPECT_TRUE(Menu().IsInteractable());
    // The mark is cleared even though nothing moved; otherwise the transfer would start again on
    // the next visit.
    EXPECT_FALSE(JigsawManager::NeedGamePieceMerge(World()));
    EXPECT_EQ(JigsawManager::GetCurrentPieceLockIndex(World()), 3);
    EXPECT_EQ(Page(3).ProgressLabel(), "5/15");
}

TEST_F(GalleryTest, ATransferWithEveryPictureUnlockedHappensAtOnceOnTheLastPicture) {
    // With all ten pictures unlocked, index 10 has no page to fly to. The three pieces are banked
    // and the gallery rests on page 9. No frames are run before the checks, which is what proves
    // it happens at once.
    Start({{"current_lock_index", 10}, {"piece_ingame", 3}, {"piece_merge_status", 1}});
    EXPECT_EQ(FlyingPieces(), 0);
    EXPECT_TRUE(Menu().IsInteractable());
    EXPECT_EQ(Gallery().TargetPage(), 9);
    EXPECT_EQ(JigsawManager::GetHomePieceCount(World()), 3);
    EXPECT_FALSE(JigsawManager::NeedGamePieceMerge(World()));
}

TEST_F(GalleryTest, ATransferPastTheLastPicturePaysForTheNextOneAtOnce) {
    // Every picture unlocked; the transfer covers the price of the eleventh, which a longer
    // catalogue will show unlocked instead of "16/15".
    Start({{"current_lock_index", 10},
           {"piece_out", 14},
           {"piece_ingame", 2},
           {"piece_merge_status", 1}});
    // 14 + 2 = 16 pieces pay the price of 15, moving the index from 10 to 11 and leaving 1. The
    // gallery still has only ten pages, so its target stays 9.
    EXPECT_EQ(JigsawManager::GetCurrentPieceLockIndex(World()), 11);
    EXPECT_EQ(JigsawManager::GetHomePieceCount(World()), 1);
    EXPECT_EQ(Gallery().TargetPage(), 9);
}

TEST_F(GalleryTest, PlayZoomsIntoThePictureAndOpensIt) {
    Start();
    ZEPT::PictureItem& page = Page(1);
    ASSERT_EQ(page.GetState(), State::Play);
    ASSERT_TRUE(host.Press(*page.startBtnGo->GetComponent<engine::Button>()));
    // Stops partway through the zoom, while the page is still parented over the menu.
    host.Advance(0.2f);
    EXPECT_EQ(page.GetNode().Parent()->Name(), "Holder") << "lifted over the menu";
    EXPECT_FALSE(Menu().IsInteractable());
    for (int i = 0; i < 300 && !JigsawManager::IsGameStart(World()); ++i) host.Frames(1);
    // The game reports its start before the menu has finished tidying up, so time is given for the
    // page to return to its parent and its normal scale.
    host.Advance(1.5f);
    EXPECT_TRUE(JigsawManager::IsGameStart(World()));
    EXPECT_EQ(TakeEvents().front(), "OpenBefore(init,1)");
    EXPECT_EQ(page.GetNode().Parent()->Name(), "Pages") << "back in the gallery";
    EXPECT_EQ(page.PhotoTrans()->LocalScale().x, 1);
}

TEST_F(GalleryTest, ARepeatedCompletionReturnsWithoutTheFlourishAndAFirstOneWithIt) {
    Start();
    ASSERT_TRUE(Open(2));
    // The reason string picks the way home: this one skips the picture animation, while
    // "first_complete_to_home" plays it and blocks the menu until it ends.
    JigsawManager::GameClose(World(), "repeat_complete_to_home");
    host.Advance(0.5f);
    EXPECT_EQ(Gallery().TargetPage(), 2);
    EXPECT_FALSE(Menu().picAnimTrans->ActiveSelf());
    EXPECT_TRUE(Menu().IsInteractable()) << "at once";

    ASSERT_TRUE(Open(1));
    JigsawManager::GameClose(World(), "first_complete_to_home");
    // The same half second as after the repeated completion, so the two outcomes are compared at
    // the same moment: here the animation is still running.
    host.Advance(0.5f);
    EXPECT_EQ(Gallery().TargetPage(), 1);
    EXPECT_TRUE(Menu().picAnimTrans->ActiveSelf()) << "the picture settles over the menu";
    EXPECT_FALSE(Menu().IsInteractable());
    host.Advance(1.5f);
    EXPECT_FALSE(Menu().picAnimTrans->ActiveSelf());
    EXPECT_TRUE(Menu().IsInteractable());
    EXPECT_EQ(Gallery().GetPictureItem(1)->GetNode().Parent()->Name(), "Pages");
}

// Pictures 11 and 12 on a loopback server: 11 a real package (the first built-in picture's
// bytes), served slowly; 12 missing.
struct GalleryDownloadTest : GalleryTest {
    // Each test gets its own fixture and so its own server, which means the hit counts start at
    // zero.
    testing_support::LoopbackServer server;
    // Takes the place of Start() in these tests, because the routes and the picture list must be
    // ready before the scene starts. `previewDelay` holds back only the preview images, not the
    // packages.
    void StartWithServer(std::chrono::milliseconds previewDelay = {}) {
        const auto builtin = testing_support::BuildDir() / "assets" / "builtin";
        const std::string package = testing_support::ReadFile(builtin / "jigsaw_001");
        const std::string preview = testing_support::ReadFile(builtin / "jigsaw_001_preview.jpg");
        ASSERT_FALSE(package.empty());
        // Sent slowly so that a second press, or scrolling away and back, falls inside the
        // download.
        server.Serve("/jigsaw_011", testing_support::Route(200, package).Drip(4'000'000));
        server.Serve("/jigsaw_012", testing_support::Route(404, "missing"));
        for (const char* name : {"/jigsaw_011_preview.jpg", "/jigsaw_012_preview.jpg"})
            server.Serve(name, testing_support::Route(200, preview).Delay(previewDelay));
        engine::json::Json list = engine::json::Json::array();
        // Ids count from 1 while gallery pages count from 0, so page 10 is "jigsaw_011" and page
        // 11 is "jigsaw_012".
        for (int n = 1; n <= 12; ++n) {
            char id[16];
            std::snprintf(id, sizeof id, "jigsaw_%03d", n);
            list.push_back({{"id", id},
                            {"chapterId", id},
                            {"previewImage", server.Url("/" + std::string(id) + "_preview.jpg")},
                            {"chapterIdInt", n},
                            {"androidAsset", server.Url("/" + std::string(id))},
                            {"iosAsset", ""},
                            {"modifyTime", 0}});
        }
        // Stored before Start so that the scene opens with the twelve-picture list already in
        // place.
        game.Store().SetString("jigsawChapterLst", engine::json::Dump(list));
        // A lock index of 12 unlocks every picture, so the last two pages offer a download instead
        // of showing as locked.
        Start({{"dataCount", 12}, {"current_lock_index", 12}});
    }
};

TEST_F(GalleryDownloadTest, TwoPressesDuringADownloadMakeOneRequestAndThePageTurnsPlayable) {
    StartWithServer();
    Gallery().FreshAt(10);
    ZEPT::PictureItem* page = Gallery().GetPictureItem(10);
    // The download button appears only once the preview has come over the network, so this waits
    // in real time instead of for a fixed number of frames.
    ASSERT_TRUE(Pump([&] { return page->downloadGo->ActiveSelf(); }));
    EXPECT_EQ(page->GetState(), State::Download);
    auto& button = *page->downloadGo->GetComponent<engine::Button>();
    ASSERT_TRUE(host.Press(button));
    EXPECT_TRUE(page->IsDownloading());
    EXPECT_EQ(page->downloadText->text, "  downloading...");
    // The button still accepts a press during the download; the hit count below shows that the
    // second press joins the first request.
    ASSERT_TRUE(host.Press(button));
    ASSERT_TRUE(Pump([&] { return !page->IsDownloading(); }));
    // The page takes its new state in the frames after the download ends.
    host.Frames(2);
    EXPECT_EQ(server.Hits("/jigsaw_011"), 1);
    EXPECT_EQ(page->GetState(), State::Play);
    EXPECT_TRUE(page->startBtnGo->ActiveSelf());
    EXPECT_FALSE(page->downloadGo->ActiveSelf());
    EXPECT_TRUE(JigsawManager::HasJigsawCache(World(), 10));
}

TEST_F(GalleryDownloadTest, ADownloadUnderWayShowsOnThePageThatComesBackToItsPicture) {
    StartWithServer();
    Gallery().FreshAt(10);
    ZEPT::PictureItem* page = Gallery().GetPictureItem(10);
    ASSERT_TRUE(Pump([&] { return page->downloadGo->ActiveSelf(); }));
    ASSERT_TRUE(host.Press(*page->downloadGo->GetComponent<engine::Button>()));
    // Scrolled away (the page is recycled for other pictures) and back.
    Gallery().FreshAt(4);
    host.Frames(1);
    EXPECT_EQ(Gallery().GetPictureItem(10), nullptr);
    Gallery().FreshAt(10);
    // Fetched again because any of the reused page objects may be the one now showing picture 10.
    page = Gallery().GetPictureItem(10);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->IsDownloading()) << "the bar moves on";
    ASSERT_TRUE(Pump([&] { return !page->IsDownloading(); }));
    host.Frames(2);
    // One hit shows that the returning page picked up the running download and did not ask again.
    EXPECT_EQ(server.Hits("/jigsaw_011"), 1);
    EXPECT_EQ(page->GetState(), State::Play);
}

TEST_F(GalleryDownloadTest, AFailedDownloadShowsTheNetworkPopupAndStaysADownload) {
    StartWithServer();
    Gallery().FreshAt(11);
    ZEPT::PictureItem* page = Gallery().GetPictureItem(11);
    ASSERT_TRUE(Pump([&] { return page->downloadGo->ActiveSelf(); }));
    ASSERT_TRUE(host.Press(*page->downloadGo->GetComponent<engine::Button>()));
    ASSERT_TRUE(Pump([&] { return !page->IsDownloading(); }));
    host.Frames(2);
    EXPECT_EQ(ZEPT::UIManager::Instance(World())->Stack().back()->GetNode().Name(),
              "NetworkIssuePopUp");
    EXPECT_EQ(page->GetState(), State::Download);
    EXPECT_TRUE(page->downloadGo->ActiveSelf());
    // Bar and text go back to their idle look, so the page is ready for another try.
    EXPECT_EQ(page->downloadImage->fillAmount, 0);
    EXPECT_EQ(page->downloadText->text, "");
}

TEST_F(GalleryDownloadTest, ACachedPictureThatNoLongerLoadsIsRefusedAndTheMenuComesBack) {
    // Picture 12's cache file is damaged and the server has none: play offers, opening fails.
    std::filesystem::create_directories(data / "cache");
    // Written before the scene starts. The page then reports Play, which shows that the state
    // depends on the file being there and not on its content, so the damage only comes to light on
    // opening.
    std::ofstream(data / "cache" / "jigsaw_012") << "not a package";
    StartWithServer();
    Gallery().FreshAt(11);
    host.Frames(3);
    ZEPT::PictureItem* page = Gallery().GetPictureItem(11);
    ASSERT_EQ(page->GetState(), State::Play);
    ASSERT_TRUE(host.Press(*page->startBtnGo->GetComponent<engine::Button>()));
    ASSERT_TRUE(Pump([&] {
        return ZEPT::UIManager::Instance(World())->Stack().back()->GetNode().Name() ==
               "NetworkIssuePopUp";
    }));
    EXPECT_FALSE(JigsawManager::IsGameStart(World()));
    // The failed opening has to undo the zoom: page back under its parent, animation hidden, scale
    // at 1.
    EXPECT_EQ(page->GetNode().Parent()->Name(), "Pages");
    EXPECT_FALSE(Menu().picAnimTrans->ActiveSelf());
    EXPECT_EQ(page->PhotoTrans()->LocalScale().x, 1);
}

TEST_F(GalleryDownloadTest, APreviewThatArrivesAfterItsPageWasRecycledIsDropped) {
    StartWithServer(std::chrono::milliseconds(300));
    Gallery().FreshAt(10);
    // One frame for the pages to send their preview requests before they are reused.
    host.Frames(1);
    Gallery().FreshAt(0);  // every page now shows pictures -2 to 2
    // Waits until both requests have reached the server; without this the test could pass with no
    // late answer to drop.
    ASSERT_TRUE(Pump([&] {
        return server.Hits("/jigsaw_011_preview.jpg") == 1 &&
               server.Hits("/jigsaw_012_preview.jpg") == 1;
    }));
    Pump([] { return false; }, 0.5);  // the answers arrive and are handed out
    for (ZEPT::PictureItem* page : Gallery().Pages()) {
        EXPECT_FALSE(page->downloadGo->ActiveSelf()) << page->CurrentIndex();
        // Holds in both directions: a page is empty exactly when its index lies before the first
        // picture.
        EXPECT_EQ(page->GetState() == State::Empty, page->CurrentIndex() < 0);
    }
    // Shown again, the page takes the preview the cache now holds.
    Gallery().FreshAt(10);
    ASSERT_TRUE(Pump([&] { return Gallery().GetPictureItem(10)->downloadGo->ActiveSelf(); }));
}

}  // namespace

namespace {

bool HandShown(ZEPT::PictureItem& page) {
    // Checks the whole parent chain, so a hand that is switched on under a hidden parent does not
    // count as shown.
    return page.handGo->ActiveInHierarchy();
}

TEST_F(GalleryTest, TheDiceHandPointsAtTheStartButtonUntilAPictureIsUnlocked) {
    Start({{"current_lock_index", 0}});
    EXPECT_TRUE(Menu().playhandGo->ActiveInHierarchy());
    EXPECT_FALSE(HandShown(*Gallery().GetPictureItem(0))) << "the locked picture has no hint";
    // Back from the first dice game with the piece that unlocks picture 0.
    JigsawPieceCalculator::AddPieceInGame(1);
    JigsawPieceCalculator::MarkMerge();
    // Entering the menu again is what starts the marked transfer; adding and marking the piece
    // must come first.
    Menu().OnEnter();
    EXPECT_TRUE(Menu().playhandGo->ActiveInHierarchy()) << "until the transfer unlocks it";
    for (int i = 0; i < 150 && !Menu().IsInteractable(); ++i) host.Frames(1);
    EXPECT_EQ(JigsawManager::GetCurrentPieceLockIndex(World()), 1);
    EXPECT_FALSE(Menu().playhandGo->ActiveInHierarchy());
    // The store flag is written once the picture is unlocked and keeps the hand away on later
    // visits, as the next OnEnter checks.
    EXPECT_EQ(game.Store().GetInt("TutorialDiceHand"), 1);
    Menu().OnEnter();
    EXPECT_FALSE(Menu().playhandGo->ActiveInHierarchy()) << "never again";
}

TEST_F(GalleryTest, AStoreWithAPictureUnlockedNeverShowsTheDiceHand) {
    Start({{"current_lock_index", 1}});
    EXPECT_FALSE(Menu().playhandGo->ActiveInHierarchy());
    // The flag is set although the hand was never shown: having a picture unlocked is enough.
    EXPECT_EQ(game.Store().GetInt("TutorialDiceHand"), 1);
}

TEST_F(GalleryTest, TheFirstPictureHandShowsUntilItsTutorialIsDone) {
    Start({{"current_lock_index", 1}, {"jigsaw_tutorial", 0}});
    ZEPT::PictureItem& first = Page(0);
    ASSERT_EQ(first.GetState(), State::Play);
    EXPECT_TRUE(HandShown(first));
    ASSERT_TRUE(host.Press(*first.startBtnGo->GetComponent<engine::Button>()));
    // Hiding the hand and recording it as done are separate steps: the press hides it at once, but
    // the stored flag stays 0 until the tutorial has ended.
    EXPECT_FALSE(HandShown(first)) << "the play button hides it";
    for (int i = 0; i < 300 && !JigsawManager::IsGameStart(World()); ++i) host.Frames(1);
    ASSERT_TRUE(JigsawManager::IsGameStart(World()));
    host.Advance(1);
    EXPECT_EQ(game.Store().GetInt("TutorialJigsawHand"), 0) << "pending until the lesson ends";

    // The tutorial is ended before the game closes, so the menu finds it done on return and can
    // set the flag even though the picture was left unfinished.
    JigsawManager::EndTutorial(World());
    JigsawManager::GameClose(World(), "break_to_home");
    host.Advance(1);
    EXPECT_FALSE(HandShown(Page(0)));
    EXPECT_EQ(game.Store().GetInt("TutorialJigsawHand"), 1);
}

TEST_F(GalleryTest, AStoreWhoseJigsawTutorialIsDoneNeverShowsTheFirstPictureHand) {
    // Only the finished tutorial differs from the case above: same unlocked picture, same Play
    // state, but no hand and the flag already written.
    Start({{"current_lock_index", 1}});  // jigsaw_tutorial 1
    ZEPT::PictureItem& first = Page(0);
    ASSERT_EQ(first.GetState(), State::Play);
    EXPECT_FALSE(HandShown(first));
    EXPECT_EQ(game.Store().GetInt("TutorialJigsawHand"), 1);
}

}  // namespace
