// Piece earning on the dice side, in the real scene: markers dealt with dice, collected by merges
// and flown to the in-game counter, given back by resets, saved and rebuilt with the board; the
// threshold, the transfer and the unlocks through the controller's forwarders.
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "core/UiWorldPoint.h"
#include "dice/supply/HolderGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "jigsaw/JigsawManager.h"
#include "jigsaw/content/JigsawDiceInGameData.h"
#include "jigsaw/content/JigsawPieceCalculator.h"
#include "jigsaw/content/JigsawPieceReceiver.h"
#include "ui/InGame.h"

namespace {

using Calculator = ZEPT::JigsawPieceCalculator;
using ZEPT::JigsawManager;

class Pieces : public BoardFixture {
  protected:
    engine::World& World() { return host.GetWorld(); }
    engine::KeyValueStore& Store() { return app.Store(); }
    ZEPT::JigsawPieceReceiver* Receiver() {
        auto* screen = dynamic_cast<ZEPT::InGame*>(
            ZEPT::UIManager::Instance(World())->getUiBase(ZEPT::UIType::InGame));
        return screen ? screen->pieceReceiver : nullptr;
    }
    // The counters as the store holds them, reloaded from it.
    void LoadCounters(std::initializer_list<std::pair<const char*, int>> keys) {
        for (const auto& [key, value] : keys) Store().SetInt(key, value);
        Calculator::Bind(&Store(), Calculator::Settings());
    }
    // Deals `group` from below into an emptied holder and waits until it is held; which of its
    // dice carry a marker.
    std::vector<bool> Deal(const DiceNumGroup& group) {
        Holder()->ResetStatus();
        Model().CurrenDiceNumGroup.clear();
        Model().NextDiceNumGroup = group;
        Dealer()->ShowDice(2);
        StepUntil([&] { return Holder()->CanHold(); });
        std::vector<bool> marked;
        if (HolderGroup* held = Holder()->Group())
            for (Dice* d : held->DiceGroup()) marked.push_back(d->HasPiece());
        return marked;
    }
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
    EXPECT_EQ(Store().GetInt("pieceGameCount", -1), 0);
}

}  // namespace
