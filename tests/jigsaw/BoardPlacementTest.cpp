// Where a dropped clip or group comes to rest on the board, and the board's running sorting
// order, on the real scene with the square board of the worked examples (10.4 by 10.4).
#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "jigsaw/JigsawSceneFixture.h"
#include "jigsaw/content/JigsawDataController.h"
#include "jigsaw/play/JigsawBoardController.h"
#include "jigsaw/play/JigsawBoardDragAndPinch.h"
#include "jigsaw/play/JigsawClip.h"
#include "jigsaw/play/JigsawClipGroup.h"
#include "jigsaw/play/JigsawSettings.h"

namespace {

using engine::Vec2;
using ZEPT::ClipStatus;

// A clip of scale 3.2444 has the half extent 0.9505: the snap limit is 1.1881 and the bound of
// its centre 4.2495.
constexpr float kBound = 5.2f - 3.2444444f * 0.29296875f;

struct BoardPlacementTest : testing_support::JigsawSceneFixture {
    // Opens picture 1 with the given pieces loose on the board at (x, y) and turned `rotate`;
    // `group` joins them into one group.
    void OpenWithLoose(std::vector<std::tuple<int, Vec2, int>> loose, int group = 0) {
        ZEPT::JigsawSettings::Range().boardWorldRangeByWidth = {10.4f, 10.4f};
        ZEPT::JigsawProgressData record = Record(1);
        for (auto& [piece, at, rotate] : loose) {
            auto& entry = (*record.data)[piece];
            entry.Status = ClipStatus::Board;
            entry.BoradPosition = std::array<float, 3>{at.x, at.y, -1};
            entry.RotateIndex = rotate;
            entry.Group = group;
        }
        StoreRecords({record});
        Start();
        ASSERT_TRUE(Open(1));
        TakeEvents();
    }
    Vec2 At(int piece) {
        auto p = Clip(piece).LocalPosition();
        return {p.x, p.y};
    }
};

struct DropCase {
    const char* what;
    int piece;
    Vec2 drop;  // relative to the target, unless `absolute`
    bool absolute;
    int rotate;
    Vec2 rest;  // where it ends, same frame as `drop`
    ClipStatus status;
};

// One scene, one piece per case, far enough apart that none joins another.
TEST_F(BoardPlacementTest, SingleClipsSnapWithinTheLimitArePushedInsideAndNeverSnapTurned) {
    const DropCase cases[] = {
        {"outside the right edge: pushed back",
         13,
         {5, 0},
         true,
         -1,
         {kBound, 0},
         ClipStatus::Board},
        {"1.18 from the target: snaps", 14, {1.18f, 0}, false, -1, {0, 0}, ClipStatus::Complete},
        {"1.19 from the target: stays", 15, {1.19f, 0}, false, -1, {1.19f, 0}, ClipStatus::Board},
        {"outside, pushed near its target: snaps",
         12,
         {-0.67f, 0},
         false,
         -1,
         {0, 0},
         ClipStatus::Complete},
        {"turned, on its target: stays", 16, {0, 0}, false, 1, {0, 0}, ClipStatus::Board},
    };
    std::vector<std::tuple<int, Vec2, int>> loose;
    for (const auto& c : cases) loose.push_back({c.piece, {0, 0}, c.rotate});
    OpenWithLoose(loose);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Vec2 target = Clip(c.piece).TargetPos();
        const Vec2 origin = c.absolute ? Vec2{0, 0} : target;
        DropAt(c.piece, origin + c.drop);
        Settle();
        EXPECT_EQ(Clip(c.piece).Status(), c.status);
        EXPECT_NEAR(At(c.piece).x, (origin + c.rest).x, 1e-3f);
        EXPECT_NEAR(At(c.piece).y, (origin + c.rest).y, 1e-3f);
        const bool snapped = c.status == ClipStatus::Complete;
        EXPECT_EQ(TakeEvents(),
                  snapped ? std::vector<std::string>{"DropRight"} : std::vector<std::string>{});
        EXPECT_EQ(Manager().DataController()->ProgressData()->data->at(c.piece).Status, c.status)
            << "copied into the record";
    }
    EXPECT_EQ(Manager().RestClipNumber(), 46);
}

TEST_F(BoardPlacementTest, AGroupSnapsWholeWhenItsLeadingClipDoes) {
    const float cell = 10.4f / 6;
    // Pieces 14 and 15 joined, 1.1 to the right of their places.
    const Vec2 t14{2 * cell - 4.3333f, 2 * cell - 4.3333f};
    OpenWithLoose({{14, {t14.x + 1.1f, t14.y}, -1}, {15, {t14.x + cell + 1.1f, t14.y}, -1}}, 2014);
    Manager().DropClip(&Clip(15));
    Settle();
    for (int piece : {14, 15}) {
        EXPECT_EQ(Clip(piece).Status(), ClipStatus::Complete) << piece;
        EXPECT_NEAR(At(piece).x, Clip(piece).TargetPos().x, 1e-3f);
    }
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"DropRight"});
}

TEST_F(BoardPlacementTest, AGroupInARotationStepNeverSnaps) {
    const float cell = 10.4f / 6;
    const Vec2 t14{2 * cell - 4.3333f, 2 * cell - 4.3333f};
    OpenWithLoose({{14, t14, 1}, {15, {t14.x, t14.y - cell}, 1}}, 2014);
    Manager().DropClip(&Clip(14));
    Settle();
    EXPECT_EQ(Clip(14).Status(), ClipStatus::Board);
    EXPECT_EQ(Clip(15).Status(), ClipStatus::Board);
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(BoardPlacementTest, AGroupPartlyOutsideIsPushedByTheLargestCorrection) {
    const float cell = 10.4f / 6;
    OpenWithLoose({{2, {0, 0}, -1}, {3, {cell, 0}, -1}}, 2002);
    // Dragged by piece 2 until piece 3 lies well over the right edge.
    Clip(2).SetLocalPosition({4.5f, 0, -1});
    Clip(2).Group()->FollowMove(&Clip(2));
    ASSERT_NEAR(At(3).x, 4.5f + cell, 1e-3f);
    Manager().DropClip(&Clip(2));
    Settle();
    const float push = kBound - (4.5f + cell);  // the outer member's, larger than 2's
    EXPECT_NEAR(At(2).x, 4.5f + push, 1e-3f);
    EXPECT_NEAR(At(3).x, kBound, 1e-3f);
    EXPECT_EQ(Clip(2).Status(), ClipStatus::Board);
    EXPECT_EQ(Clip(3).Status(), ClipStatus::Board);
}

TEST_F(BoardPlacementTest, TheDropReceivingTheLastOrderRenumbersTheLooseClips) {
    OpenWithLoose({{14, {3, 3}, -1}, {27, {-3, 3}, -1}});
    const int first = ZEPT::JigsawSettings::Order().FirstOrder();
    EXPECT_EQ(Clip(27).SortingOrder(), first);
    for (int drop = 1; drop < 1999; ++drop) Manager().DropClip(&Clip(14));
    EXPECT_EQ(Clip(14).SortingOrder(), 1999);
    Manager().DropClip(&Clip(14));  // receives 2000, the tray's order: the board renumbers
    EXPECT_EQ(Clip(14).SortingOrder(), 199);
    EXPECT_EQ(Clip(27).SortingOrder(), 3) << "older orders all become FirstOrder + 1";
    EXPECT_EQ(Board().CurrentSort(), 200);
    Manager().DropClip(&Clip(14));
    EXPECT_EQ(Clip(14).SortingOrder(), 200);
}

// Two fingers apart then together over the board's centre, `from` and `to` pixels either side.
void Pinch(engine::HeadlessHost& host, engine::Vec2 c, float from, float to) {
    host.PointerDown({c.x - from, c.y}, 1);
    host.PointerDown({c.x + from, c.y}, 2);
    host.Frames(1);
    for (int i = 1; i <= 10; ++i) {
        const float d = from + (to - from) * static_cast<float>(i) / 10;
        host.PointerMove({c.x - d, c.y}, 1);
        host.PointerMove({c.x + d, c.y}, 2);
        host.Frames(1);
    }
    host.PointerUp({c.x - to, c.y}, 1);
    host.PointerUp({c.x + to, c.y}, 2);
    host.Frames(2);
}

TEST_F(BoardPlacementTest, APinchZoomsOnlyWithinTheScaleLimitsAndAShrunkBoardIsPinned) {
    OpenWithLoose({});
    World().Get<engine::Input>().multiTouchEnabled = true;  // the game itself keeps one finger
    engine::Node& board = Board().GetNode();
    const engine::Vec2 c =
        ZEPT::JigsawManager::JigsawCamera(World())->WorldToScreenPoint(board.Position());
    Pinch(host, c, 60, 200);
    EXPECT_FLOAT_EQ(board.LocalScale().x, 1) << "the controller's maxScale is 1";

    board.GetComponent<ZEPT::JigsawBoardDragAndPinch>()->minScale = 0.8f;
    Pinch(host, c, 200, 40);
    EXPECT_FLOAT_EQ(board.LocalScale().x, 0.8f);
    // The pan range is now negative (10.4 × 0.5 × -0.2): any drag pins the board to a limit.
    host.Drag(c, {c.x + 100, c.y}, 6);
    host.Frames(2);
    EXPECT_NEAR(board.LocalPosition().x, -1.04f, 1e-3f);
}

}  // namespace
