/*
 * Turns a piece's atlas cell into texture coordinates: cell 9 is column 2, row 1, so u runs 2/7 to
 * 3/7 and v 1/7 to 2/7.
 */
#include "jigsaw/play/JigsawClipMaskModel.h"

namespace ZEPT {

UvRect JigsawClipMaskModel::GetMaskClipUv(IntRange side, int index) {
    constexpr float n = mask_layout::kAtlasCells;
    const int cell = GetMaskCell(side, index);
    const float c = static_cast<float>(cell % mask_layout::kAtlasCells);
    const float r = static_cast<float>(cell / mask_layout::kAtlasCells);
    return {c / n, r / n, (c + 1) / n, (r + 1) / n};
}

}  // namespace ZEPT
