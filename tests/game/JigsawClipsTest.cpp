// Clips, groups, joining and the completion highlight on the real main scene: a picture is opened
// through the jigsaw controller with a saved record shaped for each case, then its clips are
// driven and watched. A whole finished picture is drawn at the 1080 x 1920 reference
// (screenshots/jigsaw-complete.png) and checked for seams against the picture itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/HeadlessHost.h"
#include "engine/app/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/QuadRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SoftwareOutput.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/FrameComposer.h"
#include "game/GameApp.h"
#include "game/ReferenceGame.h"
#include "jigsaw/JigsawManager.h"
#include "jigsaw/content/JigsawCompletePopup.h"
#include "jigsaw/content/JigsawDataController.h"
#include "jigsaw/play/JigsawBoardController.h"
#include "jigsaw/play/JigsawCameraAutoFix.h"
#include "jigsaw/play/JigsawCanvas.h"
#include "jigsaw/play/JigsawClip.h"
#include "jigsaw/play/JigsawClipGroup.h"
#include "jigsaw/play/JigsawClipMaskModel.h"
#include "jigsaw/play/JigsawGameChangeAnim.h"
#include "jigsaw/play/JigsawPools.h"
#include "support/TestPaths.h"

namespace {

using ZEPT::ClipStatus;
using ZEPT::JigsawClip;
using ZEPT::JigsawClipProgressData;
using ZEPT::JigsawManager;
using ZEPT::JigsawProgressData;

constexpr int kWidth = 1080, kHeight = 1920;
constexpr float kCell = 10.4f / 6;  // the cell size of a 6-column picture on the shipped board
constexpr int kGroupFirst = 2000;
// The picture every case opens: a built-in one past the first, whose first opening is the
// tutorial's.
constexpr int kPicture = 1;

struct JigsawClips : ::testing::Test {
    testing_support::TempDir data{"pipsaw-clips"};
    std::unique_ptr<engine::HeadlessHost> host;
    std::unique_ptr<game::GameApp> game;

    engine::World& World() { return host->GetWorld(); }
    JigsawManager& M() { return *JigsawManager::Instance(World()); }
    JigsawClip& Clip(int index) { return *M().AllClips().at(index); }
    JigsawProgressData& Record() { return *M().DataController()->ProgressData(); }
    bool StepUntil(const std::function<bool()>& done, float limit) {
        for (float t = 0; t < limit; t += engine::App::kFrameStep) {
            if (done()) return true;
            host->Frames(1);
        }
        return done();
    }

    void SetUp() override {
        testing_support::StartReferenceGame(host, game, data.Path(), (data / "store.db").string());
        ASSERT_TRUE(StepUntil([&] { return JigsawManager::Instance(World()) != nullptr; }, 3));
    }

    // Opens the picture after `edit` has shaped its record, and waits for the transition's end.
    void Open(const std::function<void(std::vector<JigsawClipProgressData>&)>& edit = {}) {
        std::shared_ptr<const ZEPT::JigsawViewData> view;
        JigsawManager::FetchViewData(World(), kPicture, [&](auto v) { view = std::move(v); });
        ASSERT_TRUE(StepUntil([&] { return view != nullptr; }, 5)) << "picture not loaded";
        JigsawManager::GameOpen(World(), kPicture, [&](const std::string&) {
            if (edit) edit(*Record().data);
        });
        ASSERT_TRUE(StepUntil(
            [&] { return !M().GameChangeAnim()->IsPlaying() && M().AllClips().size() == 48; }, 3));
    }

    // Entry `index` lying loose at (x, y) in rotation step `rotate`, in group `group` (0: none).
    static void Loose(std::vector<JigsawClipProgressData>& entries, int index, float x, float y,
                      int rotate = 0, int group = 0) {
        auto& e = entries[index];
        e.Status = ClipStatus::Board;
        e.BoradPosition = std::array<float, 3>{x, y, -1};
        e.RotateIndex = rotate;
        e.Group = group;
    }
    // Where entry `index` belongs on the board.
    static engine::Vec2 Home(int index) {
        return {(index % 6) * kCell + kCell / 2 - 5.2f,
                (index / 6) * kCell + kCell / 2 - 13.8667f / 2};
    }
    static void ExpectNear(engine::Vec2 a, engine::Vec2 b, const std::string& what) {
        EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
        EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
    }
};

TEST(JigsawClipMotion, MoveTimeRunsFromAboutFiftySixToOneHundredFortyMillisecondsThenCaps) {
    struct Case {
        float rate, seconds;
    };
    for (Case c : {Case{0, 0.0556f},
                   {0.5f, 0.10645f},
                   {1.36f, 0.1404f},
                   {1.37f, 0.15f},
                   {9, 0.15f},
                   {-1, 0.0556f}})
        EXPECT_NEAR(JigsawClip::getMoveTime(c.rate), c.seconds, 1e-4f) << "rate " << c.rate;
}

TEST(JigsawCameraFit, TheReferenceKeepsItsHeightANarrowerScreenWidensTheView) {
    EXPECT_FLOAT_EQ(ZEPT::JigsawCameraAutoFix::OrthographicSizeFor(1080.0f / 1920), 9.6f);
    EXPECT_FLOAT_EQ(ZEPT::JigsawCameraAutoFix::OrthographicSizeFor(1080.0f / 2400), 12.0f);
    EXPECT_FLOAT_EQ(ZEPT::JigsawCameraAutoFix::OrthographicSizeFor(1), 9.6f);
    EXPECT_FLOAT_EQ(ZEPT::JigsawCameraAutoFix::OrthographicSizeFor(0.9f), 9.6f);
    EXPECT_FLOAT_EQ(ZEPT::JigsawCameraAutoFix::OrthographicSizeFor(0.25f), 21.6f);
    EXPECT_FLOAT_EQ(ZEPT::JigsawCameraAutoFix::OrthographicSizeFor(0.7f), 9.6f);
}

// Piece 0 is the bottom-left cell with mask cell 48, piece 6 starts the second row with cell 0,
// piece 47 is the top-right one with cell 47; the picture rectangle reaches past the cell by the
// margin the tabs need.
TEST_F(JigsawClips, CuttingGivesEachPieceItsCellTargetSizeAndMaskCell) {
    Open();
    ASSERT_EQ(M().AllClips().size(), 48u);
    EXPECT_NEAR(M().ClipSize, kCell, 1e-5f);
    const float margin = (ZEPT::JigsawClipMaskModel::ClipScale - 1) / 2;
    struct Case {
        int piece, x, y, cell;
    };
    for (Case c :
         {Case{0, 0, 0, 48}, {5, 5, 0, 13}, {6, 0, 1, 0}, {20, 2, 3, 16}, {47, 5, 7, 47}}) {
        JigsawClip& clip = Clip(c.piece);
        std::string what = "piece " + std::to_string(c.piece);
        EXPECT_EQ(clip.X(), c.x) << what;
        EXPECT_EQ(clip.Y(), c.y) << what;
        ExpectNear(clip.TargetPos(), Home(c.piece), what);
        EXPECT_NEAR(clip.TargetScale().x, 3.2444f, 1e-3f) << what;
        const auto& mesh = clip.clipRenderer->mesh;
        // Vertex 0 is the bottom-left corner, vertex 1 the top-right one.
        const float col = static_cast<float>(c.cell % 7), row = static_cast<float>(c.cell / 7);
        EXPECT_EQ(mesh.uv[1][0], (engine::Vec2{col / 7, row / 7})) << what;
        EXPECT_EQ(mesh.uv[1][1], (engine::Vec2{(col + 1) / 7, (row + 1) / 7})) << what;
        EXPECT_NEAR(mesh.uv[0][0].x, (c.x - margin) / 6, 1e-5f) << what;
        EXPECT_NEAR(mesh.uv[0][1].y, (c.y + 1 + margin) / 8, 1e-5f) << what;
        EXPECT_EQ(mesh.uv[2][3], (engine::Vec2{1, 1})) << what;
        EXPECT_EQ(mesh.uv[3][2], (engine::Vec2{1, 1})) << what;
        EXPECT_EQ(clip.shadowRenderer->mesh.uv[1][1], mesh.uv[1][1]) << what;
        EXPECT_EQ(clip.clipRenderer->material->GetTexture("_MainTex"),
                  M().DataController()->ViewData()->sprite->texture)
            << what;
    }
    // Piece 0's mask cell is the atlas's top-right corner.
    EXPECT_EQ(ZEPT::JigsawClipMaskModel::GetMaskClipUv({6, 8}, 0),
              (ZEPT::UvRect{6.0f / 7, 6.0f / 7, 1, 1}));
    EXPECT_EQ(ZEPT::JigsawClipMaskModel::GetMaskCell({5, 5}, 52), 3) << "other grids: i mod 49";
}

// One write on any member re-sorts the whole group; shadows sit one below.
TEST_F(JigsawClips, AGroupSortsAsOneAndItsMembersKeepTheirGridSpacing) {
    Open([](auto& e) {
        Loose(e, 20, 0, 0, 0, kGroupFirst + 20);
        Loose(e, 21, kCell, 0, 0, kGroupFirst + 20);
        Loose(e, 27, kCell, kCell, 0, kGroupFirst + 20);
    });
    ASSERT_TRUE(Clip(20).IsGrouped());
    ZEPT::JigsawClipGroup* group = Clip(20).Group();
    EXPECT_EQ(group, Clip(27).Group());
    EXPECT_EQ(group->Index(), kGroupFirst + 20);
    ASSERT_EQ(group->ClipPosDic().size(), 3u);
    EXPECT_EQ(group->ClipPosDic()[1].second, (engine::Vec3{kCell, 0, 0}));
    EXPECT_EQ(group->ClipPosDic()[2].second, (engine::Vec3{kCell, kCell, 0}));

    Clip(21).SetSortingOrder(57);
    for (int i : {20, 21, 27}) {
        EXPECT_EQ(Clip(i).clipRenderer->sortingOrder, 57) << i;
        EXPECT_EQ(Clip(i).shadowRenderer->sortingOrder, 56) << i;
    }
    EXPECT_EQ(group->SortingOrder(), 57);

    // Moving one member carries the others at their exact offsets.
    Clip(27).SetLocalPosition({2, 3, -1});
    group->FollowMove(&Clip(27));
    ExpectNear(Clip(20).LocalPosition().xy(), {2 - kCell, 3 - kCell}, "anchor");
    ExpectNear(Clip(21).LocalPosition().xy(), {2, 3 - kCell}, "right of the anchor");
}

// A tap turns a loose clip a quarter clockwise in 0.1 s and drops it again; a clip that never
// turns ignores taps.
TEST_F(JigsawClips, TapsTurnALooseClipByQuartersAndNeverTurningClipsIgnoreThem) {
    Open([](auto& e) {
        Loose(e, 14, -2, 0, 0);
        Loose(e, 15, 2, 0, -1);
    });
    JigsawClip& clip = Clip(14);
    clip.OnTap(nullptr);
    EXPECT_EQ(clip.RotateIndex(), 1);
    EXPECT_NEAR(clip.RotateDuration(), 0.1f, 1e-6f);
    host->Advance(0.05f);
    const float midway = clip.GetNode().LocalRotation();
    EXPECT_TRUE(midway > 270 && midway < 355) << midway << ": on the short way from 0 to -90";
    ASSERT_TRUE(StepUntil([&] { return !clip.IsAnimating(); }, 1));
    EXPECT_NEAR(std::fmod(clip.GetNode().LocalRotation() + 360, 360), 270, 1e-3f);
    EXPECT_EQ(clip.Status(), ClipStatus::Board) << "dropped again, and turned it cannot snap";
    EXPECT_EQ(Record().data->at(14).RotateIndex, 1) << "the record learnt the turn";
    for (int i = 0; i < 3; ++i) {
        clip.OnTap(nullptr);
        ASSERT_TRUE(StepUntil([&] { return !clip.IsAnimating(); }, 1));
    }
    EXPECT_EQ(clip.RotateIndex(), 0);
    EXPECT_NEAR(std::fmod(clip.GetNode().LocalRotation() + 360, 360), 0, 1e-3f);

    Clip(15).OnTap(nullptr);
    EXPECT_EQ(Clip(15).RotateIndex(), -1);
    EXPECT_FALSE(Clip(15).IsAnimating());
}

// A move closes in on its aim and ends exactly there; a completion still pending when the next
// move starts runs at that moment, and a recycled clip drops its pending ones unrun.
TEST_F(JigsawClips, MovesEndOnTheirAimAndNoCompletionIsLostOrRunAfterARecycle) {
    Open([](auto& e) { Loose(e, 14, -2, 0); });
    JigsawClip& clip = Clip(14);
    std::vector<std::string> done;
    clip.Move({0, 0}, [&] { done.push_back("first"); });
    host->Frames(2);
    const float x = clip.LocalPosition().x;
    EXPECT_TRUE(x > -2 && x < 0) << x;
    clip.Move({1, 2}, [&] { done.push_back("second"); });
    EXPECT_EQ(done, std::vector<std::string>{"first"}) << "run when the next move starts";
    EXPECT_NEAR(clip.MoveDuration(),
                JigsawClip::getMoveTime((engine::Vec2{1, 2} - engine::Vec2{x, 0}).Length() /
                                        clip.GetNode().LocalScale().y),
                1e-4f);
    ASSERT_TRUE(StepUntil([&] { return !clip.IsAnimating(); }, 1));
    EXPECT_EQ(clip.LocalPosition(), (engine::Vec3{1, 2, -1})) << "on the aim, at the drop depth";
    EXPECT_EQ(done, (std::vector<std::string>{"first", "second"}));

    clip.Move({3, 3}, [&] { done.push_back("third"); });
    host->Frames(1);
    clip.Recycle();
    host->Advance(0.3f);
    EXPECT_EQ(done.size(), 2u) << "a recycled clip runs no pending completion";
    EXPECT_NE(clip.LocalPosition().x, 3) << "and stops where it was";
}

// Dropping (2, 3) next to (3, 3): a neighbour less than 0.2 cells from its place is pulled in
// and both form group 2000 + 20; just past 0.2 cells they stay apart. Turned clips join only in
// the same step, the neighbour's offset turning with them.
TEST_F(JigsawClips, JoiningPullsANeighbourWithinTheToleranceIntoPlace) {
    struct Case {
        float missX, missY;
        int rotate, neighbourRotate;
        bool joins;
    };
    const Case cases[] = {{0.15f, 0, 0, 0, true},   {0.199f, 0, 0, 0, true},
                          {0.201f, 0, 0, 0, false}, {0, 0.25f, 0, 0, false},
                          {0.1f, 0.1f, 0, 0, true}, {0.05f, 0, 0, 1, false},
                          {0.05f, 0, 1, 1, true},   {0, 0.05f, 2, 2, true}};
    for (const Case& c : cases) {
        std::string what = "miss (" + std::to_string(c.missX) + ", " + std::to_string(c.missY) +
                           ") steps " + std::to_string(c.rotate) + "/" +
                           std::to_string(c.neighbourRotate);
        // Where (3, 3) belongs next to (2, 3) at (1, 1) when both are turned by `rotate`.
        const engine::Vec2 offsets[4] = {{kCell, 0}, {0, -kCell}, {-kCell, 0}, {0, kCell}};
        const engine::Vec2 place = engine::Vec2{1, 1} + offsets[c.rotate];
        const engine::Vec2 at = place + engine::Vec2{c.missX, c.missY} * kCell;
        JigsawManager::GameClose(World(), "break_to_home");
        StepUntil([&] { return !M().GameChangeAnim()->IsPlaying(); }, 2);
        Open([&](auto& e) {
            Loose(e, 20, 1, 1, c.rotate);
            Loose(e, 21, at.x, at.y, c.neighbourRotate);
        });
        M().checkToGroup(&Clip(20));
        EXPECT_EQ(Clip(21).IsGrouped(), c.joins) << what;
        if (!c.joins) {
            ExpectNear(Clip(21).LocalPosition().xy(), at, what + ": left where it was");
            continue;
        }
        EXPECT_EQ(Clip(20).Group(), Clip(21).Group()) << what;
        EXPECT_EQ(Clip(20).Group()->Index(), kGroupFirst + 20) << what;
        ExpectNear(Clip(21).LocalPosition().xy(), place, what + ": pulled into place");
        ExpectNear(Clip(20).LocalPosition().xy(), {1, 1}, what + ": the dropped clip stays");
        EXPECT_EQ(Record().data->at(21).Group, kGroupFirst + 20) << what;
        EXPECT_EQ(Record().data->at(20).Group, kGroupFirst + 20) << what;
    }
}

// A clip dropped beside a member of a group pulls the whole group by the same correction and
// absorbs it: the old index leaves the map and the record.
TEST_F(JigsawClips, JoiningAGroupMovesItWholeAndMergesIt) {
    const engine::Vec2 miss{0.1f * kCell, -0.05f * kCell};
    Open([&](auto& e) {
        Loose(e, 20, 0, 0);
        Loose(e, 21, kCell + miss.x, miss.y, 0, kGroupFirst + 21);
        Loose(e, 22, 2 * kCell + miss.x, miss.y, 0, kGroupFirst + 21);
        Loose(e, 28, 2 * kCell + miss.x, kCell + miss.y, 0, kGroupFirst + 21);
    });
    ASSERT_TRUE(M().ClipGroups().contains(kGroupFirst + 21));
    int added = 0;
    JigsawManager::OnClipGroupAdd(World()).AddListener([&] { ++added; });
    M().checkToGroup(&Clip(20));
    EXPECT_FALSE(M().ClipGroups().contains(kGroupFirst + 21));
    ASSERT_TRUE(M().ClipGroups().contains(kGroupFirst + 20));
    EXPECT_EQ(M().ClipGroups().at(kGroupFirst + 20)->ClipPosDic().size(), 4u);
    EXPECT_EQ(added, 4) << "the dropped clip and the three it absorbed";
    ExpectNear(Clip(22).LocalPosition().xy(), {2 * kCell, 0}, "moved with its group");
    ExpectNear(Clip(28).LocalPosition().xy(), {2 * kCell, kCell}, "moved with its group");
    for (int i : {20, 21, 22, 28}) EXPECT_EQ(Record().data->at(i).Group, kGroupFirst + 20) << i;

    // Dropping the group again walks each member; nothing else lies near, nothing changes.
    M().checkToGroup(Clip(22).Group());
    EXPECT_EQ(M().ClipGroups().size(), 1u);
}

// A snap flashes the clip at 0.25, its completed neighbours at 0.125 after 0.05 s and theirs at
// 0.0625 after 0.1 s; the next ring is not reached.
TEST_F(JigsawClips, ASnapRipplesOverTheCompletedAreaInThreeRings) {
    Open([](auto& e) {
        for (int i : {8, 13, 14, 15, 20, 2, 12, 1}) e[i].Status = ClipStatus::Complete;
    });
    // 14 is (2, 2): ring 1 is 13, 15, 8, 20; ring 2 is 12, 2; 1 is three steps away.
    engine::Log::Capture log;
    M().completeHighLight(&Clip(14));
    EXPECT_TRUE(log.Contains("highlight count 7"));
    std::vector<float> peak(48, 0);
    for (float t = 0; t < 0.6f; t += engine::App::kFrameStep) {
        for (int i = 0; i < 48; ++i) peak[i] = std::max(peak[i], Clip(i).Highlight());
        host->Frames(1);
    }
    struct Case {
        int clip;
        float peak;
    };
    for (Case c : {Case{14, 0.25f},
                   {13, 0.125f},
                   {15, 0.125f},
                   {8, 0.125f},
                   {20, 0.125f},
                   {12, 0.0625f},
                   {2, 0.0625f},
                   {1, 0},
                   {9, 0}})
        EXPECT_NEAR(peak[c.clip], c.peak, 0.006f) << "clip " << c.clip;
    for (int i = 0; i < 48; ++i) EXPECT_EQ(Clip(i).Highlight(), 0) << "back to 0: " << i;
}

// While a completed clip is dragged across, every completed clip darkens to -0.15 within 0.1 s,
// and they come back within 0.1 s of the release.
TEST_F(JigsawClips, DraggingAcrossACompletedClipDimsEveryCompletedClip) {
    Open([](auto& e) {
        for (int i : {0, 1, 2, 40}) e[i].Status = ClipStatus::Complete;
    });
    engine::Camera& camera = *JigsawManager::JigsawCamera(World());
    auto board = [&](int i) {
        return M().BoardController()->GetNode().TransformPoint({Home(i).x, Home(i).y, 0});
    };
    engine::Vec2 from = camera.WorldToScreenPoint(board(1));
    host->PointerDown(from);
    host->Frames(1);
    for (int i = 1; i <= 6; ++i) {
        host->PointerMove(from + engine::Vec2{8.0f * i, 5.0f * i});
        host->Frames(1);
    }
    host->Advance(0.1f);
    for (int i : {0, 1, 2, 40}) EXPECT_NEAR(Clip(i).Highlight(), -0.15f, 1e-5f) << i;
    EXPECT_EQ(Clip(3).Highlight(), 0) << "a clip in the tray is not dimmed";
    host->PointerUp(from + engine::Vec2{48, 30});
    host->Advance(0.12f);
    for (int i : {0, 1, 2, 40}) EXPECT_EQ(Clip(i).Highlight(), 0) << i;
    EXPECT_EQ(M().BlackLightValue(), 0);
}

// The pool made one clip at its prewarm: 49 requests make 48 more, and once they are back 48
// requests make none. A second prewarm only warns.
TEST_F(JigsawClips, TheClipPoolGrowsOnlyWhenNothingIsIdle) {
    ZEPT::JigsawClipPool& pool = *M().ClipPool();
    ASSERT_EQ(pool.IdleCount(), 1);
    engine::Node& home = pool.GetNode();
    const int children = home.ChildCount();
    std::vector<JigsawClip*> clips = pool.Request(49);
    EXPECT_EQ(home.ChildCount(), children + 48);
    for (JigsawClip* c : clips) pool.Return(c);
    std::vector<JigsawClip*> again = pool.Request(48);
    EXPECT_EQ(home.ChildCount(), children + 48);
    for (JigsawClip* c : again) EXPECT_NE(std::find(clips.begin(), clips.end(), c), clips.end());
    for (JigsawClip* c : again) pool.Return(c);

    engine::Log::Capture log;
    pool.Prewarm(5);
    EXPECT_EQ(log.Count("Pool _Jigswa_clip_pool has already been prewarmed."), 1);
    EXPECT_EQ(pool.IdleCount(), 49);

    // Pictures opened one after another take their clips back from the pool.
    Open();
    JigsawManager::GameClose(World(), "break_to_home");
    ASSERT_TRUE(StepUntil([&] { return !M().GameChangeAnim()->IsPlaying(); }, 2));
    EXPECT_EQ(pool.IdleCount(), 49);
    Open();
    for (JigsawClip* c : M().AllClips())
        EXPECT_NE(std::find(clips.begin(), clips.end(), c), clips.end()) << "a new clip";
}

// The jigsaw camera refits itself as the window settles: a taller screen widens its view.
TEST_F(JigsawClips, TheCameraRefitsToATallerScreen) {
    Open();
    engine::Camera& camera = *JigsawManager::JigsawCamera(World());
    EXPECT_FLOAT_EQ(camera.orthographicSize, 9.6f);
    World().Get<engine::Screen>().Resize(1080, 2400);
    host->Frames(31);
    EXPECT_FLOAT_EQ(camera.orthographicSize, 12.0f);
}

// Every piece snapped: the board shows the picture itself, pixel for pixel, with no background
// or shadow showing along any edge between two pieces.
TEST_F(JigsawClips, AFinishedPictureShowsNoSeam) {
    Open([](auto& e) {
        for (auto& entry : e) entry.Status = ClipStatus::Complete;
    });
    // The completion popup and the effect would cover the picture.
    M().Canvas()->jigsawCompletePopup->Hide(false);
    M().BoardController()->CompleteEffGo->SetActive(false);
    host->Advance(0.5f);
    engine::SoftwareOutput out{kWidth, kHeight};
    engine::FrameComposer composer;
    composer.Render(World(), out);
    auto dir = testing_support::BuildDir() / "screenshots";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(out.SavePng((dir / "jigsaw-complete.png").string()));
    // The board alone for the comparison: the top bar and the tray lie over its edges.
    M().Canvas()->GetNode().SetActive(false);
    composer.Render(World(), out);

    const engine::Bitmap& picture = M().DataController()->ViewData()->sprite->texture->Pixels();
    const engine::Bitmap& frame = out.Frame();
    engine::Camera& camera = *JigsawManager::JigsawCamera(World());
    // The board's bottom-left corner on the screen (rows counted from the top).
    engine::Vec2 corner = camera.WorldToScreenPoint(
        M().BoardController()->GetNode().TransformPoint({-5.2f, -13.8667f / 2, 0}));
    const int left = static_cast<int>(std::lround(corner.x));
    const int top = kHeight - static_cast<int>(std::lround(corner.y)) - picture.height;
    auto px = [](const engine::Bitmap& b, int x, int y) {
        return &b.rgba[(static_cast<size_t>(y) * b.width + x) * 4];
    };
    // A drawn pixel matches when each channel lies within what the picture holds around that
    // point: the pieces are resampled, but nothing from behind them may show.
    int seams = 0;
    for (int y = 2; y < picture.height - 2; ++y)
        for (int x = 2; x < picture.width - 2; ++x) {
            const uint8_t* d = px(frame, left + x, top + y);
            bool match = true;
            for (int c = 0; c < 3; ++c) {
                int lo = 255, hi = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int v = px(picture, x + dx, y + dy)[c];
                        lo = std::min(lo, v);
                        hi = std::max(hi, v);
                    }
                match = match && d[c] >= lo - 6 && d[c] <= hi + 6;
            }
            if (!match && ++seams <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") of the picture differs";
        }
    EXPECT_EQ(seams, 0);
}

}  // namespace
