#pragma once
// The layout of the piece-shape atlas, shared by the game and the art generator that draws the
// atlas, so the shapes always sit in the cells the pieces look up. Plain constants only.
#include <array>

namespace ZEPT::mask_layout {

// The atlas holds 7 by 7 piece shapes.
inline constexpr int kAtlasCells = 7;
// A clip's quad is this many cells wide: the picture reaches (ClipScale - 1) / 2 of a cell past
// the piece's own cell on every side, room for the tabs.
inline constexpr float kClipScale = 1.8717948f;
// The atlas cell of each piece of a 6 by 8 grid, by piece index (row * 6 + column).
inline constexpr int kColumns68 = 6, kRows68 = 8;
inline constexpr std::array<int, 48> kSide68Cells = {
    48, 41, 34, 27, 20, 13, 0,  1,  2,  3,  4,  5,  7,  8,  9,  10, 11, 12, 14, 15, 16, 17, 18, 19,
    21, 22, 23, 24, 25, 26, 28, 29, 30, 31, 32, 33, 35, 36, 37, 38, 39, 40, 42, 43, 44, 45, 46, 47};

// The atlas cell of piece `index` on a grid of `columns` by `rows`; cells count from the bottom
// left, row by row.
constexpr int MaskCell(int columns, int rows, int index) {
    if (columns == kColumns68 && rows == kRows68 && index >= 0 &&
        index < static_cast<int>(kSide68Cells.size()))
        index = kSide68Cells[index];
    constexpr int n = kAtlasCells * kAtlasCells;
    index %= n;
    return index < 0 ? index + n : index;
}

}  // namespace ZEPT::mask_layout
