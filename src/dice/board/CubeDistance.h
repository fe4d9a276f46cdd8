#pragma once
#include <algorithm>
#include <cstdlib>

// Square ranges on the board: lower bound inclusive, upper bound exclusive.
struct CubeDistance {
    static bool IsCubeRange(float x1, float y1, float x2, float y2, float range) {
        const float r = std::abs(range);
        return -r <= x1 - x2 && x1 - x2 < r && -r <= y1 - y2 && y1 - y2 < r;
    }
    static int CalDistance(int x1, int y1, int x2, int y2) {
        return std::max(std::abs(x1 - x2), std::abs(y1 - y2));
    }
};
