#pragma once
#include <array>

#include "jigsaw/content/JigsawProgressData.h"
#include "jigsaw/play/JigsawMaskLayout.h"

namespace ZEPT {

// A rectangle of texture coordinates, origin bottom-left.
struct UvRect {
    float left = 0, bottom = 0, right = 0, top = 0;
    friend bool operator==(const UvRect&, const UvRect&) = default;
};

// The table of piece shapes: the mask texture is an atlas of 7 by 7 shapes, and every piece of a
// picture takes one cell of it.
struct JigsawClipMaskModel {
    static constexpr float maskClipSize = 1.0f / mask_layout::kAtlasCells;
    static constexpr float ClipScale = mask_layout::kClipScale;
    static constexpr IntRange side6_8{mask_layout::kColumns68, mask_layout::kRows68};
    static constexpr const std::array<int, 48>& side68IndexLst = mask_layout::kSide68Cells;

    // The atlas cell of piece `index` on a grid of `side`.
    static int GetMaskCell(IntRange side, int index) {
        return mask_layout::MaskCell(side.X, side.Y, index);
    }
    static UvRect GetMaskClipUv(IntRange side, int index);
};

}  // namespace ZEPT
