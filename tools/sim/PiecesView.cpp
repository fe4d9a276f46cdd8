/*
 * Copies the piece counters from the shared calculator into a JSON object, so a report keeps the
 * values of the moment it was made.
 */
#include "PiecesView.h"

#include "jigsaw/content/JigsawPieceCalculator.h"

namespace sim {

engine::json::Json PiecesState() {
    const auto& c = ZEPT::JigsawPieceCalculator::Get();
    return {{"piece_ingame", c.piece_ingame},
            {"piece_out", c.piece_out},
            {"score_ingame_need", c.score_ingame_need},
            {"piece_merge_status", c.piece_merge_status},
            {"current_lock_index", c.current_lock_index}};
}

}  // namespace sim
