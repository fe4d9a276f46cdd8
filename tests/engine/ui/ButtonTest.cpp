/*
 * Drives buttons and a toggle with simulated presses on a UIRig scene and checks which listeners
 * run and what the nodes look like afterwards. The ray cast tests build two overlapping buttons,
 * change one thing about them, then tap a shared point or list the hits there, so sibling order,
 * canvas order and canvas groups decide the outcome. The click tests send down, move and up
 * separately, because a click depends on where both ends of the press fall. Results are collected
 * through listeners that write to local counters or lists.
 */
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <functional>

#include "UIRig.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Toggle.h"

using namespace engine;

namespace {

// Two buttons overlapping at (150, 150); "top" is the later sibling, so it draws over "bottom".
struct Stack : UIRig {
    Button* bottom;
    Button* top;
    int bottomClicks = 0, topClicks = 0;
    // The listeners capture this, so a Stack has to stay where it was built; a copy's buttons
    // would still count into the first one.
    Stack() {
        bottom = &Panel(*canvasNode, "bottom", {0, 0}, {200, 200}).AddComponent<Button>();
        top = &Panel(*canvasNode, "top", {100, 100}, {200, 200}).AddComponent<Button>();
        bottom->onClick.AddListener([this] { ++bottomClicks; });
        top->onClick.AddListener([this] { ++topClicks; });
    }
};

// Relies on RaycastAll putting the topmost hit first, and turns an empty result into "none" so
// that a miss can be compared like a name.
std::string TopName(UIRig& rig, Vec2 p) {
    auto hits = rig.Events().RaycastAll(p);
    return hits.empty() ? "none" : hits.front().node->Name();
}

}  // namespace

TEST(UIRaycast, WhichButtonAClickReaches) {
    // Each change is applied to a fresh Stack before one tap at (150, 150), a point inside both
    // bottom (0 to 200) and top (100 to 300). Two zeros mean the tap was swallowed: the top button
    // took it without clicking and did not pass it on.
    struct Case {
        const char* name;
        std::function<void(Stack&)> change;
        int wantTop, wantBottom;
    } cases[] = {
        {"the topmost button wins", [](Stack&) {}, 1, 0},
        {"a canvas group that does not block lets the click through",
         [](Stack& s) { s.top->GetNode().AddComponent<CanvasGroup>().blocksRaycasts = false; }, 0,
         1},
        {"a hidden button is skipped", [](Stack& s) { s.top->GetNode().SetActive(false); }, 0, 1},
        {"a button scaled to nothing (the first frame of a pop-in) covers no point",
         [](Stack& s) {
             s.top->GetNode().SetLocalScale({0, 0, 0});
         },
         0, 1},
        {"a graphic that is no ray cast target is skipped",
         [](Stack& s) { s.top->GetComponent<Image>()->raycastTarget = false; }, 0, 1},
        {"a non-interactable button does nothing and still blocks",
         [](Stack& s) { s.top->interactable = false; }, 0, 0},
        {"so does one in a non-interactable canvas group",
         [](Stack& s) { s.top->GetNode().AddComponent<CanvasGroup>().interactable = false; }, 0, 0},
        {"a group that ignores its parents is not held back by them",
         [](Stack& s) {
             // This group alone would hold back both buttons. The top one escapes through its own
             // group, while bottom stays at 0 because it is still covered.
             s.canvasNode->AddComponent<CanvasGroup>().interactable = false;
             s.top->GetNode().AddComponent<CanvasGroup>().ignoreParentGroups = true;
         },
         1, 0},
        {"the higher sorting order of another overlay canvas is on top",
         [](Stack& s) {
             // The front button fills the whole screen at order 1, so it would take the tap and
             // leave both counts at 0 if our canvas were not raised to 2.
             Node& n = s.world.CreateNode("front");
             n.AddComponent<Canvas>().sortingOrder = 1;
             Node& b = s.Panel(n, "front-button", {0, 0}, {1080, 1920});
             b.AddComponent<Button>();
             s.canvas->sortingOrder = 2;  // ... unless ours is raised above it
         },
         1, 0},
    };
    for (const Case& c : cases) {
        Stack s;
        c.change(s);
        // Lets a frame run with the change in place before the tap is sent.
        s.Frames(1);
        s.Tap({150, 150});
        EXPECT_EQ(s.topClicks, c.wantTop) << c.name;
        EXPECT_EQ(s.bottomClicks, c.wantBottom) << c.name;
    }
}

TEST(UIRaycast, OrdersHitsTopmostFirstAcrossCanvases) {
    Stack s;
    Node& n = s.world.CreateNode("front");
    n.AddComponent<Canvas>().sortingOrder = 1;
    // The cover ends at 120, so (110, 110) lies in all three rectangles, while (250, 250) is past
    // both it and bottom (which ends at 200) and meets top alone.
    s.Panel(n, "cover", {0, 0}, {120, 120});
    std::vector<std::string> names;
    for (auto& h : s.Events().RaycastAll({110, 110})) names.push_back(h.node->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"cover", "top", "bottom"}));
    EXPECT_EQ(TopName(s, {250, 250}), "top");
    EXPECT_EQ(TopName(s, {500, 500}), "none");
    EXPECT_TRUE(s.input.IsOverUI({50, 50})) << "the event system answers Input's question";
    EXPECT_FALSE(s.input.IsOverUI({500, 500}));
}

TEST(Button, ShowsPressedAndClicksOnlyOnReleaseOverIt) {
    UIRig rig;
    Node& b = rig.Panel(*rig.canvasNode, "button", {100, 100}, {200, 100});
    Node& face = rig.Panel(b, "face", {0, 8}, {200, 92});
    auto& button = b.AddComponent<Button>();
    button.pressTarget = &face;
    // The offset is added to the face's resting position: (0, 8) becomes (0, 2) while pressed and
    // must return to (0, 8) on release.
    button.pressedOffset = {0, -6};
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });

    rig.Down({150, 150});
    EXPECT_TRUE(button.IsPressed());
    EXPECT_EQ(face.GetComponent<RectTransform>()->AnchoredPosition(), Vec2(0, 2));
    EXPECT_EQ(clicks, 0) << "a press alone does not click";
    rig.Up({150, 150});
    EXPECT_FALSE(button.IsPressed());
    EXPECT_EQ(face.GetComponent<RectTransform>()->AnchoredPosition(), Vec2(0, 8));
    EXPECT_EQ(clicks, 1);

    // A click needs both ends of the press on the button, so leaving before release and arriving
    // after the press are tried in turn. The closing tap shows that neither broken sequence leaves
    // state behind that would block a later click.
    rig.Down({150, 150});
    rig.Move({600, 600});
    rig.Up({600, 600});
    EXPECT_EQ(clicks, 1) << "released away from the button";
    rig.Down({600, 600});
    rig.Move({150, 150});
    rig.Up({150, 150});
    EXPECT_EQ(clicks, 1) << "pressed elsewhere";
    rig.Tap({150, 150});
    EXPECT_EQ(clicks, 2);
}

TEST(Toggle, ClickFlipsItAndItsGraphics) {
    UIRig rig;
    Node& t = rig.Panel(*rig.canvasNode, "audio", {0, 0}, {100, 100});
    Node& on = t.CreateChild("on");
    Node& off = t.CreateChild("off");
    auto& toggle = t.AddComponent<Toggle>();
    toggle.onGraphic = &on;
    toggle.offGraphic = &off;
    std::vector<bool> heard;
    toggle.onValueChanged.AddListener([&](bool v) { heard.push_back(v); });
    // Updates the graphics but stays out of heard, which is why the list checked at the end begins
    // with the tap's false.
    toggle.SetIsOnWithoutNotify(true);
    EXPECT_TRUE(on.ActiveSelf());
    EXPECT_FALSE(off.ActiveSelf());
    rig.Tap({50, 50});
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_FALSE(on.ActiveSelf());
    EXPECT_TRUE(off.ActiveSelf());
    toggle.SetIsOn(false);  // no change, no news
    toggle.SetIsOn(true);
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}
