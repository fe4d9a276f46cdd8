// The jigsaw controller's flows on the real scene: opening and closing with their events, the
// completion statuses and counts, the popups' next, restart, home and no-piece flows, refusals
// and repaired records.
#include <gtest/gtest.h>

#include <algorithm>

#include "dice/board/GameManager.h"
#include "engine/core/AppEvents.h"
#include "engine/core/Node.h"
#include "engine/data/Json.h"
#include "engine/ui/CanvasGroup.h"
#include "jigsaw/JigsawSceneFixture.h"
#include "jigsaw/content/JigsawCompletePopup.h"
#include "jigsaw/content/JigsawDataController.h"
#include "jigsaw/content/JigsawNoPiecePopup.h"
#include "jigsaw/play/JigsawClip.h"
#include "jigsaw/play/JigsawGameChangeAnim.h"
#include "jigsaw/play/JigsawScrollController.h"
#include "ui/UIManager.h"

namespace {

using Events = std::vector<std::string>;
using ZEPT::ClipStatus;
using ZEPT::JigsawManager;

// Both prefixes end in a slash, so a test adds only the button's name. PressButton looks the whole
// path up from the root of the active scene, so renaming a node in the scene breaks these tests.
const std::string kPopup = "JigsawManager/_jigsaw_canvas/JigsawCompletePopup/Panel/";
const std::string kNoPiece = "JigsawManager/_jigsaw_canvas/JigsawNoPiecePopup/Panel/";

// The expected log of one undisturbed opening, spelled exactly as the fixture's listeners write
// it: OpenEvents("init", 1) begins with "OpenBefore(init,1)". Vectors are compared element by
// element, so a missing, extra or reordered event fails the test.
Events OpenEvents(const std::string& status, int index) {
    const std::string a = "(" + status + "," + std::to_string(index) + ")";
    return {"OpenBefore" + a, "OpenInit" + a, "OpenAfter" + a};
}
Events CloseEvents(const std::string& status, int index) {
    const std::string a = "(" + status + "," + std::to_string(index) + ")";
    return {"CloseBefore" + a, "CloseInit" + a, "CloseAfter" + a};
}
// The first list is taken by value, so the function extends and returns its own copy. Everything
// in b is expected after everything in a.
Events Join(Events a, const Events& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct JigsawFlowTest : testing_support::JigsawSceneFixture {
    // This is the data controller with the progress records and finish counts. The raw key-value
    // store is game.Store(), which tests use to seed or read the saved strings.
    ZEPT::JigsawDataController& Store() { return *Manager().DataController(); }
    // Names in stack order, so back() is the screen on top.
    std::vector<std::string> Screens() {
        std::vector<std::string> names;
        for (auto* ui : ZEPT::UIManager::Instance(World())->Stack())
            names.push_back(ui->GetNode().Name());
        return names;
    }
    // Solves the open picture and waits until the popup's buttons have grown in.
    void Complete() {
        // The wait matters for the button presses that follow: the popup accepts no input until a
        // little over a second after solving, and its last button only starts to grow at about
        // 1.94 s.
        Solve();
        host.Advance(2.1f);
    }
    // True for an empty clip list as well, so it proves something only while a picture is open.
    bool AllOnTarget() {
        return std::all_of(Manager().AllClips().begin(), Manager().AllClips().end(),
                           [](auto* c) { return c->Status() == ClipStatus::Complete; });
    }
};

TEST_F(JigsawFlowTest, OpensOnceShufflesTheTrayAndSavesWhenClosedHome) {
    Start();
    JigsawManager::GameClose(World(), "break_to_home");
    EXPECT_TRUE(TakeEvents().empty()) << "a close while idle does nothing";
    ASSERT_TRUE(Open(1));
    // Called directly, because the menu path in Open() would wait for a picture that is already
    // running.
    JigsawManager::GameOpen(World(), 1);
    host.Advance(0.5f);
    EXPECT_EQ(TakeEvents(), OpenEvents("init", 1)) << "a second open is ignored";
    // No piece of picture 1 is placed yet, so all 48 remain to be done.
    EXPECT_EQ(Manager().RestClipNumber(), 48);
    const auto& tray = Tray().CurrentList();
    EXPECT_EQ(tray.size(), 48u);
    EXPECT_EQ(tray.back(), 0) << "the first waiting piece always ends up last";
    EXPECT_EQ(Tray().ShowedClips().size(), 7u) << "one clip per slot";

    ASSERT_TRUE(PressButton("JigsawManager/_jigsaw_canvas/Home"));
    host.Advance(0.5f);
    EXPECT_EQ(TakeEvents(), CloseEvents("break_to_home", 1));
    EXPECT_FALSE(JigsawManager::IsGameStart(World()));
    EXPECT_TRUE(Manager().AllClips().empty()) << "recycled";
    // Closing has written the record: the saved JSON text now holds picture 1.
    EXPECT_NE(game.Store().GetString("jigsawProgressDataLstV2").find("\"index\":1"),
              std::string::npos);
    EXPECT_EQ(Screens(), std::vector<std::string>{"MainMenu"});
    EXPECT_TRUE(ZEPT::UIManager::Instance(World())->Stack().back()->GetNode().ActiveSelf());
}

TEST_F(JigsawFlowTest, APictureWithoutItsImageIsRefusedAndChangesNothing) {
    Start();
    // Opened through the manager and not through Open(), which would poll for a start that never
    // comes.
    JigsawManager::GameOpen(World(), 50);  // never loaded
    host.Advance(0.5f);
    EXPECT_FALSE(JigsawManager::IsGameStart(World()));
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_EQ(Store().ProgressData(), nullptr) << "no record was taken";
    EXPECT_EQ(Screens(), (std::vector<std::string>{"MainMenu", "NetworkIssuePopUp"}));
}

TEST_F(JigsawFlowTest, ANextPictureThatCannotBeLoadedIsRefusedAndTheOpenPictureStays) {
    Start();
    ASSERT_TRUE(Open(1));
    // Drops the opening's events, so the empty log below speaks for the refused request alone.
    TakeEvents();
    // GameToNext is called directly because StartByIndex checks the catalogue first and would
    // close the open picture for such an index, as the test of its ranges shows.
    JigsawManager::GameToNext(World(), 50);  // no package anywhere
    host.Advance(1);
    EXPECT_TRUE(TakeEvents().empty()) << "refused before the transition";
    EXPECT_TRUE(JigsawManager::IsGameStart(World())) << "picture 1 is still open and playable";
    EXPECT_EQ(Store().ProgressData()->index, 1);
    EXPECT_EQ(Manager().AllClips().size(), 48u);
    EXPECT_EQ(Screens().back(), "NetworkIssuePopUp");
}

// Walks one picture through the three completion statuses. The finish count counts completions and
// not pictures: solving picture 1 twice takes it to 2, and showing the finished picture again
// leaves it at 2.
TEST_F(JigsawFlowTest, CompletionStatusesAndCountsThroughCompleteRestartAndCompleteAgain) {
    Start();
    ASSERT_TRUE(Open(1));
    TakeEvents();
    Complete();
    Events events = TakeEvents();
    ASSERT_FALSE(events.empty());
    // Only the last entry is compared, because the fixture also logs DropRight for pieces dropped
    // on their place on the way there.
    EXPECT_EQ(events.back(), "Complete(first_complete,1)");
    EXPECT_EQ(Store().GetPicFinishCount(), 1);
    EXPECT_TRUE(Store().IsPicAlreadyComplete(1));
    EXPECT_EQ(Store().ProgressData()->progress, 100);
    // The popup keeps the status that its Home button will close with; the second round below
    // presses Home and finds that status in the close events.
    EXPECT_EQ(CompletePopup().CloseStatus(), "first_complete_to_home");

    ASSERT_TRUE(PressButton(kPopup + "Restart"));
    host.Advance(0.5f);
    // Restart is a full close followed by a full open of the same picture. It opens with init
    // although the record stood at 100, so the old progress is gone.
    EXPECT_EQ(TakeEvents(), Join(CloseEvents("restart_to_self", 1), OpenEvents("init", 1)));
    EXPECT_FALSE(CompletePopup().IsShown());
    EXPECT_EQ(Tray().CurrentList().size(), 48u) << "every piece back in the tray";
    EXPECT_EQ(Manager().RestClipNumber(), 48);

    Complete();
    EXPECT_EQ(TakeEvents().back(), "Complete(repeat_complete,1)");
    EXPECT_EQ(Store().GetPicFinishCount(), 2);
    EXPECT_EQ(CompletePopup().CloseStatus(), "repeat_complete_to_home");

    ASSERT_TRUE(PressButton(kPopup + "Home"));
    host.Advance(0.5f);
    EXPECT_EQ(TakeEvents(), CloseEvents("repeat_complete_to_home", 1));

    // Shown again: every clip on its place, nothing in the tray, no completion counted.
    ASSERT_TRUE(Open(1));
    // For a finished picture the completion comes in the middle of the opening, after OpenInit and
    // before OpenAfter.
    EXPECT_EQ(TakeEvents(),
              Join({"OpenBefore(complete,1)", "OpenInit(complete,1)", "Complete(show_complete,1)"},
                   {"OpenAfter(complete,1)"}));
    EXPECT_TRUE(AllOnTarget());
    EXPECT_TRUE(Tray().CurrentList().empty());
    EXPECT_EQ(Store().GetPicFinishCount(), 2);
    EXPECT_EQ(CompletePopup().CloseStatus(), "show_complete_to_home");
}

TEST_F(JigsawFlowTest, CompletionPopupTurnsInteractableAndGrowsItsButtonsOnTime) {
    Start();
    ASSERT_TRUE(Open(1));
    // The times below add up from the end of this call: the checks fall at 1.05, 1.15, 1.9 and 2.2
    // s.
    Solve();
    auto* group = CompletePopup().GetNode().GetComponent<engine::CanvasGroup>();
    const auto& buttons = CompletePopup().scaleShowBtnLst;
    host.Advance(1.05f);
    EXPECT_FALSE(group->interactable);
    host.Advance(0.1f);
    EXPECT_TRUE(group->interactable);
    // Input is enabled before the buttons can be seen; the first one still has scale 0 here.
    EXPECT_EQ(buttons.front()->LocalScale().x, 0);
    host.Advance(0.75f);  // 1.9 s: the first (from 1.8 s) grows, the last (from 1.94 s) not yet
    EXPECT_GT(buttons.front()->LocalScale().x, 0.3f);
    EXPECT_EQ(buttons.back()->LocalScale().x, 0);
    host.Advance(0.3f);
    // At 2.2 s the last button, started at 1.94 s, has also reached full size, so growing takes no
    // more than about 0.26 s.
    for (auto* b : buttons) EXPECT_FLOAT_EQ(b->LocalScale().x, 1);
}

TEST_F(JigsawFlowTest, NextWithTheNextPictureLockedGoesThroughTheNoPiecePopupToTheDiceGame) {
    // The lock index is the first picture still locked: with 2, pictures 0 and 1 are open and the
    // one after picture 1 is not.
    Start({{"current_lock_index", 2}});
    ASSERT_TRUE(Open(1));
    Complete();
    TakeEvents();
    ASSERT_TRUE(PressButton(kPopup + "Next"));  // picture 2 is not unlocked
    host.Advance(0.5f);
    EXPECT_TRUE(NoPiecePopup().IsShown());
    EXPECT_TRUE(CompletePopup().IsShown()) << "stays under it";
    // The node exists and is shown, but the press does not get through the popup above it, so
    // PressButton returns false.
    EXPECT_FALSE(PressButton(kPopup + "Home")) << "covered";

    ASSERT_TRUE(PressButton(kNoPiece + "Back"));
    host.Advance(0.5f);
    EXPECT_FALSE(NoPiecePopup().IsShown());
    ASSERT_TRUE(PressButton(kPopup + "Next"));
    host.Advance(0.5f);
    ASSERT_TRUE(PressButton(kNoPiece + "Next"));
    EXPECT_TRUE(JigsawManager::IsGameStart(World())) << "closes 0.08 s later";
    EXPECT_TRUE(PressButton(kNoPiece + "Next")) << "a quick second press: one hide, one close";
    host.Advance(0.6f);
    EXPECT_EQ(TakeEvents(), CloseEvents("jump_to_game", 1));
    // The whole stack is compared, so the main menu must be gone as well.
    EXPECT_EQ(Screens(), std::vector<std::string>{"InGame"});
}

// Escape (or a phone's back button) on the jigsaw screen takes its way back: the no-piece popup's
// back, then the completion popup's home; without a popup, home as the home button.
TEST_F(JigsawFlowTest, BackClosesTheTopJigsawPopupOrGoesHome) {
    // Raises the app's back event itself, so the test needs no key or device input.
    auto back = [this] { World().Get<engine::AppEvents>().RaiseBack(); };
    Start({{"current_lock_index", 2}});
    ASSERT_TRUE(Open(1));
    TakeEvents();
    back();
    host.Advance(0.5f);
    EXPECT_EQ(TakeEvents(), CloseEvents("break_to_home", 1));
    EXPECT_FALSE(JigsawManager::IsGameStart(World()));
    back();  // on the menu: nothing
    host.Advance(0.5f);
    EXPECT_TRUE(TakeEvents().empty());

    ASSERT_TRUE(Open(1));
    Complete();
    ASSERT_TRUE(PressButton(kPopup + "Next"));  // picture 2 is locked
    host.Advance(0.5f);
    ASSERT_TRUE(NoPiecePopup().IsShown());
    TakeEvents();
    // Each back takes away one layer: this one only the no-piece popup, the next one the
    // completion popup together with the picture.
    back();
    host.Advance(0.5f);
    EXPECT_FALSE(NoPiecePopup().IsShown());
    EXPECT_TRUE(CompletePopup().IsShown());
    EXPECT_TRUE(TakeEvents().empty()) << "the picture stays open";
    back();
    host.Advance(0.5f);
    EXPECT_EQ(TakeEvents(), CloseEvents("first_complete_to_home", 1));
}

TEST_F(JigsawFlowTest, NextToAnUnlockedCachedPictureOpensItAsSavedWithStatusInit) {
    // Picture 2 gets a saved game in which one piece, number 20, lies loose on the board. The
    // default lock index of 3 leaves that picture unlocked, so Next can reach it.
    ZEPT::JigsawProgressData saved = Record(2);
    saved.progress = 40;
    auto& loose = (*saved.data)[20];
    loose.Status = ClipStatus::Board;
    loose.BoradPosition = std::array<float, 3>{1.5f, 2.5f, -1};
    StoreRecords({saved});
    Start();
    ASSERT_TRUE(Open(1));
    Complete();
    TakeEvents();
    ASSERT_TRUE(PressButton(kPopup + "Next"));
    host.Advance(1);
    // A partly done record also opens with init; a finished one opens with complete, as the
    // restart test shows.
    EXPECT_EQ(TakeEvents(), Join(CloseEvents("next_to_self", 1), OpenEvents("init", 2)));
    EXPECT_EQ(Store().ProgressData()->index, 2);
    EXPECT_EQ(Clip(20).Status(), ClipStatus::Board);
    EXPECT_FLOAT_EQ(Clip(20).LocalPosition().x, 1.5f);
    // 48 pieces less the one on the board.
    EXPECT_EQ(Tray().CurrentList().size(), 47u);
}

TEST_F(JigsawFlowTest, NextAfterTheLastUnfinishedPictureGoesHome) {
    // Marks every picture from 0 to 9 except 1 as complete, and the lock index of 10 unlocks them
    // all. Once picture 1 is solved, Next has nothing left to offer. The list is written before
    // Start so that it is in the store when the game comes up.
    game.Store().SetString("jigsawCompleteLstV2", "[0,2,3,4,5,6,7,8,9]");
    Start({{"current_lock_index", 10}});
    ASSERT_TRUE(Open(1));
    Complete();
    TakeEvents();
    ASSERT_TRUE(PressButton(kPopup + "Next"));
    host.Advance(0.6f);
    EXPECT_EQ(TakeEvents(), CloseEvents("first_complete_to_home", 1));
    EXPECT_EQ(Screens(), std::vector<std::string>{"MainMenu"});
}

// With the lock index at 3, picture 2 is the only case that may open. Index 10 is beyond both
// limits but is logged as out of range, so the catalogue is checked before the lock.
TEST_F(JigsawFlowTest, StartByIndexClosesOutsideTheCatalogueOrTheUnlockedRange) {
    Start({{"current_lock_index", 3}});
    const struct {
        int index;
        const char* log;
        bool moves;
    } cases[] = {{-1, "Current Index Error: value is -1", false},
                 {10, "Next Index Error: out of range", false},
                 {3, "Next Index Error: out of lock range", false},
                 {2, nullptr, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        ASSERT_TRUE(Open(1));
        TakeEvents();
        // Without this, a message left by an earlier case could satisfy the check.
        host.Logs().Clear();
        JigsawManager::StartByIndex(World(), c.index, "first_complete_to_home", 1);
        host.Advance(1);
        if (c.log) {
            EXPECT_TRUE(host.Logs().Contains(c.log));
        }
        // A refused index closes the picture with the status passed in; an accepted one ignores
        // that status and closes with next_to_self.
        EXPECT_EQ(TakeEvents(), c.moves
                                    ? Join(CloseEvents("next_to_self", 1), OpenEvents("init", 2))
                                    : CloseEvents("first_complete_to_home", 1));
        // The accepted case leaves picture 2 open. Closing it lets another case follow, whatever
        // the order of the table.
        if (c.moves) JigsawManager::GameClose(World(), "break_to_home");
        host.Advance(1);
    }
}

TEST_F(JigsawFlowTest, TheFirstOpeningOfPictureZeroLaysOutTheTutorialPieces) {
    // The fixture sets this key to 1 unless the test names it, so the 0 given here survives and
    // the tutorial is still due.
    Start({{"jigsaw_tutorial", 0}});
    ASSERT_TRUE(Open(0));
    EXPECT_EQ(Clip(42).Status(), ClipStatus::Complete);
    // Piece numbers with their expected places on the board.
    const std::pair<int, engine::Vec2> loose[] = {{43, {-0.3f, 2.9f}},
                                                  {44, {2.5f, 0.2f}},
                                                  {36, {3.2f, 3.7f}},
                                                  {30, {0, 0}},
                                                  {37, {-2.6f, -2.7f}}};
    for (auto [piece, at] : loose) {
        SCOPED_TRACE(piece);
        EXPECT_EQ(Clip(piece).Status(), ClipStatus::Board);
        EXPECT_FLOAT_EQ(Clip(piece).LocalPosition().x, at.x);
        EXPECT_FLOAT_EQ(Clip(piece).LocalPosition().y, at.y);
        EXPECT_EQ(Clip(piece).Group(), nullptr);
    }
    // 48 pieces less the one already placed and the five loose ones.
    EXPECT_EQ(Tray().CurrentList().size(), 42u);
    // The tutorial runs: the tray stays hidden until it ends.
    EXPECT_FALSE(Tray().GetNode().ActiveInHierarchy());
    EXPECT_TRUE(JigsawManager::NeedTutorial(World()));
}

// A wrong count costs the record all its placements: piece 3 is marked complete, yet all 48 pieces
// come back to the tray. The log calls picture 1 jigsaw_002, one above its index.
TEST_F(JigsawFlowTest, ARecordWithTheWrongPieceCountOpensWithEveryPieceInTheTray) {
    ZEPT::JigsawProgressData record = Record(1);
    record.data->resize(40);
    (*record.data)[3].Status = ClipStatus::Complete;
    StoreRecords({record});
    Start();
    ASSERT_TRUE(Open(1));
    EXPECT_TRUE(host.Logs().Contains("record jigsaw_002 repaired: piece count"));
    EXPECT_EQ(Tray().CurrentList().size(), 48u);
    EXPECT_EQ(Store().ProgressData()->data->size(), 48u);
}

TEST_F(JigsawFlowTest, ARecordThatDoesNotFitIsRepairedFieldByFieldAndSavedRepaired) {
    ZEPT::JigsawProgressData record = Record(1);
    auto& pieces = *record.data;
    // Not a status the repair accepts, so the piece falls back to the tray.
    pieces[3].Status = static_cast<ClipStatus>(7);
    pieces[5].Status = ClipStatus::Board;
    // Much too far to the right. The checks below only ask that x ends under 5.2 and leave the
    // exact place open.
    pieces[5].BoradPosition = std::array<float, 3>{40, 0, -1};
    pieces[6].Status = ClipStatus::Board;
    pieces[6].BoradPosition = std::array<float, 3>{0, 0, -1};
    pieces[6].Group = 2006;                // no other piece shares it
    pieces[8].Status = ClipStatus::Board;  // no position
    pieces[9].Status = ClipStatus::Board;  // fits: kept
    pieces[9].BoradPosition = std::array<float, 3>{-1, 1, -1};
    StoreRecords({record});
    Start();
    ASSERT_TRUE(Open(1));
    // One log line covers the whole record. The group entry follows the status and position
    // entries, which is why piece 6 is listed behind piece 8.
    EXPECT_EQ(host.Logs().Count("repaired"), 1);
    EXPECT_TRUE(host.Logs().Contains(
        "record jigsaw_002 repaired: piece 3 status, piece 5 position, piece 8 position, piece 6 "
        "group"));
    EXPECT_EQ(Clip(3).Status(), ClipStatus::Scroll);
    EXPECT_LT(Clip(5).LocalPosition().x, 5.2f);
    EXPECT_EQ(Clip(6).Group(), nullptr);
    // A board piece without a position cannot be laid out and returns to the tray, while piece 5,
    // which had a position, gets a corrected one.
    EXPECT_EQ(Clip(8).Status(), ClipStatus::Scroll);
    EXPECT_EQ(Clip(9).Status(), ClipStatus::Board);
    EXPECT_FLOAT_EQ(Clip(9).LocalPosition().x, -1);

    // Closing writes the record, so the text read next must hold the repaired values and not those
    // seeded above.
    JigsawManager::GameClose(World(), "break_to_home");
    host.Advance(0.5f);
    auto stored = engine::json::Parse(game.Store().GetString("jigsawProgressDataLstV2"));
    ASSERT_TRUE(stored);
    const auto& data = (*stored)[0]["data"];
    // In the saved form 0 stands for Scroll as a status and, for piece 6 below, for no group.
    EXPECT_EQ(data[3]["Status"], 0);
    EXPECT_LT(data[5]["BoradPosition"][0].get<float>(), 5.2f);
    EXPECT_EQ(data[6]["Group"], 0);
    EXPECT_EQ(data[8]["Status"], 0);
}

}  // namespace
