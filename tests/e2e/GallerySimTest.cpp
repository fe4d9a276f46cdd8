// The gallery through the simulator: pages leafed through by drags, the menu's pages in every
// line while it shows, a locked page that offers nothing, and a picture opened by its button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SimScenarioRun.h"
#include "engine/data/Json.h"

namespace {

using engine::json::Json;

// Nothing checks for a menu here, so pass only lines in which it shows. Null means the page is not
// listed.
const Json* PageOf(const Json& line, int index) {
    for (const Json& page : line["menu"]["pages"])
        if (page["index"] == index) return &page;
    return nullptr;
}

TEST(GallerySim, DragsThroughThePagesAndOpensAPictureFromItsButton) {
    // A lock index of 3 makes page 3 the next to unlock, with page 2 playable and page 4 locked;
    // piece_out is the 2 in "2/15".
    Json store = {{"jigsaw_tutorial", 1}, {"current_lock_index", 3}, {"piece_out", 2}};
    Json steps = Json::array(
        {{{"scroll_gallery", 3}}, {{"scroll_gallery", -2}}, {{"gallery", 4}}, {{"gallery", 2}}});
    SimRun run = RunSimScenario({{"seed", 1}, {"store", store}, {"steps", steps}});
    ASSERT_EQ(run.code, 0);
    // One line for each step, plus the closing line with the store.
    ASSERT_EQ(run.lines.size(), steps.size() + 1);

    const Json& scrolled = run.lines[0];
    // Eight pages of 1080 each, 8640 in all.
    EXPECT_EQ(scrolled["menu"]["contentWidth"], 8 * 1080);
    EXPECT_EQ(scrolled["menu"]["comingSoon"], false);
    ASSERT_NE(PageOf(scrolled, 3), nullptr);
    EXPECT_EQ((*PageOf(scrolled, 3))["state"], "next");
    EXPECT_EQ((*PageOf(scrolled, 3))["progress"], "2/15");
    // An unlocked page carries a null progress instead of a full count.
    EXPECT_EQ((*PageOf(scrolled, 2))["progress"], nullptr);
    EXPECT_EQ((*PageOf(scrolled, 2))["state"], "play");

    const Json& locked = run.lines[2];
    EXPECT_EQ(locked["screens"], Json::array({"MainMenu"})) << "a locked page offers nothing";
    EXPECT_EQ((*PageOf(locked, 4))["state"], "locked");
    EXPECT_EQ((*PageOf(locked, 4))["progress"], "0/15");

    // The same step that page 4 ignored opens the picture on page 2.
    const Json& opened = run.lines[3];
    ASSERT_TRUE(opened.contains("jigsaw"));
    EXPECT_EQ(opened["jigsaw"]["index"], 2);
    EXPECT_FALSE(opened.contains("menu")) << "the menu is hidden under the picture";
}

TEST(GallerySim, APageOutsideTheGalleryIsAnError) {
    Json store = {{"jigsaw_tutorial", 1}, {"current_lock_index", 3}};
    SimRun run = RunSimScenario({{"store", store}, {"steps", Json::array({{{"gallery", 9}}})}});
    EXPECT_EQ(run.code, 2);
    // A failed run still reports the step that stopped it, as its last line.
    ASSERT_FALSE(run.lines.empty());
    EXPECT_EQ(run.lines.back()["op"], "gallery");
    // A negative index must be refused as well as one past the end.
    run = RunSimScenario({{"steps", Json::array({{{"gallery", -1}}})}});
    EXPECT_EQ(run.code, 2);
}

}  // namespace
