/*
 * Drives a horizontal scroll view with a simulated pointer and checks the content's position, the
 * drag events and the reported scroll values. Each pointer helper also steps the world by one
 * frame, so movement and inertia advance together with the input. The content is 2000 units wider
 * than the view, so its x runs from 0 down to -2000 while the normalized position runs from 0 to
 * 1.
 */
#include "engine/ui/ScrollRect.h"

#include <gtest/gtest.h>

#include "UIRig.h"
#include "engine/ui/Button.h"

using namespace engine;

namespace {

// A 1000 x 300 view at the bottom-left with 3000 units of content starting at its left edge.
struct Strip : UIRig {
    ScrollRect* scroll;
    RectTransform* content;
    std::vector<std::string> events;
    std::vector<float> values;
    Button* button;
    int clicks = 0;

    explicit Strip(ScrollRect::MovementType type = ScrollRect::MovementType::Elastic) {
        Node& view = Panel(*canvasNode, "view", {0, 0}, {1000, 300});
        content = &view.CreateChild("content").AddComponent<RectTransform>();
        content->Place({0, 0}, {3000, 300}, {0, 0});
        scroll = &view.AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->movementType = type;
        // The listeners hold this, so a Strip has to stay where it was constructed.
        scroll->onBeginDrag.AddListener([this](const PointerEvent&) { events.push_back("begin"); });
        scroll->onDrag.AddListener([this](const PointerEvent&) { events.push_back("drag"); });
        scroll->onEndDrag.AddListener([this](const PointerEvent&) { events.push_back("end"); });
        scroll->onValueChanged.AddListener([this](Vec2 v) { values.push_back(v.x); });
        button = &Panel(content->GetNode(), "page-button", {400, 100}, {200, 100})
                      .AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
    }
    float X() const { return content->AnchoredPosition().x; }
    void Drag(Vec2 from, float dx) {
        Down(from);
        Move(from + Vec2{dx > 0 ? 20.0f : -20.0f, 0});  // past the threshold: the drag begins
        Move(from + Vec2{dx, 0});
        Up(from + Vec2{dx, 0});
    }
};

}  // namespace

TEST(ScrollRect, DragMovesContentAndReportsIt) {
    Strip s;
    s.scroll->inertia = false;
    s.Drag({800, 150}, -220);
    EXPECT_FLOAT_EQ(s.X(), -200) << "the content follows from where the drag began";
    // The first move, to 780, both begins the drag and counts as a drag. The second, to 580, moves
    // the content by 580 - 780 = -200, which is 200 / 2000 = 0.1 of the range.
    EXPECT_EQ(s.events, (std::vector<std::string>{"begin", "drag", "drag", "end"}));
    ASSERT_FALSE(s.values.empty());
    EXPECT_FLOAT_EQ(s.values.back(), 0.1f);
    EXPECT_FLOAT_EQ(s.scroll->HorizontalNormalizedPosition(), 0.1f);
    s.Frames(10);
    EXPECT_FLOAT_EQ(s.X(), -200) << "no glide without inertia";
    s.scroll->SetHorizontalNormalizedPosition(1);
    EXPECT_FLOAT_EQ(s.X(), -2000);
    EXPECT_FLOAT_EQ(s.values.back(), 1);
}

TEST(ScrollRect, ADragThatStartsOnAButtonScrollsInsteadOfClicking) {
    Strip s;
    s.Tap({500, 150});
    EXPECT_EQ(s.clicks, 1);
    EXPECT_TRUE(s.events.empty());
    s.Down({500, 150});
    EXPECT_TRUE(s.button->IsPressed());
    s.Move({470, 150});
    EXPECT_FALSE(s.button->IsPressed()) << "the drag takes the press away";
    s.Move({460, 150});
    s.Up({460, 150});
    // The button has moved along with the content and is still under the pointer at release, yet
    // no second click may come, because the drag took the press.
    EXPECT_EQ(s.clicks, 1);
    EXPECT_EQ(s.events.front(), "begin");
    EXPECT_EQ(s.events.back(), "end");
    EXPECT_LT(s.X(), 0);
}

TEST(ScrollRect, GlidesAfterReleaseAndComesToRest) {
    Strip s;
    s.Down({900, 150});
    for (int i = 1; i <= 6; ++i) s.Move({900.0f - 30 * i, 150});
    // Read before the release, since Up steps a frame of its own in which the content may already
    // glide.
    float released = s.X();
    s.Up({720, 150});
    EXPECT_LT(s.scroll->Velocity().x, 0);
    s.Frames(5);
    EXPECT_LT(s.X(), released) << "inertia carries the content on";
    s.Frames(300);
    EXPECT_EQ(s.scroll->Velocity().x, 0);
    float rest = s.X();
    s.Frames(5);
    EXPECT_EQ(s.X(), rest);
}

TEST(ScrollRect, PullPastTheEndGivesWayAndSpringsBackOrIsClamped) {
    Strip elastic;
    // The drag is spelled out here because Drag would release the pointer before the stretched
    // position could be read.
    elastic.Down({100, 150});
    elastic.Move({120, 150});
    elastic.Move({320, 150});
    float pulled = elastic.X();
    EXPECT_GT(pulled, 0);
    EXPECT_LT(pulled, 200) << "the overshoot shows less than the pull";
    elastic.Up({320, 150});
    elastic.Frames(60);
    EXPECT_EQ(elastic.X(), 0) << "springs back to the end";

    Strip clamped(ScrollRect::MovementType::Clamped);
    clamped.Drag({100, 150}, 200);
    EXPECT_EQ(clamped.X(), 0);
    // Each drag pulls 880 units once the first 20 are spent, so dragging alone gives 880, 1760 and
    // then 2640, which is past the limit of 2000. The frames after them let any glide end.
    clamped.Drag({900, 150}, -900);
    clamped.Drag({900, 150}, -900);
    clamped.Drag({900, 150}, -900);
    clamped.Frames(120);
    EXPECT_FLOAT_EQ(clamped.X(), -2000) << "stops at the right end";
}
