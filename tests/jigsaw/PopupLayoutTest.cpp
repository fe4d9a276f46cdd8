// The popups' layout on the real scene: messages and buttons stay inside the white body of their
// panel, the completion popup's buttons stand as a centred row, and its ribbon clears the
// picture's title.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/app/SceneManager.h"
#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/PopupKit.h"
#include "jigsaw/JigsawSceneFixture.h"
#include "jigsaw/content/JigsawCompletePopup.h"

namespace {

using engine::Node;

// World bounds of a node's rectangle.
struct Box {
    float left, bottom, right, top;
    float CenterX() const { return (left + right) / 2; }
};
Box BoxOf(const Node& node) {
    engine::Vec3 c[4];
    node.GetComponent<engine::RectTransform>()->WorldCorners(c);
    return {c[0].x, c[0].y, c[2].x, c[2].y};
}
// What a text draws: its laid-out block centred in its rectangle.
Box DrawnBox(const Node& node) {
    const Box r = BoxOf(node);
    const auto* rt = node.GetComponent<engine::RectTransform>();
    const float scale = (r.right - r.left) / rt->Size().x;
    const engine::Vec2 size = node.GetComponent<engine::Text>()->PreferredSize() * scale;
    const float cx = r.CenterX(), cy = (r.bottom + r.top) / 2;
    return {cx - size.x / 2, cy - size.y / 2, cx + size.x / 2, cy + size.y / 2};
}

struct PopupLayoutTest : testing_support::JigsawSceneFixture {
    Node& Find(const std::string& path) {
        Node* node = World().Get<engine::SceneManager>().ActiveSceneRoot()->Find(path);
        EXPECT_NE(node, nullptr) << path;
        return *node;
    }
    // `box` lies inside the panel's white body less `margin` reference units on each side.
    void ExpectInBody(const Node& panel, const Box& box, const std::string& what,
                      float margin = 20) {
        const Box p = BoxOf(panel);
        const float unit =
            (p.right - p.left) / panel.GetComponent<engine::RectTransform>()->Size().x;
        const float inset = (game::ui::kPanelShadow + margin) * unit;
        EXPECT_GE(box.left, p.left + inset) << what;
        EXPECT_LE(box.right, p.right - inset) << what;
        EXPECT_GE(box.bottom, p.bottom + inset) << what;
        EXPECT_LE(box.top, p.top - inset) << what;
    }
};

const std::string kCanvas = "JigsawManager/_jigsaw_canvas/";

TEST_F(PopupLayoutTest, MessagesAndTheirButtonsFitTheirPanels) {
    Start({{"current_lock_index", 2}});
    ZEPT::JigsawManager::GameOpen(World(), 50);  // never loaded: the network issue popup
    host.Advance(0.5f);
    Node& issue = Find("Canvas/NetworkIssuePopUp/Panel");
    ASSERT_TRUE(issue.ActiveInHierarchy());
    ExpectInBody(issue, DrawnBox(*issue.Find("Message")), "network issue message");
    ExpectInBody(issue, BoxOf(*issue.Find("Back")), "network issue button");
    ASSERT_TRUE(PressButton("Canvas/NetworkIssuePopUp/Panel/Back"));
    host.Advance(0.5f);

    // Picture 2 is locked: Next on the completion popup opens the no-piece popup.
    ASSERT_TRUE(Open(1));
    Solve();
    host.Advance(2.1f);
    ASSERT_TRUE(PressButton(kCanvas + "JigsawCompletePopup/Panel/Next"));
    host.Advance(1);
    Node& noPiece = Find(kCanvas + "JigsawNoPiecePopup/Panel");
    ASSERT_TRUE(noPiece.ActiveInHierarchy());
    ExpectInBody(noPiece, DrawnBox(*noPiece.Find("Message")), "no-piece message");
    for (const char* name : {"Back", "Next"})
        ExpectInBody(noPiece, BoxOf(*noPiece.Find(name)), name);
}

TEST_F(PopupLayoutTest, CompletionButtonsStandAsACentredRowUnderARibbonClearOfTheTitle) {
    Start();
    ASSERT_TRUE(Open(1));
    Solve();
    host.Advance(2.1f);
    auto& popup = CompletePopup();
    Node& panel = Find(kCanvas + "JigsawCompletePopup/Panel");
    const Box p = BoxOf(panel);
    std::vector<Box> row;
    for (Node* b : popup.scaleShowBtnLst) {
        row.push_back(BoxOf(*b));
        ExpectInBody(panel, row.back(), b->Name(), 30);
    }
    ASSERT_EQ(row.size(), 3u);
    for (size_t i = 1; i < row.size(); ++i)
        EXPECT_GT(row[i].left, row[i - 1].right) << "apart, left to right in list order";
    EXPECT_NEAR((row.front().left + row.back().right) / 2, p.CenterX(), 0.5f);
    EXPECT_LT(BoxOf(*panel.Find("Ribbon")).top, BoxOf(Find(kCanvas + "Title")).bottom)
        << "the ribbon clears the picture's title";

    // Whichever buttons show, the row is centred: the picture shown again with Home alone.
    ASSERT_TRUE(PressButton(kCanvas + "JigsawCompletePopup/Panel/Home"));
    host.Advance(1);
    popup.nextButton->GetNode().SetActive(false);
    popup.restartButton->GetNode().SetActive(false);
    ASSERT_TRUE(Open(1));
    host.Advance(2.1f);
    ASSERT_EQ(popup.CloseStatus(), "show_complete_to_home");
    const Box home = BoxOf(popup.homeButton->GetNode());
    EXPECT_NEAR(home.CenterX(), p.CenterX(), 0.5f);
    ExpectInBody(panel, home, "home alone", 30);
}

}  // namespace
