// The guided first game on picture 0, played through the real jigsaw scene.
#include <gtest/gtest.h>

#include "core/CubeMaskGroup.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/ui/CutoutImage.h"
#include "jigsaw/JigsawSceneFixture.h"
#include "jigsaw/play/JigsawBoardController.h"
#include "jigsaw/play/JigsawCanvas.h"
#include "jigsaw/play/JigsawClip.h"
#include "jigsaw/play/JigsawClipDrag.h"
#include "jigsaw/play/JigsawScrollController.h"
#include "jigsaw/play/JigsawScrollView.h"
#include "jigsaw/play/JigsawSettings.h"
#include "jigsaw/play/JigsawTutorial.h"

namespace {

using testing_support::JigsawSceneFixture;
using ZEPT::ClipStatus;
using ZEPT::JigsawClip;
using ZEPT::JigsawManager;

// The tutorial's pieces in their order: the placed one, then one per step.
constexpr int kPieces[] = {42, 43, 44, 36, 30, 37};

class JigsawTutorialTest : public JigsawSceneFixture {
  protected:
    ZEPT::JigsawTutorial& Tutorial() { return *Manager().Canvas()->jigsawTutorial; }
    bool Draggable(int piece) { return Clip(piece).quickDrag->IsEnableDrag(); }
    bool Shown(int piece) { return Clip(piece).GetNode().ActiveSelf(); }
    float Half(int piece) { return JigsawClip::HalfExtent(Clip(piece).GetNode().LocalScale().y); }

    void OpenTutorial() {
        Start({{"jigsaw_tutorial", 0}});
        ASSERT_TRUE(Open(0));
        TakeEvents();
    }
    // What a drag on the board leaves: the piece let go with its centre at board point `at`.
    void LetGo(int piece, engine::Vec2 at) {
        JigsawClip& clip = Clip(piece);
        clip.SetLocalPosition({at.x, at.y, clip.LocalPosition().z});
        clip.OnDragEnd(nullptr);
        Settle();
    }
    void PlaceStep(int step) { LetGo(kPieces[step + 1], Clip(kPieces[step + 1]).TargetPos()); }
    bool TrayShown() {
        return Tray().GetNode().ActiveInHierarchy() &&
               Manager().Canvas()->ScrollView()->GetNode().ActiveInHierarchy();
    }
};

struct DropCase {
    const char* name;
    // Where piece 43 is let go: its target plus offset × its half extent.
    engine::Vec2 offset;
    bool placed;
};

class JigsawTutorialDropTest : public JigsawTutorialTest,
                               public ::testing::WithParamInterface<DropCase> {};

TEST_P(JigsawTutorialDropTest, APieceLetGoNearItsTargetIsPlacedElseItFliesBack) {
    OpenTutorial();
    const DropCase& c = GetParam();
    JigsawClip& clip = Clip(43);
    const engine::Vec3 origin = clip.LocalPosition();
    const float half = Half(43);
    LetGo(43, clip.TargetPos() + c.offset * half);
    if (c.placed) {
        EXPECT_EQ(clip.Status(), ClipStatus::Complete);
        EXPECT_EQ(clip.LocalPosition().xy(), clip.TargetPos());
        EXPECT_EQ(clip.SortingOrder(), ZEPT::JigsawSettings::Order().CompleteOrder());
        EXPECT_FALSE(Draggable(43));
        EXPECT_EQ(TakeEvents(), std::vector<std::string>{"DropRight"});
        EXPECT_EQ(Tutorial().TutorialStep(), 1);
        EXPECT_EQ(Tutorial().CurrentClip(), &Clip(44));
    } else {
        EXPECT_EQ(clip.Status(), ClipStatus::Board);
        EXPECT_FLOAT_EQ(clip.LocalPosition().x, origin.x);
        EXPECT_FLOAT_EQ(clip.LocalPosition().y, origin.y);
        EXPECT_TRUE(Draggable(43)) << "it can be dragged again";
        EXPECT_TRUE(TakeEvents().empty());
        EXPECT_EQ(Tutorial().TutorialStep(), 0);
        EXPECT_EQ(Tutorial().CurrentClip(), &Clip(43));
    }
    EXPECT_TRUE(Tutorial().IsShown());
}

// Piece 43's target lies in the board's top row: above the board, its nearest point inside is
// the target's own height.
INSTANTIATE_TEST_SUITE_P(Drops, JigsawTutorialDropTest,
                         ::testing::Values(DropCase{"OnTarget", {0, 0}, true},
                                           DropCase{"WithinTheRate", {0.88f, -0.88f}, true},
                                           DropCase{"JustPastTheRate", {1.26f, 0}, false},
                                           DropCase{"AboveTheBoardOverTheTarget", {0.3f, 4}, true},
                                           DropCase{"AboveTheBoardBesideTheTarget", {2, 4}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(JigsawTutorialTest, FivePiecesInTurnThenTheTrayShowsAndTheFlagIsStored) {
    OpenTutorial();
    auto& mask = *Tutorial().maskGroup;
    auto& dimming = *Tutorial().dimming;
    // Step 0: only the first piece to move can be dragged; the last three wait hidden.
    EXPECT_FALSE(TrayShown());
    EXPECT_TRUE(Draggable(43));
    EXPECT_FALSE(Draggable(44));
    EXPECT_FALSE(Shown(36) || Shown(30) || Shown(37));
    EXPECT_EQ(Clip(43).SortingOrder(), ZEPT::JigsawTutorial::currentClipOrder);

    // Which pieces show after each step's piece is placed.
    const std::vector<int> shownAfter[] = {{36, 30}, {}, {37}, {}};
    engine::Vec2 lastTarget;
    for (int step = 0; step < 5; ++step) {
        SCOPED_TRACE(step);
        const int piece = kPieces[step + 1];
        ASSERT_EQ(Tutorial().TutorialStep(), step);
        ASSERT_EQ(Tutorial().CurrentClip(), &Clip(piece));
        EXPECT_TRUE(Draggable(piece));
        // The placed pieces' targets, then the piece and its target.
        const auto cut = mask.Shown();
        ASSERT_EQ(cut.size(), static_cast<size_t>(step + 3));
        EXPECT_EQ(cut[step + 1], Tutorial().HandStartPos());
        EXPECT_EQ(cut[step + 2], Tutorial().HandAimPos());
        if (step > 0) {
            EXPECT_EQ(cut[step], lastTarget) << "the target of the piece placed last";
        }
        lastTarget = cut[step + 2];
        const auto windows = dimming.Openings();
        EXPECT_EQ(windows.size(), cut.size());
        const engine::Rect board = dimming.bounds;
        for (const auto& [w, radius] : windows)
            EXPECT_TRUE(board.Contains({w.x, w.y}) && board.Contains({w.x + w.w, w.y + w.h}))
                << "a window past the board's edge";
        PlaceStep(step);
        EXPECT_EQ(Clip(piece).Status(), ClipStatus::Complete);
        if (step < 4) {
            for (int p : shownAfter[step]) EXPECT_TRUE(Shown(p)) << p;
            EXPECT_FALSE(TrayShown());
        }
    }
    EXPECT_FALSE(Tutorial().IsShown());
    EXPECT_FALSE(Manager().Canvas()->jigsawTutorial->handLayer->ActiveSelf());
    EXPECT_TRUE(TrayShown());
    EXPECT_FALSE(JigsawManager::NeedTutorial(World()));
    EXPECT_EQ(game.Store().GetInt("jigsaw_tutorial"), 1);

    // The picture goes on as a normal game: a piece from the tray snaps through the board.
    ASSERT_TRUE(PlaceFirstShown());
    EXPECT_EQ(Manager().RestClipNumber(), 48 - 7);
    // Opened again, it is built from its record, without the tutorial.
    JigsawManager::GameClose(World(), "break_to_home");
    host.Advance(0.5f);
    ASSERT_TRUE(Open(0));
    EXPECT_FALSE(Tutorial().IsShown());
    EXPECT_TRUE(TrayShown());
    EXPECT_EQ(Clip(37).Status(), ClipStatus::Complete);
}

TEST_F(JigsawTutorialTest, QuittingMidWayRunsTheTutorialAgainFromTheStart) {
    OpenTutorial();
    PlaceStep(0);
    PlaceStep(1);
    ASSERT_EQ(Tutorial().TutorialStep(), 2);
    JigsawManager::GameClose(World(), "break_to_home");
    host.Advance(0.5f);
    EXPECT_FALSE(Tutorial().IsShown());
    EXPECT_FALSE(Tutorial().handLayer->ActiveSelf()) << "the hand's canvas closes with it";
    EXPECT_EQ(game.Store().GetInt("jigsaw_tutorial"), 0);

    ASSERT_TRUE(Open(0));
    EXPECT_TRUE(Tutorial().IsShown());
    EXPECT_EQ(Tutorial().TutorialStep(), 0);
    EXPECT_EQ(Clip(43).Status(), ClipStatus::Board);
    EXPECT_FLOAT_EQ(Clip(43).LocalPosition().x, -0.3f);
    EXPECT_FLOAT_EQ(Clip(43).LocalPosition().y, 2.9f);
    EXPECT_FALSE(Shown(36));
    EXPECT_FALSE(TrayShown());
}

TEST_F(JigsawTutorialTest, AStoreWithTheFlagSetNeverShowsIt) {
    Start();  // jigsaw_tutorial 1
    ASSERT_TRUE(Open(0));
    EXPECT_FALSE(Tutorial().IsShown());
    EXPECT_FALSE(Tutorial().handLayer->ActiveSelf());
    EXPECT_TRUE(TrayShown());
    EXPECT_EQ(Tray().CurrentList().size(), 48u);
}

TEST_F(JigsawTutorialTest, TheHandShowsTheDragAndWaitsForTheFingerToLift) {
    OpenTutorial();
    auto& tutorial = Tutorial();
    for (int i = 0; i < 120 && !tutorial.HandShown(); ++i) host.Frames(1);
    ASSERT_TRUE(tutorial.HandShown());
    // In from a little below left of the piece, then one press and drag to the target.
    host.Advance(0.3f);
    EXPECT_EQ(tutorial.HandPosition(), tutorial.HandStartPos());
    host.Advance(1.4f);
    EXPECT_EQ(tutorial.HandPosition(), tutorial.HandAimPos());

    // A finger held down on the board keeps it away; it returns 0.5 s after the finger lifts.
    engine::Camera& camera = *JigsawManager::JigsawCamera(World());
    const engine::Vec2 empty = camera.WorldToScreenPoint(
        Manager().BoardController()->GetNode().TransformPoint({-3.5f, 1, 0}));
    host.PointerDown(empty);
    host.Frames(1);
    EXPECT_FALSE(tutorial.HandShown());
    host.Advance(1);
    EXPECT_FALSE(tutorial.HandShown());
    host.PointerUp(empty);
    host.Advance(0.45f);
    EXPECT_FALSE(tutorial.HandShown());
    host.Advance(0.1f);
    EXPECT_TRUE(tutorial.HandShown());
}

TEST_F(JigsawTutorialTest, APointerDragPlacesThePieceAndTheHandMovesOnToTheNext) {
    OpenTutorial();
    auto& tutorial = Tutorial();
    engine::Camera& camera = *JigsawManager::JigsawCamera(World());
    JigsawClip& clip = Clip(43);
    const engine::Vec2 from = camera.WorldToScreenPoint(clip.GetNode().Position());
    const engine::Vec2 to = camera.WorldToScreenPoint(
        Manager().BoardController()->CompleteTrans->TransformPoint(clip.TargetPos()));
    host.Drag(from, to, 30);
    Settle();
    EXPECT_EQ(clip.Status(), ClipStatus::Complete);
    ASSERT_EQ(tutorial.TutorialStep(), 1);
    host.Advance(0.6f);
    ASSERT_TRUE(tutorial.HandShown());
    EXPECT_EQ(tutorial.HandStartPos(),
              tutorial.worldToLocalPosition(Clip(44).GetNode().Position()));
}

}  // namespace
