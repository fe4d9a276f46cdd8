/*
 * Checks a slider's value handling and a grid's cell placement by reading back the rectangles they
 * write. The slider passes its value on to a fill image, by resizing it or by setting its fill
 * amount depending on the image type, and reports changes to a listener. The grid places its
 * children when a frame runs, so its settings are changed first and positions read after.
 */
#include <gtest/gtest.h>

#include "UIRig.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Slider.h"

using namespace engine;

TEST(Slider, ValueIsClampedAndShownByTheFill) {
    UIRig rig;
    Node& bar = rig.Rect(*rig.canvasNode, "bar", {0, 0}, {400, 40});
    Node& fillNode = rig.Panel(bar, "fill", {0, 0}, {0, 0});
    // Stretched over the 400 wide bar, the fill's width shows the value directly: 0.25 gives 100.
    fillNode.GetComponent<RectTransform>()->Stretch();
    auto& slider = bar.AddComponent<Slider>();
    slider.fillImage = fillNode.GetComponent<Image>();
    std::vector<float> heard;
    slider.onValueChanged.AddListener([&](float v) { heard.push_back(v); });

    slider.SetValue(0.25f);
    EXPECT_FLOAT_EQ(fillNode.GetComponent<RectTransform>()->Size().x, 100);
    // 1.5 is clamped to 1 and heard as 1; setting 1 again changes nothing, so no third entry
    // appears.
    slider.SetValue(1.5f);
    EXPECT_EQ(slider.Value(), 1);
    slider.SetValue(1);
    EXPECT_EQ(heard, (std::vector<float>{0.25f, 1}));

    // With a filled image the value goes to fillAmount as a share of the range, here 3 / 15 = 0.2.
    slider.fillImage->type = Image::Type::Filled;
    slider.maxValue = 15;
    slider.SetValueWithoutNotify(3);
    EXPECT_FLOAT_EQ(slider.fillImage->fillAmount, 0.2f);
    EXPECT_EQ(heard.size(), 2u);
}

TEST(GridLayout, PlacesActiveChildrenInRowsFromTheTopLeft) {
    UIRig rig;
    Node& grid = rig.Rect(*rig.canvasNode, "grid", {0, 0}, {430, 1000});
    auto& layout = grid.AddComponent<GridLayout>();
    layout.cellSize = {100, 50};
    layout.spacing = {10, 20};
    layout.padding = {5, 0, 0, 7};
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) {
        Node& c = rig.Rect(grid, "cell", {0, 0}, {1, 1});
        cells.push_back(c.GetComponent<RectTransform>());
    }
    cells[1]->GetNode().SetActive(false);
    // With cells[1] hidden, cells[4] has index 3, and the step from cell to cell is 110 across and
    // 70 down. Two columns put it at column 1, row 1: x = 5 + 110, y = -(7 + 70). A single row
    // puts it at column 3: x = 5 + 330. Three columns wrap it to the start of row 1.
    struct Case {
        GridLayout::Constraint constraint;
        int count;
        Vec2 fourth;  // anchored position of the fourth active child (cells[4])
    } cases[] = {
        {GridLayout::Constraint::FixedColumnCount, 2, {115, -77}},
        {GridLayout::Constraint::FixedRowCount, 1, {335, -7}},
        {GridLayout::Constraint::Flexible, 0, {5, -77}},  // (430 - 5 + 10) / 110: 3 columns
    };
    for (const Case& c : cases) {
        layout.constraint = c.constraint;
        layout.constraintCount = c.count;
        rig.Frames(1);
        EXPECT_EQ(cells[0]->AnchoredPosition(), Vec2(5, -7));
        EXPECT_EQ(cells[2]->AnchoredPosition(), Vec2(115, -7)) << "the hidden child takes no cell";
        EXPECT_EQ(cells[4]->AnchoredPosition(), c.fourth);
        EXPECT_EQ(cells[4]->Size(), Vec2(100, 50));
        EXPECT_EQ(cells[4]->AnchorMin(), Vec2(0, 1));
    }
    // A cell's top-left corner sits at the grid's top-left plus padding.
    Vec3 corners[4];
    // Index 3 is the top-left corner, the one where two rectangles of different size differ by
    // just the padding.
    cells[0]->WorldCorners(corners);
    Vec3 gridCorners[4];
    grid.GetComponent<RectTransform>()->WorldCorners(gridCorners);
    EXPECT_FLOAT_EQ(corners[3].x - gridCorners[3].x, 5);
    EXPECT_FLOAT_EQ(corners[3].y - gridCorners[3].y, -7);
}
