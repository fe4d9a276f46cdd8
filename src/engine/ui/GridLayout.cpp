/*
 * Places a node's active children in a grid by giving each a top-left anchor and pivot, the cell
 * size and an offset. Enabled grids register with UILayout, which rebuilds them each frame, and
 * Rebuild asks Columns how many cells make a row.
 */
#include "engine/ui/GridLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

void GridLayout::OnEnable() {
    GetWorld().Get<UILayout>().Register(this);
}
void GridLayout::OnDisable() {
    GetWorld().Get<UILayout>().Unregister(this);
}

int GridLayout::Columns(int cells) const {
    int count = std::max(1, constraintCount);
    switch (constraint) {
        case Constraint::FixedColumnCount:
            return count;
        case Constraint::FixedRowCount:
            // Rounds up, so the cells fit the given number of rows: 7 cells in 3 rows need (7 + 2)
            // / 3 = 3 columns.
            return std::max(1, (cells + count - 1) / count);
        case Constraint::Flexible:
            break;
    }
    auto* rt = GetNode().GetComponent<RectTransform>();
    float width = rt ? rt->Size().x - padding.left - padding.right : 0;
    // The last column needs no gap after it, so one spacing is added to the width: 320 with cells
    // of 100 and gaps of 10 gives 330 / 110 = 3. The minimum of 1 keeps Rebuild's division valid.
    return std::max(1,
                    static_cast<int>(std::floor((width + spacing.x) / (cellSize.x + spacing.x))));
}

void GridLayout::Rebuild() {
    std::vector<RectTransform*> cells;
    Node& n = GetNode();
    for (int i = 0; i < n.ChildCount(); ++i) {
        Node* child = n.GetChild(i);
        auto* rt = child->GetComponent<RectTransform>();
        if (rt && child->ActiveSelf()) cells.push_back(rt);
    }
    int columns = Columns(static_cast<int>(cells.size()));
    const Vec2 corner{0, 1};
    for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
        // With 3 columns, cell 4 lands in column 1 of row 1. Rows go to negative y because offsets
        // run upwards from the top corner.
        int col = i % columns, row = i / columns;
        Vec2 pos{padding.left + col * (cellSize.x + spacing.x),
                 -(padding.top + row * (cellSize.y + spacing.y))};
        RectTransform& rt = *cells[i];
        // Only touch what changed, so a settled grid leaves transforms (and their caches) alone.
        if (rt.AnchorMin() != corner || rt.AnchorMax() != corner || rt.Pivot() != corner ||
            rt.SizeDelta() != cellSize || rt.AnchoredPosition() != pos)
            rt.Place(corner, cellSize, pos);
    }
}

}  // namespace engine
