#pragma once
#include <filesystem>
#include <tuple>
#include <vector>

#include "engine/data/Json.h"

namespace engine {
class KeyValueStore;
}

namespace ZEPT {

// One row of the score steps: below `Below` points, a placed marker group raises the threshold
// by `Step`.
struct JigsawPieceScoreStep {
    int Below = 0;
    int Step = 0;
    static constexpr auto JsonFields() {
        return std::tuple{engine::json::Field("Below", &JigsawPieceScoreStep::Below),
                          engine::json::Field("Step", &JigsawPieceScoreStep::Step)};
    }
};

// The earning pace: how soon dice carry markers and what pictures cost. Shipped values are the
// defaults; config/pieces.json may change them.
struct JigsawPieceSettings {
    int score_ingame_need_start = 10;
    std::vector<JigsawPieceScoreStep> scoreSteps{{1000, 300}, {2000, 400}, {4000, 500}};
    int scoreStepTop = 1000;
    // After a transfer of fewer than `mergeManyFrom` pieces the threshold is `mergeNeedFew`,
    // else `mergeNeedMany`.
    int mergeManyFrom = 3;
    int mergeNeedFew = 100;
    int mergeNeedMany = 200;
    std::vector<int> lock_piece_need_lst{1, 5, 10};
    int midPrice = 15;
    int midPriceLastIndex = 18;
    int highPrice = 21;

    static constexpr auto JsonFields() {
        using engine::json::Field;
        using S = JigsawPieceSettings;
        return std::tuple{Field("score_ingame_need_start", &S::score_ingame_need_start),
                          Field("scoreSteps", &S::scoreSteps),
                          Field("scoreStepTop", &S::scoreStepTop),
                          Field("mergeManyFrom", &S::mergeManyFrom),
                          Field("mergeNeedFew", &S::mergeNeedFew),
                          Field("mergeNeedMany", &S::mergeNeedMany),
                          Field("lock_piece_need_lst", &S::lock_piece_need_lst),
                          Field("midPrice", &S::midPrice),
                          Field("midPriceLastIndex", &S::midPriceLastIndex),
                          Field("highPrice", &S::highPrice)};
    }
    static JigsawPieceSettings Load(const std::filesystem::path& file);
};

// The piece counters and rules: pieces collected in the dice game, the home stock they move to
// when a finished game is transferred, and the unlocks the stock pays for. A static store: the
// counters load from the bound key-value store on first use after Bind and are written at once
// on every change; a transfer and an unlock each write their keys in one commit, so a kill
// leaves the stock either before or after them. Unbound, the counters live in memory only.
class JigsawPieceCalculator {
  public:
    struct Counters {
        int piece_ingame = 0;
        int score_ingame_need = 10;
        int piece_merge_status = 0;
        int piece_out = 0;
        int current_lock_index = 0;
    };

    // `store` (when given) and the pace; the next use reloads the counters.
    static void Bind(engine::KeyValueStore* store, JigsawPieceSettings settings = {});
    static void Unbind();
    static const JigsawPieceSettings& Settings();
    // The loaded counters, for reports.
    static const Counters& Get();

    static int GetPieceOut();
    static int GetPieceIngame();
    static bool NeedPieceMerge();
    static void MarkMerge();
    static void MergePiece();
    static int GetCurrentLockIndex();
    static bool IsPieceLocked(int index);
    static int GetPieceUnlockNeed(int index);
    static void FreshPieceLockStatus(int jgisawCount);
    static bool CanShowPiece(int currentScore);
    static void AddPieceInGame(int num);
    static void NextPiece(int curreScore);
    // The threshold step for a marker group placed at `curreScore`.
    static int ScoreStep(int curreScore);
};

}  // namespace ZEPT
