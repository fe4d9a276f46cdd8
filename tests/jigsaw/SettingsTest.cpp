/*
 * Checks how the settings groups turn a base plus stored offsets into sorting orders and depths,
 * and how the settings asset is loaded. The asset tests put a JSON file into a temporary
 * directory, or take the source tree's config directory, pass it to Bind and then read through the
 * static accessors. The file is read at the first access after Bind and kept until the next Bind.
 * Since the binding is shared by the whole process, the fixture drops it after each test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "jigsaw/play/JigsawSettings.h"
#include "support/TestPaths.h"

namespace {

using namespace ZEPT;

class Settings : public ::testing::Test {
  protected:
    // The binding is static, so without this a later test would start bound to this test's
    // directory.
    void TearDown() override { JigsawSettings::Unbind(); }

    // Replaces the whole file. The temporary stream closes at the end of the statement, so the
    // text is on disk before a following Bind or read.
    void WriteAsset(const std::string& text) {
        std::ofstream(dir / "ZEPT_JigsawSettings.json") << text;
    }

    testing_support::TempDir dir{"jigsaw-settings"};
};

TEST(JigsawSettingsGroups, OrdersAndDepthsFollowTheirBase) {
    JigsawSortingOrderSettings order;
    EXPECT_EQ(order.FirstOrder(), 2);
    EXPECT_EQ(order.HoldOrder(), 2001);
    order.baseSortingOrder = 100;
    struct Case {
        const char* name;
        int value;
        int expected;
    };
    for (Case c : {Case{"FirstOrder", order.FirstOrder(), 102},
                   Case{"CompleteOrder", order.CompleteOrder(), 101},
                   Case{"FreshOrder", order.FreshOrder(), 300},
                   Case{"ScrollOrder", order.ScrollOrder(), 2100},
                   Case{"HoldOrder", order.HoldOrder(), 2101},
                   Case{"GroupFirstOrder", order.GroupFirstOrder(), 2100}})
        EXPECT_EQ(c.value, c.expected) << c.name;
    // The setter takes the final order and stores the offset from the base: 3000 - 100 = 2900.
    order.SetHoldOrder(3000);
    EXPECT_EQ(order.holdOrder, 2900);
    EXPECT_EQ(order.HoldOrder(), 3000);

    JigsawDepthSettings depth;
    EXPECT_FLOAT_EQ(depth.HoldDepth(), -10);
    EXPECT_FLOAT_EQ(depth.DropDepth(), -1);
    depth.baseDepth = 5;
    EXPECT_FLOAT_EQ(depth.HoldDepth(), -5);
    // Same rule as for the hold order: a final depth of 0 over base 5 is stored as 0 - 5 = -5.
    depth.SetDropDepth(0);
    EXPECT_FLOAT_EQ(depth.dropDepth, -5);
}

TEST(JigsawSettingsGroups, TheDefaultRangeCutsSixColumnsOfOnePointSevenThree) {
    JigsawRangeSettings range;
    EXPECT_NEAR(range.BoardRange().x / 6, 1.7333f, 1e-4f);
    EXPECT_FLOAT_EQ(range.BoardCenter().x, 0);
    Vec4 thickness = range.ClipThickness();
    EXPECT_FLOAT_EQ(thickness.x, 0.01f);
    EXPECT_FLOAT_EQ(thickness.y, 0.11f);
    EXPECT_FLOAT_EQ(thickness.w, 0);
    EXPECT_EQ(JigsawBasicSettings{}.ClipPrefab(), "");
}

TEST_F(Settings, TheShippedAssetFitsTheSixByEightGrid) {
    JigsawSettings::Bind(testing_support::SourceDir() / "config");
    engine::Log::Capture log;
    engine::Vec2 range = JigsawSettings::Range().BoardRange();
    EXPECT_FLOAT_EQ(range.x, 10.4f);
    // 10.4 * 8 / 6 is about 13.87, whereas the built-in default height is 10.4, so this also shows
    // that the asset was read.
    EXPECT_NEAR(range.y, range.x * 8 / 6, 1e-3f);  // 8 cells of BoardRange.x / 6
    EXPECT_EQ(JigsawSettings::Basic().ClipPrefab(), "JigsawClip");
    EXPECT_EQ(JigsawSettings::Basic().PiecePrefab(), "JigsawPiece");
    EXPECT_EQ(JigsawSettings::Order().HoldOrder(), 2001);
    EXPECT_FLOAT_EQ(JigsawSettings::Depth().DropDepth(), -1);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(Settings, MissingFieldsKeepTheirDefaults) {
    WriteAsset(R"({"_JigsawSortingOrderSettings":{"baseSortingOrder":100},
                   "_jigsawRangeSettings":{"boardCenterWorldPoint":[1,-2]}})");
    JigsawSettings::Bind(dir.Path());
    EXPECT_EQ(JigsawSettings::Order().FirstOrder(), 102);
    EXPECT_EQ(JigsawSettings::Order().ScrollOrder(), 2100);
    EXPECT_FLOAT_EQ(JigsawSettings::Range().BoardCenter().y, -2);
    EXPECT_FLOAT_EQ(JigsawSettings::Range().BoardRange().y, 10.4f);
    EXPECT_FLOAT_EQ(JigsawSettings::Depth().HoldDepth(), -10);
    EXPECT_EQ(JigsawSettings::Basic().CameraPrefab(), "");
}

TEST_F(Settings, AMissingOrForeignAssetLogsAndGivesNewSettings) {
    struct Case {
        const char* name;
        const char* text;  // null: no file
        const char* log;
        float dropDepth;
    };
    // The first three cases fall back to the default drop depth of -1. The last parses, so only
    // holdDepth falls back and dropDepth stays -4.
    for (Case c :
         {Case{"no file", nullptr, "is missing", -1},
          Case{"a list", "[1,2]", "JSON value: expected an object", -1},
          Case{"not JSON", "{", "JSON does not parse", -1},
          Case{"wrong kind", R"({"_jigsawDepthSettings":{"holdDepth":"deep","dropDepth":-4}})",
               "_jigsawDepthSettings.holdDepth: expected a number", -4}}) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dir / "ZEPT_JigsawSettings.json");
        if (c.text) WriteAsset(c.text);
        JigsawSettings::Bind(dir.Path());
        // Capturing starts after Bind and still sees the message, because the load happens at the
        // first accessor. The second accessor adds no line, so a failed load is not repeated
        // either.
        engine::Log::Capture log;
        EXPECT_FLOAT_EQ(JigsawSettings::Depth().DropDepth(), c.dropDepth)
            << "a field of the wrong kind leaves the others";
        EXPECT_EQ(JigsawSettings::Order().HoldOrder(), 2001);
        EXPECT_EQ(log.Count(c.log), 1);
        if (c.text) {
            EXPECT_EQ(log.Lines().size(), 1u) << "one line for the one problem";
        }
    }
    JigsawSettings::Unbind();  // never bound: no asset either
    engine::Log::Capture log;
    EXPECT_EQ(JigsawSettings::Order().FirstOrder(), 2);
    EXPECT_EQ(log.Count("is missing"), 1);
}

TEST_F(Settings, LoadedOnceAndEachGroupReadFreshAtUse) {
    WriteAsset(R"({"_jigsawDepthSettings":{"dropDepth":-2}})");
    JigsawSettings::Bind(dir.Path());
    EXPECT_FLOAT_EQ(JigsawSettings::Depth().DropDepth(), -2);
    WriteAsset(R"({"_jigsawDepthSettings":{"dropDepth":-3}})");
    EXPECT_FLOAT_EQ(JigsawSettings::Depth().DropDepth(), -2);  // kept for the run

    // The edit reaches the next read because the accessor takes the group as it now stands: base 1
    // plus offset -2 gives -1.
    JigsawSettings::Instance()._jigsawDepthSettings.baseDepth = 1;
    EXPECT_FLOAT_EQ(JigsawSettings::Depth().DropDepth(), -1);

    // Binding the same directory again discards the loaded settings, the edited base included: 0 -
    // 3 = -3.
    JigsawSettings::Bind(dir.Path());
    EXPECT_FLOAT_EQ(JigsawSettings::Depth().DropDepth(), -3);
}

}  // namespace
