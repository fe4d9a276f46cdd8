/*
 * Repairs a record in two passes over its pieces. The first settles index, status and position,
 * and may send a piece back to the tray; the second counts the groups among the pieces still on
 * the board and dissolves those left with one member. The record is changed in place, and a
 * missing piece list or an empty side leaves it untouched.
 */
#include "jigsaw/play/JigsawRecordRepair.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "jigsaw/play/JigsawClip.h"
#include "jigsaw/play/JigsawClipMaskModel.h"

namespace ZEPT {

std::vector<std::string> JigsawRecordRepair::Repair(JigsawProgressData& record,
                                                    engine::Vec2 boardRange, int groupFirstOrder) {
    std::vector<std::string> fixes;
    if (!record.data || record.side.X <= 0) return fixes;
    auto& pieces = *record.data;
    auto fix = [&fixes](int i, const char* what) {
        fixes.push_back("piece " + std::to_string(i) + " " + what);
    };
    // A loose clip lies wholly on the board, as a drop would have left it.
    const float clipSize = boardRange.x / static_cast<float>(record.side.X);
    const float h = JigsawClip::HalfExtent(clipSize * JigsawClipMaskModel::ClipScale);
    // The limit for a clip's centre: on a board 600 wide with a half extent of 80, x stays within
    // -220 to 220.
    const engine::Vec2 bound{boardRange.x / 2 - h, boardRange.y / 2 - h};
    for (int i = 0; i < static_cast<int>(pieces.size()); ++i) {
        JigsawClipProgressData& piece = pieces[i];
        if (piece.Index != i) {
            piece.Index = i;
            fix(i, "index");
        }
        const int status = static_cast<int>(piece.Status);
        if (status < static_cast<int>(ClipStatus::Scroll) ||
            status > static_cast<int>(ClipStatus::Complete)) {
            piece.Status = ClipStatus::Scroll;
            fix(i, "status");
        }
        // Only a loose piece keeps a position. Clearing it elsewhere is not reported as a repair.
        if (piece.Status != ClipStatus::Board) {
            piece.BoradPosition.reset();
            continue;
        }
        auto& at = piece.BoradPosition;
        // Tested before the clamp, which would let a NaN through.
        if (!at || !std::isfinite((*at)[0]) || !std::isfinite((*at)[1]) ||
            !std::isfinite((*at)[2])) {
            piece.Status = ClipStatus::Scroll;
            at.reset();
            fix(i, "position");
            continue;
        }
        const float x = std::clamp((*at)[0], -bound.x, bound.x);
        const float y = std::clamp((*at)[1], -bound.y, bound.y);
        if (x != (*at)[0] || y != (*at)[1]) {
            (*at)[0] = x;
            (*at)[1] = y;
            fix(i, "position");
        }
    }
    // Counted only now, because the first pass may have taken members off the board.
    std::map<int, int> shared;  // group index -> loose members
    for (const auto& piece : pieces)
        if (piece.Status == ClipStatus::Board && piece.Group >= groupFirstOrder)
            ++shared[piece.Group];
    for (int i = 0; i < static_cast<int>(pieces.size()); ++i) {
        JigsawClipProgressData& piece = pieces[i];
        if (piece.Status == ClipStatus::Board && piece.Group >= groupFirstOrder &&
            shared[piece.Group] < 2) {
            // If piece 3 alone holds a group index, it becomes ungrouped with 0.
            piece.Group = 0;
            fix(i, "group");
        }
    }
    return fixes;
}

}  // namespace ZEPT
