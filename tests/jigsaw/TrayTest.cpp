// The piece tray on the real scene: slots and scrolling, pulling out and taking back, and the
// edge-only mode with its switch.
#include <gtest/gtest.h>

#include <iterator>

#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "jigsaw/JigsawSceneFixture.h"
#include "jigsaw/play/JigsawCanvas.h"
#include "jigsaw/play/JigsawClip.h"
#include "jigsaw/play/JigsawScrollController.h"
#include "jigsaw/play/JigsawScrollView.h"

namespace {

using ZEPT::ClipStatus;

struct TrayTest : testing_support::JigsawSceneFixture {
    ZEPT::JigsawScrollView& Strip() { return *Tray().ClipScroll(); }
    // The piece numbers of the shown clips, in slot order: entry k belongs to slot k.
    std::vector<int> Shown() {
        std::vector<int> out;
        for (auto& e : Tray().ShowedClips()) out.push_back(e->Clip->ModelIndex());
        return out;
    }
    // The current list from position `from`, `n` entries.
    std::vector<int> ListAt(int from, int n) {
        // The start must lie within the list, since std::next does not stop at its end. The loop
        // does stop there, so the result can be shorter than `n`.
        auto it = std::next(Tray().CurrentList().begin(), from);
        std::vector<int> out;
        for (int i = 0; i < n && it != Tray().CurrentList().end(); ++i) out.push_back(*it++);
        return out;
    }
    // The centre of a slot. The item's own position is taken as its upper left corner, so with a
    // Size of 4 the result lies 2 to the right and 2 below it. The slot number is not checked
    // against the item list.
    engine::Vec3 SlotPosition(int slot) {
        const float size = Strip().ScrollStatus().Size;
        return (*Strip().ScrollStatus().ItemLst)[slot]->Position() +
               engine::Vec3{size / 2, -size / 2, 0};
    }
    // A sideways drag on the strip, held still before the release so it does not glide.
    void ScrollBy(float referencePixels) {
        auto* canvas = Strip().GetNode().GetComponentInParent<engine::Canvas>();
        engine::Vec3 corners[4];
        Strip().GetComponent<engine::RectTransform>()->WorldCorners(corners);
        // Corners 0 and 2 are opposite each other, so their mean is the middle of the strip.
        const engine::Vec2 from = canvas->WorldToScreen((corners[0] + corners[2]) * 0.5f);
        // A positive distance moves the finger left and so brings later pieces into view. The
        // canvas scale turns reference pixels into screen pixels: 100 at a scale of 2 becomes
        // -200.
        const float dx = -referencePixels * canvas->ScaleFactor();
        // The strip follows the finger from where the drag begins, past the threshold.
        const float start = dx < 0 ? -12.0f : 12.0f;
        host.PointerDown(from);
        host.Frames(1);
        // Eleven moves: the first already lies 12 pixels off the press point, the last lies the
        // full distance beyond that.
        for (int i = 0; i <= 10; ++i) {
            host.PointerMove({from.x + start + dx * i / 10, from.y});
            host.Frames(1);
        }
        host.Frames(40);
        host.PointerUp({from.x + start + dx, from.y});
        host.Advance(1);
    }
};

TEST_F(TrayTest, ShowsOneClipPerSlotAndRemapsAsTheStripScrolls) {
    Start();
    ASSERT_TRUE(Open(1));
    const int length = Strip().ScrollStatus().Length;
    // The loops below index the shown clips up to this length, so the test stops here if it
    // differs.
    ASSERT_EQ(length, 7);
    EXPECT_EQ(Shown(), ListAt(0, 7));
    int active = 0;
    for (auto* clip : Manager().AllClips()) active += clip->GetNode().ActiveInHierarchy();
    EXPECT_EQ(active, 7) << "only the shown clips exist on screen";
    for (int k = 0; k < length; ++k)
        EXPECT_NEAR(Tray().ShowedClips()[k]->Clip->GetNode().Position().x, SlotPosition(k).x,
                    1e-3f);

    ScrollBy(Strip().padding[0] + Strip().cellSize.x + 10);  // past the padding and one slot

    EXPECT_EQ(Strip().ScrollStatus().FirstIndex, 1);
    // Having scrolled past one slot, slot 0 now shows list entry 1 and slot 6 shows entry 7.
    EXPECT_EQ(Shown(), ListAt(1, 7));
    for (int k = 0; k < length; ++k)
        EXPECT_NEAR(Tray().ShowedClips()[k]->Clip->GetNode().Position().x, SlotPosition(k).x,
                    1e-3f);
}

TEST_F(TrayTest, PullingOutClosesTheGapAndTakingBackInsertsWhereTheClipIsLetGo) {
    Start();
    ASSERT_TRUE(Open(1));
    // Two entries more than are shown, so that seven are still left to compare after one is
    // removed.
    const std::vector<int> before = ListAt(0, 9);
    auto third = Tray().ShowedClips()[2];
    ZEPT::JigsawClip* pulled = third->Clip;
    third->OutScroll();
    EXPECT_EQ(Tray().CurrentList().size(), 47u);
    std::vector<int> expected = before;
    expected.erase(expected.begin() + 2);
    // With entries numbered 0 to 8, removing entry 2 and cutting to seven leaves 0, 1, 3, 4, 5, 6,
    // 7: entry 7 is the one that moves in.
    expected.resize(7);
    EXPECT_EQ(Shown(), expected) << "the clip after the last shown one comes in at the end";
    EXPECT_EQ(pulled->Status(), ClipStatus::Scroll) << "until it is dropped";
    // Slightly longer than the slide, so the clips have reached their slots when they are
    // measured.
    host.Advance(0.25f);
    for (int k = 0; k < 7; ++k)
        EXPECT_NEAR(Tray().ShowedClips()[k]->Clip->GetNode().Position().x, SlotPosition(k).x, 1e-3f)
            << "slid left over 0.2 s";

    // Let go over the tray between the clips of slots 1 and 2: it goes back between them.
    const float between = (SlotPosition(1).x + SlotPosition(2).x) / 2;
    pulled->GetNode().SetPosition({between, SlotPosition(1).y, 10});
    Manager().DropClip(pulled);
    Settle();
    // The clip lands at list position 2, where it was at the start, because the gap between slots
    // 1 and 2 was its old place.
    EXPECT_EQ(ListAt(0, 4),
              (std::vector<int>{expected[0], expected[1], pulled->ModelIndex(), expected[2]}));
    EXPECT_EQ(Shown()[2], pulled->ModelIndex());
    EXPECT_EQ(Tray().ShowedClips().size(), 7u) << "the last shown one gives up its slot";
    EXPECT_EQ(pulled->Status(), ClipStatus::Scroll);

    // Right of every shown clip: after the last shown one.
    auto entry = Tray().GetScrollClip(pulled);
    entry->OutScroll();
    pulled->GetNode().SetPosition({SlotPosition(6).x + 3, SlotPosition(1).y, 10});
    Manager().DropClip(pulled);
    Settle();
    // The shown clips take list positions 0 to 6, so the dropped clip is expected at position 7,
    // just outside the view.
    EXPECT_EQ(ListAt(6, 2)[1], pulled->ModelIndex());
    EXPECT_EQ(Tray().CurrentList().size(), 48u);
}

TEST_F(TrayTest, AFingerGoingUpPullsAClipOutUnlessItWentFarSidewaysFirst) {
    Start();
    ASSERT_TRUE(Open(1));
    auto* canvas = Strip().GetNode().GetComponentInParent<engine::Canvas>();
    // Sideways in steps of 20 pixels (so the first check fails), then 60 pixels up.
    auto pullsOut = [&](int sidewaysSteps) {
        // The clip is whichever one is in slot 2 at the time, so two calls need not act on the
        // same piece.
        ZEPT::JigsawClip* clip = Tray().ShowedClips()[2]->Clip;
        engine::Vec2 p = canvas->WorldToScreen(clip->GetNode().Position());
        // Cleared on each call, so a log check after a call speaks of that gesture alone.
        host.Logs().Clear();
        host.PointerDown(p);
        host.Frames(1);
        for (int i = 0; i < sidewaysSteps; ++i) {
            p.x += 20;
            host.PointerMove(p);
            host.Frames(1);
        }
        p.y += 60;
        host.PointerMove(p);
        host.Frames(1);
        // Read while the finger is still down, because letting go over the tray can put the clip
        // back.
        const bool out = !Tray().GetScrollClip(clip);
        host.PointerUp(p);
        host.Frames(1);
        Settle();
        return out;
    };
    // Two steps make 40 pixels sideways before the 60 upwards.
    EXPECT_TRUE(pullsOut(2));
    EXPECT_TRUE(host.Logs().Contains("Whole Move To Clip Drag"));
    EXPECT_FALSE(pullsOut(12)) << "240 pixels sideways: the drag only scrolls";
}

TEST_F(TrayTest, EdgeModeShowsTheEdgePiecesAndReturnsToTheFullTrayWhenTheyRunOut) {
    // Every edge piece but piece 0 already snapped; the inner ones wait in the tray.
    ZEPT::JigsawProgressData record = Record(1);
    for (auto& piece : *record.data) {
        // The picture has 6 columns and 8 rows, numbered row by row: piece 13 is in column 1 of
        // row 2 and so is an inner one.
        const int c = piece.Index % 6, r = piece.Index / 6;
        const bool edge = c == 0 || c == 5 || r == 0 || r == 7;
        if (edge && piece.Index != 0) piece.Status = ClipStatus::Complete;
    }
    // The records are stored before the scene starts, so that the opened picture finds them.
    StoreRecords({record});
    Start();
    ASSERT_TRUE(Open(1));
    int edges = 0;
    for (int p = 0; p < 48; ++p) edges += Tray().IsEdgePiece(p);
    // 6 × 8 pieces have 2·6 + 2·8 − 4 = 24 on the edge. Pieces already snapped count too, so this
    // is a property of the position and not of the tray.
    EXPECT_EQ(edges, 24);
    EXPECT_FALSE(Tray().IsEdgePiece(7));
    EXPECT_TRUE(Tray().CanRange());
    engine::Node& toggle = Strip().edgeOnlyToggle->GetNode();
    host.Frames(1);
    EXPECT_TRUE(toggle.ActiveInHierarchy()) << "the switch shows while there are edge pieces";

    ASSERT_TRUE(PressButton("JigsawManager/_jigsaw_canvas/Scroll/EdgeOnly"));
    EXPECT_TRUE(Tray().IsUseRange());
    EXPECT_EQ(Shown(), std::vector<int>{0});
    EXPECT_EQ(Tray().CurrentList().size(), 1u);

    // After this, the message checked below can only come from handling piece 0.
    host.Logs().Clear();
    Tray().ShowedClips()[0]->OutScroll();
    host.Frames(10);
    // Dropping the piece on its target snaps it, which uses up the last edge piece.
    DropAt(0, Clip(0).TargetPos());
    Settle();
    EXPECT_EQ(Clip(0).Status(), ClipStatus::Complete);
    EXPECT_TRUE(host.Logs().Contains("OnRangeEmptyAction Invoke"));
    EXPECT_FALSE(Tray().IsUseRange()) << "back to the whole tray";
    EXPECT_EQ(Tray().CurrentList().size(), 24u) << "the inner pieces";
    EXPECT_FALSE(Tray().CanRange());
    host.Frames(1);
    // The switch's own flag is checked, so a hidden parent could not make this pass.
    EXPECT_FALSE(toggle.ActiveSelf()) << "no edge piece left: the switch hides";
}

}  // namespace
