/*
 * Checks the store that keeps picture progress, the completion list, the finish count and the
 * picture catalogue as values in a key-value store. Start binds that store and builds a world
 * whose controller loads the keys, so a test must set stored values before calling it. A play runs
 * from InitData through ChangeClipStatus to CloseSave, and piece changes reach the stored text
 * only with a save. Starting again over the same key-value store shows what survives a restart.
 * Time comes from a settable clock, so play durations are exact.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AppEvents.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Json.h"
#include "engine/store/KeyValueStore.h"
#include "jigsaw/JigsawManager.h"
#include "jigsaw/content/JigsawDataController.h"
#include "jigsaw/content/JigsawDataCreator.h"

namespace {

using namespace ZEPT;

// A piece snapped into its place, in no group.
JigsawClipState Snapped() {
    JigsawClipState clip;
    clip.status = ClipStatus::Complete;
    return clip;
}

// One app run per Start(): a new world with its jigsaw controller over the same key-value store,
// so a second Start() is a restart of the app.
class Store : public ::testing::Test {
  protected:
    // The binding is static while kv belongs to the fixture, so it has to be dropped before the
    // fixture is destroyed.
    void TearDown() override { JigsawDataController::Unbind(); }

    JigsawDataController& Start() {
        // The earlier run ends before the next one binds. References obtained from an earlier
        // Start or InitData are invalid from here on.
        world.reset();
        JigsawDataController::Bind(kv);
        world = std::make_unique<engine::World>();
        // Set before the controller exists, so its stopwatch runs on the fixture's clock from the
        // beginning.
        world->GetTime().realtimeSource = [this] { return now; };
        // Adding the component also creates and initialises the data controller, so the stored
        // keys have been read when Start returns.
        auto& manager = world->CreateNode("JigsawManager").AddComponent<JigsawManager>();
        return *manager.DataController();
    }

    // Opens the picture, snaps its first `complete` pieces and closes it to home.
    void Play(JigsawDataController& data, int index, int complete) {
        // InitData keeps a stored list of the right length, so pieces snapped in an earlier play
        // stay snapped. To get exactly `complete` snapped pieces, the picture must be new or
        // cleared.
        data.InitData(index);
        for (int i = 0; i < complete; ++i) data.ChangeClipStatus(i, Snapped());
        data.CloseSave();
    }

    // Parses the stored text rather than asking the controller, so it shows what was really
    // written and not what is held in memory. Text that does not parse fails the test and gives an
    // empty list.
    std::vector<JigsawProgressData> StoredRecords() {
        auto read = engine::json::Read<std::vector<JigsawProgressData>>(
            kv.GetString("jigsawProgressDataLstV2"));
        EXPECT_TRUE(read.Ok()) << read.Error();
        return read.ValueOr({});
    }

    // Chapter numbers count from 1 and picture indexes from 0, hence n - 1: chapter 2 gets an
    // asset ending in jigsaw_002. The id comes from the position in the argument, so {2, 1, 2}
    // gives entry0, entry1 and entry2 and the two entries for chapter 2 can be told apart.
    static std::vector<JigsawChapterData> Catalogue(std::vector<int> chapters) {
        std::vector<JigsawChapterData> out;
        for (int n : chapters) {
            JigsawChapterData entry;
            entry.chapterIdInt = n;
            entry.id = "entry" + std::to_string(out.size());
            entry.androidAsset = "https://content.test/" + JigsawDataCreator::IndexToId(n - 1);
            out.push_back(entry);
        }
        return out;
    }

    // Declared before world and therefore destroyed after it, so the controller never outlives its
    // storage.
    engine::KeyValueStore kv;
    std::unique_ptr<engine::World> world;
    double now = 0;
};

TEST(JigsawDataCreator, IdsHaveAtLeastThreeDigitsAndReadBack) {
    struct Case {
        int index;
        const char* id;
    };
    // The number in the id is the index plus one, padded to three digits but not cut to them: 9
    // gives 010 and 999 gives 1000.
    for (Case c : {Case{0, "jigsaw_001"}, Case{9, "jigsaw_010"}, Case{98, "jigsaw_099"},
                   Case{999, "jigsaw_1000"}}) {
        EXPECT_EQ(JigsawDataCreator::IndexToId(c.index), c.id);
        EXPECT_EQ(JigsawDataCreator::IdToIndex(c.id), c.index);
    }
    // The whole id must match: no digits, a letter, a trailing space, another prefix, a minus sign
    // and a number too large for an int each give no index.
    for (const char* bad : {"jigsaw_", "jigsaw_x1", "jigsaw_1 ", "picture_001", "", "jigsaw_-3",
                            "jigsaw_99999999999"})
        EXPECT_EQ(JigsawDataCreator::IdToIndex(bad), std::nullopt) << bad;
    // jigsaw_010 and jigsaw_011 lie on either side of the bound, which agrees with the ten
    // pictures of a fresh store.
    EXPECT_TRUE(JigsawDataCreator::IsAssetsInStreamingAssetsPath("spine_common"));
    EXPECT_TRUE(JigsawDataCreator::IsAssetsInStreamingAssetsPath("jigsaw_010"));
    EXPECT_FALSE(JigsawDataCreator::IsAssetsInStreamingAssetsPath("jigsaw_011"));
}

TEST(JigsawProgressRecord, WritesAndReadsTheStoredFormByteForByte) {
    const std::string text =
        R"({"index":0,"id":"jigsaw_001","side":{"X":6,"Y":8},"isRotate":false,"progress":35,)"
        R"("totalSpend":412.5,"data":[{"Index":0,"Status":2,"BoradPosition":null,)"
        R"("RotateIndex":-1,"Group":3},{"Index":1,"Status":1,"BoradPosition":[1.5,-2.25,-1.0],)"
        R"("RotateIndex":2,"Group":0}]})";
    // One piece has a null position and the other a real one, so both stored forms make the round
    // trip. Key names, their order and the number format all belong to the stored form; changing
    // one of them, even the spelling of BoradPosition, breaks the comparison below.
    auto record = engine::json::Read<JigsawProgressData>(text);
    ASSERT_TRUE(record.Ok()) << record.Error();
    EXPECT_EQ(record->side, (IntRange{6, 8}));
    ASSERT_EQ(record->data->size(), 2u);
    EXPECT_EQ((*record->data)[0].Status, ClipStatus::Complete);
    EXPECT_EQ(engine::json::Write(*record), text);
    // Readers take any number form.
    auto loose = engine::json::Read<JigsawProgressData>(
        R"({"index":1.0,"progress":3.5e1,"side":{"X":6e0,"Y":8},"totalSpend":4})");
    ASSERT_TRUE(loose.Ok()) << loose.Error();
    EXPECT_EQ(loose->index, 1);
    EXPECT_EQ(loose->progress, 35);
    // A missing piece list is read as no list, which differs from an empty one.
    EXPECT_EQ(loose->data, std::nullopt);
}

TEST(JigsawProgressRecord, OpenStatusFollowsProgress) {
    struct Case {
        int progress;
        const char* status;
    };
    // The cases sit on both sides of each threshold, 0 to 1 and 99 to 100, and one step outside
    // the normal range.
    for (Case c : {Case{-1, "init"}, Case{0, "init"}, Case{1, "continue"}, Case{99, "continue"},
                   Case{100, "complete"}, Case{101, "complete"}}) {
        JigsawProgressData record;
        record.progress = c.progress;
        EXPECT_EQ(record.GetOpenStatus(), c.status) << c.progress;
    }
}

TEST_F(Store, FreshStorageHasTenPicturesAndNoRecords) {
    JigsawDataController& data = Start();
    EXPECT_TRUE(data.IsInit());
    EXPECT_EQ(data.GetDataCount(), 10);
    EXPECT_TRUE(data.ProgressList().empty());
    EXPECT_TRUE(data.CompleteList().empty());
    EXPECT_EQ(data.ProgressData(), nullptr);

    // The record is a copy built from defaults for a picture that has none, so asking about a
    // picture does not create an entry.
    JigsawProgressData record = data.GetJigsawProgressData(3);
    EXPECT_EQ(record.index, 3);
    EXPECT_EQ(record.id, "jigsaw_004");
    EXPECT_EQ(record.side, (IntRange{6, 8}));
    EXPECT_FALSE(record.isRotate);
    EXPECT_EQ(record.progress, 0);
    EXPECT_EQ(record.GetOpenStatus(), "init");
    EXPECT_EQ(record.data, std::nullopt);
    EXPECT_TRUE(data.ProgressList().empty());  // handed out, not stored

    EXPECT_EQ(JigsawManager::GetJigsawCount(*world), 10);
    EXPECT_FALSE(JigsawManager::IsJigsawComplete(*world, 3));
    EXPECT_FALSE(JigsawManager::IsJigsawAllComplete(*world));
    EXPECT_EQ(JigsawManager::GetJigsawFinishCount(*world), 0);
    // Neither loading nor the queries above may write, so a fresh store still has none of its
    // keys.
    for (const char* key : {"jigsawProgressDataLstV2", "jigsawCompleteLstV2", "dataCount",
                            "finish_count", "jigsawChapterLst"})
        EXPECT_FALSE(kv.HasKey(key)) << key;

    engine::Log::Capture log;
    data.Init();  // once only
    EXPECT_TRUE(log.Contains("Init runs once"));
}

TEST_F(Store, OpeningAPictureLaysEveryPieceInTheTrayAndTimesThePlay) {
    JigsawDataController& data = Start();
    // The stopwatch starts at InitData with the clock at 10, so closing at 422.5 stores 412.5
    // seconds.
    now = 10;
    JigsawProgressData& record = data.InitData(0);
    EXPECT_EQ(data.ProgressData(), &record);
    ASSERT_TRUE(record.data.has_value());
    ASSERT_EQ(record.data->size(), 48u);
    for (int i = 0; i < 48; ++i) {
        const auto& piece = (*record.data)[i];
        EXPECT_EQ(piece.Index, i);
        EXPECT_EQ(piece.Status, ClipStatus::Scroll);
        EXPECT_EQ(piece.BoradPosition, std::nullopt);
        EXPECT_EQ(piece.RotateIndex, -1);
        EXPECT_EQ(piece.Group, 0);
    }
    // The values are status, rotate index, group and position. Only a piece on the board keeps its
    // position, so the 9, 9, 9 of this completed piece is stored as null.
    data.ChangeClipStatus(0, {ClipStatus::Complete, -1, 3, {9, 9, 9}});
    // No group given ends up as group 0 in the stored text. A board piece does not count towards
    // progress, so with one piece snapped the record below has 1 * 100 / 48, cut to 2.
    data.ChangeClipStatus(1, {ClipStatus::Board, 2, std::nullopt, {1.5f, -2.25f, -1}});
    data.ChangeClipStatus(48, Snapped());  // past the list: ignored
    data.ChangeClipStatus(-1, Snapped());
    EXPECT_EQ(data.GetJigsawProgressData(0).progress, 0);  // a fresh record is not stored yet
    EXPECT_FALSE(kv.HasKey("jigsawProgressDataLstV2"));    // piece changes stay in memory

    now = 422.5;
    data.CloseSave();
    const std::string stored = kv.GetString("jigsawProgressDataLstV2");
    const std::string head =
        R"([{"index":0,"id":"jigsaw_001","side":{"X":6,"Y":8},"isRotate":false,"progress":2,)"
        R"("totalSpend":412.5,"data":[{"Index":0,"Status":2,"BoradPosition":null,)"
        R"("RotateIndex":-1,"Group":3},{"Index":1,"Status":1,"BoradPosition":[1.5,-2.25,-1.0],)"
        R"("RotateIndex":2,"Group":0},{"Index":2,"Status":0,"BoradPosition":null,)"
        R"("RotateIndex":-1,"Group":0},)";
    // Only the beginning is compared: the record's own fields, the two changed pieces and the
    // first untouched one.
    EXPECT_EQ(stored.substr(0, head.size()), head);

    // A board piece that leaves the board loses its position.
    data.ChangeClipStatus(1, {ClipStatus::Scroll, -1, std::nullopt, {1, 1, 1}});
    // The record stays open after CloseSave, so the reference taken from InitData still shows
    // later piece changes.
    EXPECT_EQ((*record.data)[1].BoradPosition, std::nullopt);
}

TEST_F(Store, ChangesWithoutAnOpenPictureDoNothing) {
    JigsawDataController& data = Start();
    data.ChangeClipStatus(0, Snapped());
    data.CloseSave();
    data.ClearProgress(5);  // nothing stored for 5
    // Focus loss and quit both trigger a save, so their handlers must also cope with there being
    // no open picture.
    world->Get<engine::AppEvents>().RaisePause(true);
    world->Get<engine::AppEvents>().RaiseQuit();
    EXPECT_FALSE(kv.HasKey("jigsawProgressDataLstV2"));
    EXPECT_EQ(data.ProgressData(), nullptr);
}

TEST_F(Store, SavedProgressIsTheShareOfSnappedPiecesAtLeastOne) {
    struct Case {
        int complete;
        int progress;
        const char* status;
    };
    // The share is cut, not rounded: 47 * 100 / 48 is 97.9 and gives 97, so 100 is reached only
    // with all 48 pieces. No snapped piece would give 0, which reads as "init"; the minimum of 1
    // makes an opened picture read as "continue".
    for (Case c : {Case{0, 1, "continue"}, Case{1, 2, "continue"}, Case{24, 50, "continue"},
                   Case{47, 97, "continue"}, Case{48, 100, "complete"}}) {
        SCOPED_TRACE(c.complete);
        // Without this the next case would find the pieces snapped by the one before, since a full
        // piece list is kept on opening.
        kv.DeleteKey("jigsawProgressDataLstV2");
        kv.DeleteKey("jigsawCompleteLstV2");
        JigsawDataController& data = Start();
        Play(data, 4, c.complete);
        EXPECT_EQ(data.GetJigsawProgressData(4).progress, c.progress);
        EXPECT_EQ(data.GetJigsawProgressData(4).GetOpenStatus(), c.status);
        EXPECT_EQ(data.IsPicAlreadyComplete(4), c.progress == 100);
        EXPECT_EQ(kv.HasKey("jigsawCompleteLstV2"), c.progress == 100);

        // Kept across a restart.
        JigsawDataController& again = Start();
        EXPECT_EQ(again.GetJigsawProgressData(4).progress, c.progress);
        EXPECT_EQ(again.IsPicAlreadyComplete(4), c.progress == 100);
    }
}

TEST_F(Store, ThePictureEntersTheCompleteListOnceInOrderOfFirstCompletion) {
    JigsawDataController& data = Start();
    Play(data, 6, 48);
    Play(data, 2, 48);
    Play(data, 6, 48);  // saved complete again
    // Clearing removes the picture's progress but not its place in the complete list, so 6 remains
    // first and is not added again at its second completion.
    data.ClearProgress(6);
    Play(data, 6, 10);
    Play(data, 6, 48);  // restarted and completed again
    EXPECT_EQ(data.CompleteList(), (std::vector<int>{6, 2}));
    EXPECT_EQ(kv.GetString("jigsawCompleteLstV2"), "[6,2]");
    EXPECT_TRUE(JigsawManager::IsJigsawComplete(*world, 2));

    // The count is written at once, without a save, and it counts finishes rather than pictures.
    data.AddFinishCount();
    data.AddFinishCount();
    EXPECT_EQ(kv.GetInt("finish_count"), 2);
    EXPECT_EQ(JigsawManager::GetJigsawFinishCount(*world), 2);
    EXPECT_EQ(Start().GetPicFinishCount(), 2);
}

TEST_F(Store, AllCompleteWhenTheCompleteListReachesTheCatalogueSize) {
    // A catalogue of two with one picture already completed: completing picture 1 brings the list
    // to size 2, which equals the count.
    kv.SetInt("dataCount", 2);
    kv.SetString("jigsawCompleteLstV2", "[0]");
    JigsawDataController& data = Start();
    EXPECT_FALSE(JigsawManager::IsJigsawAllComplete(*world));
    Play(data, 1, 48);
    EXPECT_TRUE(JigsawManager::IsJigsawAllComplete(*world));
}

TEST_F(Store, EarlierKeysAreMigratedAndReachTheNewKeysAtTheNextSave) {
    // Earlier records carry no trusted index; the id tells the picture.
    kv.SetString("jigsawProgressDataLst",
                 R"([{"index":0,"id":"jigsaw_012","side":{"X":6,"Y":8},"isRotate":false,)"
                 R"("progress":40,"totalSpend":12.0,"data":null},)"
                 R"({"index":0,"id":"mystery","progress":9}])");
    kv.SetString("jigsawCompleteLst", R"(["jigsaw_003","jigsaw_012","jigsaw_x"])");
    engine::Log::Capture log;
    JigsawDataController& data = Start();
    // One message is for the record with the id mystery, the other for jigsaw_x in the complete
    // list. Both are left out and the remaining entries are kept.
    EXPECT_EQ(log.Count("has no picture number, dropped"), 2);

    ASSERT_EQ(data.ProgressList().size(), 1u);
    // jigsaw_012 gives index 11 although the record says 0. Picture 0 therefore has no progress in
    // the next check.
    EXPECT_EQ(data.GetJigsawProgressData(11).progress, 40);
    EXPECT_EQ(data.GetJigsawProgressData(0).progress, 0);
    EXPECT_EQ(data.CompleteList(), (std::vector<int>{2, 11}));
    EXPECT_FALSE(kv.HasKey("jigsawProgressDataLstV2"));  // nothing written at load
    EXPECT_FALSE(kv.HasKey("jigsawCompleteLstV2"));

    // A save writes the whole list and not just the open picture, which is how the migrated record
    // reaches the new key, ahead of picture 4.
    Play(data, 4, 5);
    std::vector<JigsawProgressData> stored = StoredRecords();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].index, 11);
    EXPECT_EQ(stored[0].id, "jigsaw_012");
    EXPECT_EQ(stored[1].index, 4);
    EXPECT_FALSE(kv.HasKey("jigsawCompleteLstV2"));  // only a completion writes it

    Play(data, 4, 48);
    EXPECT_EQ(kv.GetString("jigsawCompleteLstV2"), "[2,11,4]");
    // The earlier keys are never deleted, and no longer read once the new ones exist.
    EXPECT_TRUE(kv.HasKey("jigsawProgressDataLst"));
    EXPECT_TRUE(kv.HasKey("jigsawCompleteLst"));
    // Both generations of keys now exist. Picture 4 appears only under the new ones, so finding it
    // shows which were read.
    JigsawDataController& again = Start();
    EXPECT_EQ(again.ProgressList().size(), 2u);
    EXPECT_EQ(again.CompleteList(), (std::vector<int>{2, 11, 4}));
}

TEST_F(Store, APieceListOfAnotherLengthIsLaidOutAfreshWhenOpened) {
    // Each stored piece has Index 0, even the last, whereas a fresh layout numbers the last one
    // 47. The last piece alone thus tells a kept list from a new one.
    const std::string board =
        R"({"Index":0,"Status":1,"BoradPosition":[1,2,-1],"RotateIndex":-1,"Group":0})";
    auto pieces = [&](int n) {
        std::string out = "[";
        for (int i = 0; i < n; ++i) out += (i ? "," : "") + board;
        return out + "]";
    };
    struct Case {
        const char* name;
        std::string data;
        bool kept;
    };
    // A list is kept only when its length equals the grid's 6 * 8 = 48 pieces, so one piece too
    // many is replaced just like a missing or empty list.
    for (const Case& c : {Case{"null", "null", false}, Case{"3 pieces", pieces(3), false},
                          Case{"49 pieces", pieces(49), false}, Case{"48 pieces", pieces(48), true},
                          Case{"empty", "[]", false}}) {
        SCOPED_TRACE(c.name);
        kv.SetString("jigsawProgressDataLstV2",
                     R"([{"index":7,"id":"jigsaw_008","side":{"X":6,"Y":8},"isRotate":false,)"
                     R"("progress":30,"totalSpend":5,"data":)" +
                         c.data + "}]");
        JigsawDataController& data = Start();
        JigsawProgressData& record = data.InitData(7);
        ASSERT_EQ(record.data->size(), 48u);
        const auto& last = record.data->back();
        EXPECT_EQ(last.Status, c.kept ? ClipStatus::Board : ClipStatus::Scroll);
        EXPECT_EQ(last.Index, c.kept ? 0 : 47);
        EXPECT_EQ(last.BoradPosition.has_value(), c.kept);
        EXPECT_EQ(record.progress, 30);  // the rest of the record stays
    }
}

TEST_F(Store, AStoredGridWithoutPiecesOrWithMillionsIsReadAsSixByEight) {
    // The grids have a zero side, a negative side, and two products beyond a 32-bit int: 100000 *
    // 100000 and 2147483647 * 2. A size check that multiplied in int would overflow on the last
    // two.
    for (const char* side : {R"({"X":0,"Y":8})", R"({"X":6,"Y":-8})", R"({"X":100000,"Y":100000})",
                             R"({"X":2147483647,"Y":2})"}) {
        SCOPED_TRACE(side);
        kv.SetString(
            "jigsawProgressDataLstV2",
            std::string(R"([{"index":1,"id":"jigsaw_002","progress":20,"side":)") + side + "}]");
        engine::Log::Capture log;
        JigsawDataController& data = Start();
        EXPECT_TRUE(log.Contains("read as 6 by 8"));
        JigsawProgressData& record = data.InitData(1);
        EXPECT_EQ(record.side, (IntRange{6, 8}));
        // The piece list is laid out for the replaced grid, while the stored progress of 20 is
        // left as it was.
        EXPECT_EQ(record.data->size(), 48u);
        EXPECT_EQ(record.progress, 20);
    }
}

TEST_F(Store, ARotatingRecordDealsEachNewPieceARandomTurn) {
    kv.SetString("jigsawProgressDataLstV2",
                 R"([{"index":2,"id":"jigsaw_003","side":{"X":6,"Y":8},"isRotate":true}])");
    std::vector<int> turns[2];
    for (auto& run : turns) {
        JigsawDataController& data = Start();
        // The seed has to be set between Start, which makes the world, and InitData, which deals
        // the turns. A different order would make the two runs differ.
        world->GetRandom().Seed(11);
        for (const auto& piece : *data.InitData(2).data) run.push_back(piece.RotateIndex);
    }
    EXPECT_EQ(turns[0], turns[1]);  // from the world's random source only
    std::vector<int> seen(4, 0);
    for (int turn : turns[0]) {
        ASSERT_GE(turn, 0);
        ASSERT_LE(turn, 3);
        ++seen[turn];
    }
    // seen holds how often each turn from 0 to 3 came up; this counts the turns that never did.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 0), 0);  // every turn occurs among 48
}

TEST_F(Store, RestartingTwiceAndSavingLeavesOneRecord) {
    JigsawDataController& data = Start();
    Play(data, 2, 20);
    Play(data, 3, 1);
    // Clearing works on the list in memory. The stored text still holds the old record with 20 *
    // 100 / 48, cut to 41, until the next save.
    data.ClearProgress(2);
    EXPECT_EQ(data.GetJigsawProgressData(2).progress, 0);  // a fresh record, not yet written
    EXPECT_EQ(StoredRecords()[0].progress, 41);
    // Opening, clearing and opening again must not leave an additional record behind, since the
    // save writes the whole list.
    data.InitData(2);
    data.ClearProgress(2);
    data.InitData(2);
    data.CloseSave();

    std::vector<JigsawProgressData> stored = StoredRecords();
    ASSERT_EQ(stored.size(), 2u);
    // The cleared picture comes back as a new record at the end of the list, so picture 3 moves to
    // the front.
    EXPECT_EQ(stored[0].index, 3);
    EXPECT_EQ(stored[1].index, 2);
    EXPECT_EQ(stored[1].progress, 1);
}

TEST_F(Store, AStoredListWithTwoRecordsOfOnePictureLoadsTheLaterAndSavesOne) {
    kv.SetString("jigsawProgressDataLstV2",
                 R"([{"index":5,"id":"jigsaw_006","progress":10,"side":{"X":6,"Y":8}},)"
                 R"({"index":1,"id":"jigsaw_002","progress":50,"side":{"X":6,"Y":8}},)"
                 R"({"index":5,"id":"jigsaw_006","progress":70,"side":{"X":6,"Y":8}}])");
    JigsawDataController& data = Start();
    EXPECT_EQ(data.GetJigsawProgressData(5).progress, 70);
    // Opening and closing without snapping a piece is enough to write the list, which now has one
    // record for picture 5, after picture 1.
    Play(data, 5, 0);
    std::vector<JigsawProgressData> stored = StoredRecords();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].index, 1);
    EXPECT_EQ(stored[1].index, 5);
}

TEST_F(Store, CatalogueRefreshOnlyGrowsThePictureCount) {
    struct Case {
        std::vector<int> chapters;
        int dataCount;
    };
    std::vector<int> fourteen;
    for (int n = 1; n <= 14; ++n) fourteen.push_back(n);
    for (const Case& c : {Case{{1, 2, 3, 4, 5, 6, 7}, 10}, Case{fourteen, 14}}) {
        SCOPED_TRACE(c.chapters.size());
        // Brings the count back to ten for each case. A count kept from an earlier case could hide
        // a refresh that failed to raise it.
        kv.DeleteKey("dataCount");
        JigsawDataController& data = Start();
        int raised = 0;
        // The listener refers to a local of this iteration. The Start at the end of the loop body
        // destroys this world, and the listener with it, before that local goes out of scope.
        JigsawManager::OnJigsawChaptersFreshAction(*world).AddListener([&] { ++raised; });
        data.FreshChapterList(Catalogue(c.chapters));
        EXPECT_EQ(raised, 1);
        EXPECT_EQ(JigsawManager::GetJigsawCount(*world), c.dataCount);
        // The count is written even when it stays at 10, so the smaller catalogue also leaves the
        // key behind.
        EXPECT_EQ(kv.GetInt("dataCount"), c.dataCount);
        EXPECT_EQ(data.ChapterList().size(), c.chapters.size());
        EXPECT_EQ(Start().GetDataCount(), c.dataCount);
    }
    // Fourteen stays for good: a smaller catalogue later does not shrink it.
    JigsawDataController& data = Start();
    data.FreshChapterList(Catalogue({1, 2, 3}));
    EXPECT_EQ(data.GetDataCount(), 14);
    EXPECT_EQ(Start().GetDataCount(), 14);
}

TEST_F(Store, CatalogueKeepsFirstAppearanceOrderAndTheLaterDuplicate) {
    JigsawDataController& data = Start();
    int raised = 0;
    JigsawManager::OnJigsawChaptersFreshAction(*world).AddListener([&] { ++raised; });
    data.FreshChapterList({});  // a failed or empty refresh changes nothing
    EXPECT_EQ(raised, 0);
    EXPECT_FALSE(kv.HasKey("jigsawChapterLst"));

    // The third entry replaces the first in its slot, giving entry2 and then entry1. Only the
    // position comes from the first appearance; every field comes from the later entry.
    data.FreshChapterList(Catalogue({2, 1, 2}));
    ASSERT_EQ(data.ChapterList().size(), 2u);
    EXPECT_EQ(data.ChapterList()[0].chapterIdInt, 2);
    EXPECT_EQ(data.ChapterList()[0].id, "entry2");  // the later duplicate, in the first place
    EXPECT_EQ(data.ChapterList()[1].chapterIdInt, 1);
    ASSERT_NE(data.GetChapterData(2), nullptr);
    EXPECT_EQ(data.GetChapterData(2)->id, "entry2");
    EXPECT_EQ(data.GetChapterData(3), nullptr);

    // Stored in field order and read back at the next start.
    EXPECT_EQ(kv.GetString("jigsawChapterLst"),
              R"([{"id":"entry2","chapterId":"","previewImage":"","chapterIdInt":2,)"
              R"("androidAsset":"https://content.test/jigsaw_002","iosAsset":"","modifyTime":0},)"
              R"({"id":"entry1","chapterId":"","previewImage":"","chapterIdInt":1,)"
              R"("androidAsset":"https://content.test/jigsaw_001","iosAsset":"","modifyTime":0}])");
    JigsawDataController& again = Start();
    ASSERT_EQ(again.ChapterList().size(), 2u);
    EXPECT_EQ(again.GetChapterData(1)->androidAsset, "https://content.test/jigsaw_001");
}

TEST_F(Store, FocusLossSavesOnceUntilFocusReturnsAndQuitSaves) {
    JigsawDataController& data = Start();
    auto& events = world->Get<engine::AppEvents>();
    now = 100;
    data.InitData(1);
    data.ChangeClipStatus(0, Snapped());
    now = 110;
    // A true pause is the focus loss. It saves 110 - 100 = 10 seconds and one snapped piece, 100 /
    // 48 cut to 2.
    events.RaisePause(true);
    EXPECT_EQ(StoredRecords().at(0).progress, 2);
    EXPECT_FLOAT_EQ(StoredRecords().at(0).totalSpend, 10);

    // A second loss without a gain in between saves nothing.
    data.ChangeClipStatus(1, Snapped());
    // The second piece is in memory only: the stored progress stays at 2 until a loss that follows
    // a gain.
    events.RaisePause(true);
    EXPECT_EQ(StoredRecords().at(0).progress, 2);

    // A gain clears the guard and restarts the stopwatch: the next loss saves 90 more seconds.
    events.RaisePause(false);
    // The gain came with the clock still at 110, so this loss adds 90 seconds to the stored 10.
    // Two snapped pieces give 200 / 48, cut to 4.
    now = 200;
    events.RaisePause(true);
    EXPECT_EQ(StoredRecords().at(0).progress, 4);
    EXPECT_FLOAT_EQ(StoredRecords().at(0).totalSpend, 100);

    // The pause time is not play time; quit saves with the timer stopped.
    now = 500;
    events.RaisePause(false);
    now = 505;
    data.ChangeClipStatus(2, Snapped());
    // The gain at 500 restarted the stopwatch, so quit adds 5 seconds and the 300 spent out of
    // focus are not counted. Three snapped pieces give 300 / 48, cut to 6.
    events.RaiseQuit();
    EXPECT_EQ(StoredRecords().at(0).progress, 6);
    EXPECT_FLOAT_EQ(StoredRecords().at(0).totalSpend, 105);
}

TEST_F(Store, UnreadableStoredTextIsReadAsEmptyAndLogged) {
    // Three ways to be unreadable: broken syntax, valid JSON of the wrong kind (an object where a
    // list belongs), and a list that is never closed. Each key is logged once and does not affect
    // the others.
    kv.SetString("jigsawProgressDataLstV2", "{not json");
    kv.SetString("jigsawCompleteLstV2", R"({"0":true})");
    kv.SetString("jigsawChapterLst", "[{\"chapterIdInt\":1}");
    engine::Log::Capture log;
    JigsawDataController& data = Start();
    EXPECT_EQ(log.Count("is unreadable"), 3);
    EXPECT_TRUE(data.ProgressList().empty());
    EXPECT_TRUE(data.CompleteList().empty());
    EXPECT_TRUE(data.ChapterList().empty());
    Play(data, 0, 48);  // the store still works, and the save replaces the bad text
    EXPECT_EQ(StoredRecords().size(), 1u);
    EXPECT_EQ(kv.GetString("jigsawCompleteLstV2"), "[0]");
}

TEST_F(Store, AWrongTypedFieldCostsOnlyThatFieldAndAWrongTypedEntryOnlyThatEntry) {
    // Six entries, of which four survive. The plain string is no record, and the entry with index
    // "x" and id 3 names no picture by either field. The entry with index "4" is saved by its id,
    // jigsaw_005, which gives 4.
    kv.SetString("jigsawProgressDataLstV2",
                 R"([{"index":0,"id":"jigsaw_001","progress":20,"totalSpend":5},)"
                 R"({"index":1,"id":"jigsaw_002","progress":"35","totalSpend":7.5,)"
                 R"("data":[{"Index":0,"Status":2,"Group":4},{"Index":1,"Status":"2","Group":5},)"
                 R"({"Index":2,"Status":9,"BoradPosition":[1,2,3]}]},)"
                 R"("not a record",)"
                 R"({"index":"4","id":"jigsaw_005","progress":60},)"
                 R"({"index":"x","id":3,"progress":70},)"
                 R"({"index":2,"id":"jigsaw_003","side":{"X":"6","Y":8},"progress":40}])");
    // The text entry, the repeated 2 and the negative index are left out, which leaves 0 and 2.
    kv.SetString("jigsawCompleteLstV2", R"([0,"3",2,2,-1])");
    // The wrongly typed previewImage becomes empty while its entry stays, and the null entry is
    // skipped, leaving two chapters.
    kv.SetString("jigsawChapterLst",
                 R"([{"chapterIdInt":1,"previewImage":7,"androidAsset":"https://content.test/a"},)"
                 R"(null,{"chapterIdInt":2,"androidAsset":"https://content.test/b"}])");
    engine::Log::Capture log;
    JigsawDataController& data = Start();

    ASSERT_EQ(data.ProgressList().size(), 4u) << "only the entries that are no record are lost";
    JigsawProgressData second = data.GetJigsawProgressData(1);
    EXPECT_EQ(second.progress, 0) << "the bad field takes its default";
    EXPECT_FLOAT_EQ(second.totalSpend, 7.5f) << "the record's other fields stay";
    ASSERT_TRUE(second.data.has_value());
    ASSERT_EQ(second.data->size(), 3u);
    EXPECT_EQ((*second.data)[0].Status, ClipStatus::Complete);
    // The status "2" is text, so it falls back to the default, Scroll, and is not converted to
    // Complete.
    EXPECT_EQ((*second.data)[1].Status, ClipStatus::Scroll);
    EXPECT_EQ((*second.data)[1].Group, 5) << "the piece's other fields stay";
    EXPECT_EQ((*second.data)[2].Index, 2) << "a status the game has not is the opening's to repair";
    EXPECT_EQ(data.GetJigsawProgressData(0).progress, 20);
    EXPECT_EQ(data.GetJigsawProgressData(4).progress, 60) << "a bad index comes from the id";
    EXPECT_EQ(data.GetJigsawProgressData(2).progress, 40);
    EXPECT_EQ(data.GetJigsawProgressData(2).side, (IntRange{6, 8}));

    EXPECT_EQ(data.CompleteList(), (std::vector<int>{0, 2}));
    ASSERT_EQ(data.ChapterList().size(), 2u);
    EXPECT_EQ(data.GetChapterData(1)->androidAsset, "https://content.test/a");
    EXPECT_EQ(data.GetChapterData(1)->previewImage, "");
    EXPECT_NE(data.GetChapterData(2), nullptr);

    // The log names the key, the entry's position in the stored list and then the path inside that
    // entry. Positions count dropped entries too, so they point into the stored text and not into
    // the loaded list.
    EXPECT_TRUE(log.Contains("jigsawProgressDataLstV2[1]: JSON progress: expected an integer"))
        << "each bad field is logged with its place";
    EXPECT_TRUE(log.Contains("jigsawProgressDataLstV2[1]: JSON data[1].Status"));
    EXPECT_TRUE(log.Contains("jigsawProgressDataLstV2[2] is unreadable"));
    EXPECT_TRUE(log.Contains("a stored record names no picture, dropped"));
}

TEST_F(Store, StoredCountsAreReadWithinWhatTheyCanBe) {
    struct Case {
        int dataCount, finishCount;
        int expectedDataCount, expectedFinishCount;
    };
    // The picture count is held between 1 and maxDataCount, so -3 becomes 1. The finish count is
    // only kept from going below 0.
    for (Case c : {Case{2147483647, -5, JigsawDataController::maxDataCount, 0}, Case{-3, 7, 1, 7},
                   Case{14, 2147483647, 14, 2147483647}}) {
        SCOPED_TRACE(c.dataCount);
        kv.SetInt("dataCount", c.dataCount);
        kv.SetInt("finish_count", c.finishCount);
        JigsawDataController& data = Start();
        EXPECT_EQ(data.GetDataCount(), c.expectedDataCount);
        EXPECT_EQ(data.GetPicFinishCount(), c.expectedFinishCount);
        data.AddFinishCount();
        // At 2147483647 one more would overflow an int and could turn the count negative, so there
        // the count has to stay put. Greater-or-equal allows for that as well as for the ordinary
        // step up.
        EXPECT_GE(data.GetPicFinishCount(), c.expectedFinishCount) << "the count never wraps";
    }
    // A catalogue refresh never counts past the bound either.
    JigsawDataController& data = Start();
    // Five chapters more than the bound, numbered from 1 without gaps, so an uncapped count would
    // end five too high.
    std::vector<int> chapters(JigsawDataController::maxDataCount + 5);
    for (size_t i = 0; i < chapters.size(); ++i) chapters[i] = static_cast<int>(i) + 1;
    data.FreshChapterList(Catalogue(chapters));
    EXPECT_EQ(data.GetDataCount(), JigsawDataController::maxDataCount);
}

TEST(JigsawManagerForwarding, WithoutAControllerAnswersAsAnEmptyStore) {
    engine::World world;
    engine::Log::Capture log;
    EXPECT_EQ(JigsawManager::GetJigsawCount(world), 10);
    EXPECT_FALSE(JigsawManager::IsJigsawComplete(world, 0));
    EXPECT_FALSE(JigsawManager::IsJigsawAllComplete(world));
    EXPECT_EQ(JigsawManager::GetJigsawFinishCount(world), 0);
    // Each of the four queries logs for itself, and each still returns what a fresh store would:
    // ten pictures, nothing complete, no finishes.
    EXPECT_EQ(log.Count("no jigsaw store"), 4);
}

TEST(JigsawManagerForwarding, TheFirstControllerMakesTheStoreOnItsChild) {
    engine::World world;
    auto& first = world.CreateNode("A").AddComponent<JigsawManager>();
    // Capturing starts after the first controller is in place, so a message found below comes from
    // adding the second.
    engine::Log::Capture log;
    auto& second = world.CreateNode("B").AddComponent<JigsawManager>();
    EXPECT_EQ(JigsawManager::Instance(world), &first);
    ASSERT_NE(first.DataController(), nullptr);
    EXPECT_EQ(first.DataController()->GetNode().Name(), "_jigsaw_data");
    // Nothing was bound in this test, so the data controller initialises even without a key-value
    // store passed to Bind.
    EXPECT_TRUE(first.DataController()->IsInit());
    // The second controller gets no data controller of its own, so a world has one store and
    // Instance keeps returning the first.
    EXPECT_EQ(second.DataController(), nullptr);
    EXPECT_TRUE(log.Contains("second controller"));
}

}  // namespace
