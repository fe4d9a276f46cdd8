/*
 * Keeps the counters of earned jigsaw pieces and spends them on unlocking pictures. During a dice
 * game, CanShowPiece compares the score with a threshold that NextPiece raises, and AddPieceInGame
 * counts what was collected. MergePiece moves those pieces to the outside stock, from which
 * FreshPieceLockStatus pays for pictures in index order. The counters are read from the bound
 * store at first use and written back by each method that changes them.
 */
#include "jigsaw/content/JigsawPieceCalculator.h"

#include <string>

#include "core/Saturating.h"
#include "engine/core/Log.h"
#include "engine/store/Files.h"
#include "engine/store/KeyValueStore.h"

namespace ZEPT {

namespace {

struct Binding {
    engine::KeyValueStore* store = nullptr;
    JigsawPieceSettings settings;
    bool loaded = false;
    JigsawPieceCalculator::Counters counters;
};

Binding& binding() {
    static Binding b;
    return b;
}

JigsawPieceCalculator::Counters& counters() {
    Binding& b = binding();
    if (!b.loaded) {
        b.loaded = true;
        auto& c = b.counters;
        c = {};
        // The configured start value serves as the fallback below, so a store without this key
        // begins with it.
        c.score_ingame_need = b.settings.score_ingame_need_start;
        if (auto* s = b.store) {
            c.piece_ingame = s->GetInt("piece_ingame", c.piece_ingame);
            c.score_ingame_need = s->GetInt("score_ingame_need", c.score_ingame_need);
            c.piece_merge_status = s->GetInt("piece_merge_status", c.piece_merge_status);
            c.piece_out = s->GetInt("piece_out", c.piece_out);
            c.current_lock_index = s->GetInt("current_lock_index", c.current_lock_index);
        }
    }
    return b.counters;
}

void commit(const engine::KeyValueBatch& batch) {
    if (auto* s = binding().store) s->Commit(batch);
}

void storeInt(const char* key, int value) {
    if (auto* s = binding().store) s->SetInt(key, value);
}

}  // namespace

JigsawPieceSettings JigsawPieceSettings::Load(const std::filesystem::path& file) {
    auto text = engine::files::ReadAll(file.string());
    // An unreadable file is logged and gives the built-in default settings, so the caller still
    // gets a usable object.
    if (!text) {
        engine::Log::Error("Piece settings not loaded: cannot read " + file.string());
        return {};
    }
    return engine::json::ReadConfig<JigsawPieceSettings>(*text, file.string());
}

void JigsawPieceCalculator::Bind(engine::KeyValueStore* store, JigsawPieceSettings settings) {
    // Clearing the loaded flag makes the next access read the counters from the new store, with
    // these settings for their defaults.
    binding() = Binding{store, std::move(settings), false, {}};
}

void JigsawPieceCalculator::Unbind() {
    binding() = Binding{};
}

const JigsawPieceSettings& JigsawPieceCalculator::Settings() {
    return binding().settings;
}

const JigsawPieceCalculator::Counters& JigsawPieceCalculator::Get() {
    return counters();
}

int JigsawPieceCalculator::GetPieceOut() {
    return counters().piece_out;
}

int JigsawPieceCalculator::GetPieceIngame() {
    return counters().piece_ingame;
}

bool JigsawPieceCalculator::NeedPieceMerge() {
    return counters().piece_merge_status == 1;
}

void JigsawPieceCalculator::MarkMerge() {
    auto& c = counters();
    // With nothing collected there is nothing to move, so no merge is marked.
    if (c.piece_ingame <= 0) return;
    c.piece_merge_status = 1;
    storeInt("piece_merge_status", 1);
}

// Moves the in-game pieces to the stock and sets up the next round. With 3 in game and 10 in
// stock, the stock becomes 13 and the in-game count 0. The five values go into one commit, so the
// store does not get the pieces taken from one counter without their arrival in the other. The
// merge mark is cleared here but not tested.
void JigsawPieceCalculator::MergePiece() {
    auto& c = counters();
    const Binding& b = binding();
    const int moved = c.piece_ingame;
    c.piece_out = SaturatingAdd(c.piece_out, moved);
    c.piece_ingame = 0;
    // The next threshold depends on how many pieces were just moved: a count equal to
    // mergeManyFrom already takes mergeNeedMany.
    c.score_ingame_need =
        moved < b.settings.mergeManyFrom ? b.settings.mergeNeedFew : b.settings.mergeNeedMany;
    c.piece_merge_status = 0;
    engine::KeyValueBatch batch;
    batch.SetInt("piece_ingame", c.piece_ingame)
        .SetInt("score_ingame_need", c.score_ingame_need)
        .SetInt("piece_ingame_pre", moved)
        .SetInt("piece_out", c.piece_out)
        .SetInt("piece_merge_status", c.piece_merge_status);
    commit(batch);
    engine::Log::Info("MergePiece moved " + std::to_string(moved) + " piece_out " +
                      std::to_string(c.piece_out));
}

int JigsawPieceCalculator::GetCurrentLockIndex() {
    return counters().current_lock_index;
}

bool JigsawPieceCalculator::IsPieceLocked(int index) {
    // The lock index is the first locked picture: at 3, pictures 0 to 2 are open and 3 onwards are
    // locked.
    return index >= counters().current_lock_index;
}

// The list prices the first pictures, then midPrice holds up to and including midPriceLastIndex,
// then highPrice. With 5 list entries and a last index of 9, pictures 0 to 4 have their own price,
// 5 to 9 cost midPrice and 10 onwards highPrice.
int JigsawPieceCalculator::GetPieceUnlockNeed(int index) {
    const JigsawPieceSettings& s = binding().settings;
    if (index < 0) return s.highPrice;
    if (index < static_cast<int>(s.lock_piece_need_lst.size())) return s.lock_piece_need_lst[index];
    return index <= s.midPriceLastIndex ? s.midPrice : s.highPrice;
}

// Buys pictures in order for as long as the stock covers the next price. With 25 pieces, a price
// of 10 each and the lock index at 0 of 10 pictures, it unlocks two, leaving 5 pieces and the
// index at 2.
void JigsawPieceCalculator::FreshPieceLockStatus(int jgisawCount) {
    auto& c = counters();
    // The count is tested after the first pass: with every picture unlocked, a covering stock
    // still pays for the next index, which a longer catalogue will show.
    do {
        const int price = GetPieceUnlockNeed(c.current_lock_index);
        // A price of zero or less from a bad configuration would never stop.
        if (price <= 0 || c.piece_out < price) break;
        c.piece_out -= price;
        c.current_lock_index = SaturatingAdd(c.current_lock_index, 1);
    } while (c.current_lock_index < jgisawCount);
    engine::KeyValueBatch batch;
    // Stock and lock index are saved together, so that pieces are not stored as spent without the
    // picture they paid for.
    batch.SetInt("piece_out", c.piece_out).SetInt("current_lock_index", c.current_lock_index);
    commit(batch);
}

bool JigsawPieceCalculator::CanShowPiece(int currentScore) {
    const int need = counters().score_ingame_need;
    engine::Log::Debug("CanShowPiece score_ingame_need " + std::to_string(need) + " currentScore " +
                       std::to_string(currentScore));
    // The score has to pass the threshold: with a need of 100, a score of 100 is not enough and
    // 101 is.
    return need < currentScore;
}

void JigsawPieceCalculator::AddPieceInGame(int num) {
    auto& c = counters();
    c.piece_ingame = SaturatingAdd(c.piece_ingame, num);
    storeInt("piece_ingame", c.piece_ingame);
    engine::Log::Info("AddPieceInGame " + std::to_string(num) + " piece_ingame " +
                      std::to_string(c.piece_ingame));
}

int JigsawPieceCalculator::ScoreStep(int curreScore) {
    const JigsawPieceSettings& s = binding().settings;
    // The first row whose bound lies above the score wins, so the rows have to be in rising order
    // of Below. A score equal to a bound falls to the next row, and one past them all takes
    // scoreStepTop.
    for (const auto& row : s.scoreSteps)
        if (curreScore < row.Below) return row.Step;
    return s.scoreStepTop;
}

void JigsawPieceCalculator::NextPiece(int curreScore) {
    auto& c = counters();
    // The step is added to the old threshold, not to the score. With a need of 300, a score of 900
    // and a step of 200, the need becomes 500, which the score already passes, so another piece
    // can be shown at once.
    c.score_ingame_need = SaturatingAdd(c.score_ingame_need, ScoreStep(curreScore));
    storeInt("score_ingame_need", c.score_ingame_need);
    engine::Log::Info("NextPiece score " + std::to_string(curreScore) + " score_ingame_need " +
                      std::to_string(c.score_ingame_need));
}

}  // namespace ZEPT
