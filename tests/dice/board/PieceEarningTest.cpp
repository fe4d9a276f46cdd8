// Piece earning on the dice side, in the real scene: markers dealt with dice, collected by merges
// and flown to the in-game counter, given back by resets, saved and rebuilt with the board; the
// threshold, the transfer and the unlocks through the controller's forwarders.
#include <functional>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "core/UiWorldPoint.h"
#include "dice/supply/HolderFixture.h"
#include "dice/supply/HolderGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "jigsaw/JigsawManager.h"
#include "jigsaw/content/JigsawDiceInGameData.h"
#include "jigsaw/content/JigsawPieceCalculator.h"
#include "jigsaw/content/JigsawPieceReceiver.h"
#include "ui/InGame.h"
#include "ui/LevelComplete.h"

namespace {

using Calculator = ZEPT::JigsawPieceCalculator;
using ZEPT::JigsawManager;

class Pieces : public BoardFixture {
  protected:
    engine::World& World() { return host.GetWorld(); }
    engine::KeyValueStore& Store() { return app.Store(); }
    // Null when the in-game screen does not exist or is of another type, so tests check the result
    // before use.
    ZEPT::JigsawPieceReceiver* Receiver() {
        auto* screen = dynamic_cast<ZEPT::InGame*>(
            ZEPT::UIManager::Instance(World())->getUiBase(ZEPT::UIType::InGame));
        return screen ? screen->pieceReceiver : nullptr;
    }
    // The counters as the store holds them, reloaded from it.
    void LoadCounters(std::initializer_list<std::pair<const char*, int>> keys) {
        for (const auto& [key, value] : keys) Store().SetInt(key, value);
        // The calculator keeps its own copy of the counters, so values written to the store take
        // effect once it is bound again.
        Calculator::Bind(&Store(), Calculator::Settings());
    }
    // Deals `group` from below into an emptied holder and waits until it is held; which of its
    // dice carry a marker.
    std::vector<bool> Deal(const DiceNumGroup& group) {
        // The holder is emptied and the current group cleared first, so that the queued group is
        // the one dealt and not what was in hand before.
        Holder()->ResetStatus();
        Model().CurrenDiceNumGroup.clear();
        Model().NextDiceNumGroup = group;
        Dealer()->ShowDice(2);
        StepUntil([&] { return Holder()->CanHold(); });
        std::vector<bool> marked;
        // Without a held group the result is empty, which tells a failed deal from one whose dice
        // are bare.
        if (HolderGroup* held = Holder()->Group())
            for (Dice* d : held->DiceGroup()) marked.push_back(d->HasPiece());
        return marked;
    }
    // Settling ends before the markers arrive, so the extra 1.5 s is needed by tests that look at
    // the state after the flights.
    void Settle() {
        StepUntil([&] { return !Board()->IsSettling(); });
        host.Advance(1.5f);  // the flights end
    }
};

// ---- the faults found by reading the board against the earning rules

TEST_F(Pieces, ADieGivenBackByABoardResetGivesBackItsMarker) {
    struct Case {
        const char* name;
        std::function<void()> reset;
    };
    const Case cases[] = {
        {"restart", [this] { Game()->GameRestart(); }},
        {"SetDice over it", [this] { At(2, 2)->SetDice(4); }},
        {"CheckPoint::Reset", [this] { At(2, 2)->Reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh start per case keeps the previous route's leftovers off the board.
        StartWith({{2, 2, 3}});
        At(2, 2)->TrySetPiece();
        ZEPT::JigsawPiece* marker = Marker(2, 2);
        ASSERT_NE(marker, nullptr);
        c.reset();
        host.Advance(0.5f);
        EXPECT_TRUE(InPool(marker));
        // The pool hands the die given back out first: it must come out bare.
        Dice* next = Game()->GetDice(3, {0, 0, 0}, 0);
        EXPECT_FALSE(next->HasPiece());
        Game()->DestoryDice(next);
        EXPECT_EQ(Calculator::GetPieceIngame(), 0) << "never counted";
    }
}

// Two of the three merging dice carry markers: the one at (0, 0) and the dropped one. Both must be
// collected before the marks are recorded, or cell (2, 0) would be saved with a marker that has
// already been counted.
TEST_F(Pieces, AMergeCollectsEveryMarkerOfItsGroupBeforeTheBoardRecordsItsMarks) {
    StartWith({{0, 0, 1}, {1, 0, 1}, {4, 4, 5}});
    At(0, 0)->TrySetPiece();
    At(4, 4)->TrySetPiece();
    // The dropped die is the merge's centre.
    Drop({{2, 0, 1}}, true);
    StepUntil([&] { return !Board()->IsSettling(); });
    EXPECT_EQ(Calculator::GetPieceIngame(), 2);
    EXPECT_EQ(JigsawDiceInGameData::GetMarkLst(), std::vector<int>{4 * 5 + 4})
        << "the merged die's cell is not marked again";
    EXPECT_EQ(Marker(2, 0), nullptr);
    EXPECT_EQ(JigsawDiceInGameData::GetGamePieceCount(), 2);
}

// The marks and the piece count belong to the saved game: a pause stores them with it, and a
// restart clears them in memory and in the store at once. Otherwise the next game would start with
// the old one's pieces.
TEST_F(Pieces, TheGamesSaveAndResetEndWithTheMarks) {
    StartWith({{1, 1, 3}});
    At(1, 1)->TrySetPiece();
    Drop({{3, 3, 2}});
    Settle();
    ASSERT_EQ(JigsawDiceInGameData::GetMarkLst(), std::vector<int>{1 * 5 + 1});
    JigsawManager::CollectGamePiece(World(), 2);
    Game()->GamePause();
    EXPECT_EQ(Store().GetString("pieceMarkLst"), "[6]");
    EXPECT_EQ(Store().GetInt("pieceGameCount", -1), 2);

    Game()->GameRestart();
    EXPECT_TRUE(JigsawDiceInGameData::GetMarkLst().empty());
    EXPECT_EQ(Store().GetString("pieceMarkLst"), "[]");
    // The default of -1 shows that the 0 was really written.
    EXPECT_EQ(Store().GetInt("pieceGameCount", -1), 0);
}

// ---- dealing, placing, collecting

TEST_F(Pieces, ADealtDieCarriesAMarkerOnlyAboveTheThresholdAndNeverOnADiamond) {
    struct Case {
        int score;
        DiceNumGroup group;
        std::vector<bool> marked;
    };
    const Case cases[] = {
        {10, {3}, {false}},  // a new installation's threshold is 10: the score must pass it
        {11, {3}, {true}},
        {11, {7}, {false}},
    };
    StartWith({});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "score " << c.score << " die " << c.group[0]);
        Model().CurrentScore = c.score;
        // The marked flags are compared as a whole, so a deal of the wrong size fails as well. The
        // score has to be above the threshold: 10 gives no marker, 11 gives one, and the diamond 7
        // stays bare even then.
        EXPECT_EQ(Deal(c.group), c.marked);
    }
    EXPECT_EQ(Calculator::Get().score_ingame_need, 10) << "dealing alone never moves it";
}

// One die of the pair is picked at random for the marker. If the pick is the diamond, the deal
// stays without a marker and logs the reason, so the number of bare deals must equal the number of
// log lines.
TEST_F(Pieces, APairWhoseRandomlyChosenDieIsADiamondGetsNoMarker) {
    StartWith({});
    Model().CurrentScore = 50;
    engine::Log::Capture log;
    int bare = 0, onSecond = 0;
    // With an even pick, sixteen deals that all choose the same die come up once in 32768 runs, so
    // both outcomes can be expected.
    for (int i = 0; i < 16; ++i) {
        const std::vector<bool> marked = Deal({7, 3});
        ASSERT_EQ(marked.size(), 2u);
        EXPECT_FALSE(marked[0]) << "deal " << i;
        bare += !marked[1];
        onSecond += marked[1];
    }
    EXPECT_GT(bare, 0) << "the other die is not tried";
    EXPECT_GT(onSecond, 0);
    EXPECT_EQ(log.Count("DiceType Diamond"), bare);
}

// The rise depends on the score at landing: 300 at 40, 400 at 1000, 500 at 3999 and 1000 at 4000.
// The threshold therefore goes 10, 310, 310, 710, 1210, 2210, and the unmarked drop leaves it
// unchanged.
TEST_F(Pieces, PlacingAMarkedGroupRaisesTheThresholdByTheStepOfTheScoreAtLanding) {
    struct Case {
        int score;
        bool marked;
        int need;  // from a new installation's 10, case after case
    };
    const Case cases[] = {
        {40, true, 310},    {40, false, 310},   {1000, true, 710},
        {3999, true, 1210}, {4000, true, 2210},
    };
    StartWith({});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "score " << c.score << " marked " << c.marked);
        Model().CurrentScore = c.score;
        Drop({{2, 2, 3}}, c.marked);
        StepUntil([&] { return !Board()->IsSettling(); });
        EXPECT_EQ(Calculator::Get().score_ingame_need, c.need);
        EXPECT_EQ(Store().GetInt("score_ingame_need"), c.need) << "stored at once";
        // The cell is emptied because the next case drops on the same one.
        At(2, 2)->Reset();
    }
}

// A piece is counted twice, at different times: by the calculator when the merge starts, and by
// the counter on screen when the marker arrives. If the game stops during the flight, the piece is
// already counted.
TEST_F(Pieces, ACollectedMarkerFliesToTheCounterWhichCountsItOnArrival) {
    StartWith({{0, 0, 1}, {1, 0, 1}});
    ZEPT::JigsawPieceReceiver* receiver = Receiver();
    ASSERT_NE(receiver, nullptr);
    ASSERT_EQ(receiver->CurrentPiece(), 0);
    At(0, 0)->TrySetPiece();
    ZEPT::JigsawPiece* marker = Marker(0, 0);
    ASSERT_NE(marker, nullptr);
    // The counter is a UI node, so its place is converted to a world point at depth 0, where the
    // marker flies. It is read before the drop and compared with the marker's final position.
    const engine::Vec3 target = UiWorldPoint(receiver->GetNode(), receiver->worldCamera, 0);
    Drop({{2, 0, 1}});
    // The flying die gives its marker up as the merge starts.
    StepUntil([&] { return Calculator::GetPieceIngame() == 1; });
    EXPECT_EQ(receiver->CurrentPiece(), 0) << "counted there on arrival";
    // The marker is detached from its die, which goes back to the pool while the marker is still
    // flying.
    EXPECT_EQ(marker->Parent(), nullptr);
    host.Advance(0.15f);
    EXPECT_NEAR(marker->GetNode().LocalScale().x, 1.5f, 0.05f) << "swollen";
    StepUntil([&] { return receiver->CurrentPiece() == 1; });
    EXPECT_TRUE(InPool(marker));
    EXPECT_NEAR(marker->GetNode().Position().x, target.x, 0.01f);
    EXPECT_NEAR(marker->GetNode().Position().y, target.y, 0.01f);

    // Without a counter the flight ends at once; the piece was counted all the same.
    JigsawManager::SetPieceReceiver(World(), nullptr);
    At(4, 4)->SetDice(2);
    At(4, 4)->TrySetPiece();
    marker = Marker(4, 4);
    bool called = false;
    // ReleasePiece takes the marker off the die and hands it to the flight. With no target, the
    // callback runs before FlyReceive returns, so callers must be ready for it at once.
    JigsawManager::FlyReceive(World(), At(4, 4)->GetDice()->ReleasePiece(), [&] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_TRUE(InPool(marker));
}

// The marker keeps its bias to the die's face multiplied by the face's scale, so it stays on the
// same spot of a die that grows, shrinks or moves.
TEST_F(Pieces, AMarkerFollowsItsDieInProportionOneSortingOrderAbove) {
    StartWith({});
    Model().CurrentScore = 50;
    ASSERT_EQ(Deal({3}), std::vector<bool>{true});
    Dice* die = Holder()->Group()->DiceGroup()[0];
    ZEPT::JigsawPiece* marker = die->jigsawPieceAble->Piece();
    auto follows = [&](const char* where) {
        const engine::Node& face = die->diceRenderer->GetNode();
        // The lossy scale includes the parents' scales, so shrinking the die itself counts as well
        // as shrinking its face.
        const float scale = face.LossyScale().x;
        const engine::Vec3 at = marker->GetNode().Position();
        EXPECT_NEAR(at.x, face.Position().x + marker->bias_x * scale, 1e-3f) << where;
        EXPECT_NEAR(at.y, face.Position().y + marker->bias_y * scale, 1e-3f) << where;
        EXPECT_NEAR(marker->GetNode().LocalScale().x, scale, 1e-4f) << where;
        // One order above the die keeps the marker in front of its own die and behind the next
        // one, which is ten orders away on the board.
        EXPECT_EQ(marker->Renderer()->sortingOrder, die->SortingOrder() + 1) << where;
    };
    // Right after the deal the face is still flying in, growing as it comes.
    follows("flying in");
    host.Advance(0.5f);
    follows("in the holder");
    die->GetNode().SetPosition(die->GetNode().Position() + engine::Vec3{1, 2, 0});
    die->GetNode().SetLocalScale(engine::Vec3::One() * 0.5f);
    die->SetSortingOrder(die->SortingOrder() + 100);
    // The marker catches up during the frame update, so one frame has to pass between moving the
    // die and checking.
    host.Frames(1);
    follows("dragged, small");
}

// ---- saved with the game

TEST_F(Pieces, ASavedBoardIsRebuiltWithItsMarkersAndTheGamesPieceCount) {
    // Cells (1, 1) and (2, 2) hold a 3 and a diamond; index 7 names an empty cell.
    Store().SetString("CurrenDiceNumArray",
                      "[[0,0,0,0,0],[0,3,0,0,0],[0,0,7,0,0],[0,0,0,0,0],[0,0,0,0,0]]");
    // Index 6 is cell (1, 1) and 12 is cell (2, 2), by 1 * 5 + 1 and 2 * 5 + 2. Neither the
    // diamond nor the empty cell behind index 7 may get a marker from the saved list.
    Store().SetInt("CurrentScore", 120);
    Store().SetString("pieceMarkLst", "[6,12,7]");
    Store().SetInt("pieceGameCount", 4);
    ApplicationModel::Bind(Store(), &World());
    engine::Log::Capture log;
    // Both binds load from the store, so they have to follow the writes above and come before the
    // start that lays out the board and its markers.
    JigsawDiceInGameData::Bind(&Store());
    StartWith({});
    EXPECT_TRUE(log.Contains("JigsawDiceInGameData Init"));
    EXPECT_NE(Marker(1, 1), nullptr);
    EXPECT_EQ(Marker(2, 2), nullptr) << "a diamond cannot carry one";
    EXPECT_EQ(JigsawDiceInGameData::GetGamePieceCount(), 4);

    // The game-over screen shows this game's pieces, not the counters' older ones.
    JigsawManager::CollectGamePiece(World(), 1);
    Store().SetInt("piece_ingame", 9);
    Calculator::Bind(&Store(), Calculator::Settings());
    Game()->GameFinish(false);
    host.Advance(2);
    ASSERT_EQ(TopScreen(), "LevelComplete");
    auto* popup = dynamic_cast<ZEPT::LevelComplete*>(
        ZEPT::UIManager::Instance(World())->getUiBase(ZEPT::UIType::LevelComplete));
    EXPECT_EQ(popup->pieceText->text, "+5");
}

// Two counts run side by side: the pieces of this game, which a restart clears, and the pieces
// waiting for the transfer, which it keeps. After 2 and then 1 collected, the popup shows +1 while
// 3 are waiting.
TEST_F(Pieces, ARetryCountsOnlyTheNewGamesPiecesOnItsGameOverScreen) {
    StartWith({});
    JigsawManager::CollectGamePiece(World(), 2);
    // Retry from the settings: the abandoned game's pieces wait in the counters, untransferred.
    Game()->GameRestart();
    host.Advance(0.5f);
    JigsawManager::CollectGamePiece(World(), 1);
    // The pause writes the new game's count; binding again then reads it back as a newly started
    // app would.
    Game()->GamePause();
    // The app restarts mid-game: the count comes back with the saved game.
    JigsawDiceInGameData::Bind(&Store());
    EXPECT_EQ(JigsawDiceInGameData::GetGamePieceCount(), 1);
    Game()->GameStart();
    Game()->GameFinish(false);
    host.Advance(2);
    ASSERT_EQ(TopScreen(), "LevelComplete");
    auto* popup = dynamic_cast<ZEPT::LevelComplete*>(
        ZEPT::UIManager::Instance(World())->getUiBase(ZEPT::UIType::LevelComplete));
    EXPECT_EQ(popup->pieceText->text, "+1");
    EXPECT_EQ(JigsawManager::GetGamePieceCount(World()), 3) << "both games wait for the transfer";
    EXPECT_TRUE(JigsawManager::NeedGamePieceMerge(World()));
}

// ---- transfer and unlocks through the controller

TEST_F(Pieces, AFinishedGameMarksItsPiecesAndTheTransferMovesThemInOneWrite) {
    // The expected threshold after the transfer depends on the pieces moved, 100 for two and 200
    // for three, and not on the 900 it had before. The -1 belongs to the case without pieces,
    // which checks that the 900 stays.
    struct Case {
        int pieces;
        int need;
    };
    for (const Case c : {Case{2, 100}, Case{3, 200}, Case{0, -1}}) {
        SCOPED_TRACE(testing::Message() << c.pieces << " pieces");
        LoadCounters({{"piece_ingame", 0}, {"piece_out", 4}, {"score_ingame_need", 900}});
        StartWith({});
        JigsawManager::CollectGamePiece(World(), c.pieces);
        Game()->GameFinish(false);
        host.Advance(2);
        // Without pieces the finish leaves the merge status unwritten, which the default of -1
        // makes visible.
        if (c.pieces == 0) {
            EXPECT_FALSE(JigsawManager::NeedGamePieceMerge(World()));
            EXPECT_EQ(Store().GetInt("piece_merge_status", -1), -1) << "nothing written";
            EXPECT_EQ(Calculator::Get().score_ingame_need, 900);
            continue;
        }
        EXPECT_EQ(Store().GetInt("piece_merge_status"), 1);
        ASSERT_TRUE(JigsawManager::NeedGamePieceMerge(World()));
        // The transfer moves the waiting pieces to the home stock, keeps their number in
        // piece_ingame_pre, sets the new threshold and clears the status. A partial write could
        // lose pieces or move them twice, so every key is checked in the store.
        JigsawManager::MergeGamePieceToHome(World());
        // What a kill right after leaves: every key of the transfer.
        EXPECT_EQ(Store().GetInt("piece_ingame", -1), 0);
        EXPECT_EQ(Store().GetInt("piece_out"), 4 + c.pieces);
        EXPECT_EQ(Store().GetInt("piece_ingame_pre"), c.pieces);
        EXPECT_EQ(Store().GetInt("score_ingame_need"), c.need);
        EXPECT_EQ(Store().GetInt("piece_merge_status", -1), 0);
        EXPECT_EQ(JigsawManager::GetHomePieceCount(World()), 4 + c.pieces);
        // The key is removed so that the following case without pieces can tell whether the finish
        // wrote it.
        Store().DeleteKey("piece_merge_status");
    }
}

// The stock pays for pictures one after another until it is too small for the next. From lock 0, a
// stock of 16 opens three and leaves 0; a stock of 15 opens two and keeps 9, so the first two cost
// 6 together and the third costs 10.
TEST_F(Pieces, TheHomeStockUnlocksPicturesInOrderEvenPastTheCatalogue) {
    ASSERT_EQ(JigsawManager::GetJigsawCount(World()), 10);
    struct Case {
        // The lock index can go one past the ten pictures: at lock 10 a stock of 15 is used up and
        // gives 11. A stock of 40 also stops at 11 and keeps 25, although that would pay for the
        // same price again.
        int stock, lock;
        int leftStock, newLock;
        int showCount;
    };
    const Case cases[] = {
        {16, 0, 0, 3, 8}, {15, 0, 9, 2, 7},    {0, 3, 0, 3, 8},
        {0, 8, 0, 8, 10}, {15, 10, 0, 11, 10}, {40, 10, 25, 11, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stock " << c.stock << " lock " << c.lock);
        LoadCounters({{"piece_out", c.stock}, {"current_lock_index", c.lock}});
        JigsawManager::FreshPieceLockStatus(World());
        EXPECT_EQ(JigsawManager::GetHomePieceCount(World()), c.leftStock);
        EXPECT_EQ(JigsawManager::GetCurrentPieceLockIndex(World()), c.newLock);
        EXPECT_EQ(Store().GetInt("piece_out", -1), c.leftStock);
        EXPECT_EQ(Store().GetInt("current_lock_index", -1), c.newLock);
        // Five pictures beyond the lock are shown, up to the ten that exist: lock 3 gives 8, and
        // lock 8 gives 10 instead of 13.
        EXPECT_EQ(JigsawManager::GetCanShowJigsawCount(World()), c.showCount);
        // The picture just below the lock is unlocked as long as it exists; at lock 11 that would
        // be index 10, outside the catalogue, so the answer is false.
        EXPECT_EQ(JigsawManager::IsJigsawUnlock(World(), c.newLock - 1), c.newLock <= 10);
        EXPECT_FALSE(JigsawManager::IsJigsawUnlock(World(), c.newLock));
        EXPECT_FALSE(JigsawManager::IsJigsawUnlock(World(), -1));
        EXPECT_EQ(JigsawManager::IsJigawAllUnlock(World()), c.newLock >= 10);
    }
}

// The player's own drag: the badge rides its die from the holder to the board, and the landing
// of its group raises the threshold from a new installation's 10 by the step of the score then.
class PiecesInHand : public HolderFixture {};

TEST_F(PiecesInHand, AMarkedDieDraggedOntoTheBoardTakesItsBadgeAlong) {
    Begin();
    Model().CurrentScore = 40;
    HolderGroup& group = Give({3});
    Dice* die = group.DiceGroup()[0];
    // The marker is set by hand, so the test does not depend on the threshold or on the random
    // pick of a deal.
    die->SetPiece();
    ZEPT::JigsawPiece* marker = die->jigsawPieceAble->Piece();
    ASSERT_NE(marker, nullptr);
    // The finger position is kept because the release has to happen where the drag ended.
    const engine::Vec3 finger = DragTo(CellSpot(2, 2));
    const engine::Vec3 face = die->diceRenderer->GetNode().Position();
    // The bias is used without a scale factor, so the face must be at full size while it is
    // dragged.
    EXPECT_NEAR(marker->GetNode().Position().x, face.x + marker->bias_x, 1e-3f);
    EXPECT_NEAR(marker->GetNode().Position().y, face.y + marker->bias_y, 1e-3f);
    Up(finger);
    StepUntil([&] { return !Board()->IsSettling(); });
    // The score of 40 at landing adds 300 to the initial 10.
    EXPECT_EQ(Calculator::Get().score_ingame_need, 310);
    // The same marker object must arrive on the board; a new one in its place would mean that the
    // first was lost on the way.
    EXPECT_EQ(Marker(2, 2), marker);
    EXPECT_EQ(JigsawDiceInGameData::GetMarkLst(), std::vector<int>{2 * 5 + 2});
    const engine::Vec3 rest = At(2, 2)->GetDice()->diceRenderer->GetNode().Position();
    EXPECT_NEAR(marker->GetNode().Position().y, rest.y + marker->bias_y, 1e-3f) << "on the board";
}

}  // namespace
