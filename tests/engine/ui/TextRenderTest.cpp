/*
 * Lays out text on a 1080 x 1920 canvas and checks the resulting quads, the reuse of rendered
 * glyphs and the measured size of wrapped text. Most checks compose a frame and read vertex
 * positions straight from the draw list, while the wrapping test only measures. A quad has four
 * vertices, in the order bottom left, bottom right, top right, top left, so quad n starts at
 * vertex 4n.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Assets.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FrameComposer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/TestPaths.h"

using namespace engine;

namespace {

struct TextScene {
    // Declared before the world, so the folder is removed only after the world that loads from it
    // is gone.
    testing_support::TempDir dir;
    World world;
    Text* text;
    TextScene() {
        Bitmap digit{20, 40, std::vector<uint8_t>(20 * 40 * 4, 255)};
        // An ASSERT cannot be used in a constructor because it returns from the function, so a
        // failed save is reported with EXPECT and the set-up goes on.
        EXPECT_TRUE(SavePng(digit, (dir / "digit_3.png").string()));
        world.Get<Assets>().SetFolder(dir.Path());
        world.Get<Screen>().Resize(1080, 1920);
        Node& cn = world.CreateNode("canvas", false);
        cn.AddComponent<Canvas>();
        Node& tn = cn.CreateChild("text");
        tn.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {600, 200}, {0, 0});
        text = &tn.AddComponent<Text>();
        text->fontSize = 80;
        cn.SetActive(true);
    }
};

}  // namespace

TEST(TextRender, SpriteTagDrawsTheDigitSpriteInline) {
    TextScene s;
    s.text->text = "x<sprite=3>y";
    FrameComposer composer;
    const DrawList& list = composer.Compose(s.world);
    const Texture* digit = s.world.Get<Assets>().GetTexture("digit_3").get();
    ASSERT_EQ(list.Batches().size(), 3u) << "glyphs, sprite, glyphs";
    EXPECT_EQ(list.Batches()[1].texture, digit);
    EXPECT_NE(list.Batches()[0].texture, nullptr);
    // The sprite stands between the two glyph runs, half as wide as tall (20 x 40 picture).
    const auto& v = list.Vertices();
    // Vertices 0 to 3 are the x, 4 to 7 the sprite and 8 to 11 the y. The sprite must begin at the
    // right edge of the first run, v[1], and end at the left edge of the last, v[8].
    float spriteLeft = v[4].pos.x, spriteRight = v[5].pos.x;
    EXPECT_NEAR(spriteLeft, v[1].pos.x, 1e-3);
    EXPECT_NEAR(v[8].pos.x, spriteRight, 1e-3);
    EXPECT_NEAR((v[6].pos.y - v[5].pos.y) / (spriteRight - spriteLeft), 2, 1e-3);
    // Centred: the runs together sit symmetric about the screen centre.
    EXPECT_NEAR((v[0].pos.x + v[9].pos.x) / 2, 540, 1);
}

TEST(TextRender, GlyphsRerenderOnlyWhenTheTextChanges) {
    TextScene s;
    s.text->text = "Score";
    FrameComposer composer;
    composer.Compose(s.world);
    // Taken after the first Compose so that the first rendering is already counted; the new text
    // must then add exactly one.
    unsigned v = s.text->RenderVersion();
    const Texture* glyphs = composer.List().Batches().at(0).texture;
    s.text->color = {1, 0, 0, 1};
    composer.Compose(s.world);
    EXPECT_EQ(s.text->RenderVersion(), v);
    EXPECT_EQ(composer.List().Batches().at(0).texture, glyphs);
    EXPECT_FLOAT_EQ(composer.List().Vertices()[0].color.g, 0) << "colour is a tint, no re-render";
    s.text->text = "Score!";
    composer.Compose(s.world);
    EXPECT_EQ(s.text->RenderVersion(), v + 1);
}

TEST(TextRender, AlignmentAndLinesPlaceTheBlock) {
    TextScene s;
    s.text->text = "ab\nabcd";
    s.text->alignment = Text::HAlign::Left;
    s.text->verticalAlignment = Text::VAlign::Top;
    FrameComposer composer;
    const DrawList& list = composer.Compose(s.world);
    ASSERT_EQ(list.Batches().size(), 2u) << "one glyph texture per line";
    const auto& v = list.Vertices();
    // The 600 x 200 rectangle at the centre of the 1080 x 1920 canvas spans x 240..840, y
    // 860..1060.
    EXPECT_NEAR(v[0].pos.x, 240, 1e-3);
    EXPECT_NEAR(v[4].pos.x, 240, 1e-3);
    EXPECT_NEAR(v[3].pos.y, 1060, 1e-3);
    EXPECT_LT(v[7].pos.y, v[3].pos.y) << "the second line is lower";
    EXPECT_GT(v[5].pos.x - v[4].pos.x, v[1].pos.x - v[0].pos.x) << "and longer";

    s.text->alignment = Text::HAlign::Right;
    s.text->verticalAlignment = Text::VAlign::Bottom;
    const DrawList& right = composer.Compose(s.world);
    // Vertices 1 and 5 are the right edges of the two lines. Vertex 4 is the bottom of the second
    // line, which has to rest on the rectangle's lower edge.
    EXPECT_NEAR(right.Vertices()[1].pos.x, 840, 1e-3);
    EXPECT_NEAR(right.Vertices()[5].pos.x, 840, 1e-3);
    EXPECT_NEAR(right.Vertices()[4].pos.y, 860, 1e-3);
}

TEST(TextRender, WrappingBreaksAtSpacesToFitTheWidth) {
    TextScene s;  // 600 units wide, 80 units text
    s.text->wrap = true;
    auto heightOf = [&](const char* text) {
        s.text->text = text;
        return s.text->PreferredSize().y;
    };
    // The height of n lines is one + (n - 1) * skip. Measuring both lets the loop turn a height
    // back into a line count without knowing the font's metrics.
    const float one = heightOf("a"), skip = heightOf("a\na") - one;
    // Sprites are half as wide as tall: ten of them and ten more pass the width.
    std::string ten;
    for (int i = 0; i < 10; ++i) ten += "<sprite=3>";
    const std::string tenSprites = ten + " " + ten;
    struct Case {
        const char* text;
        int lines;
    };
    // The first element names its type so that the list's type can be deduced from it. The cases
    // cover wrapping, a given line break, a word too wide for the box, which keeps a line to
    // itself, and a sprite number too large for a 32-bit int.
    for (Case c : {Case{"short", 1},
                   {"one two three four five six", 2},
                   {"one two\nthree", 2},
                   {"Unbreakablewordwiderthanthebox end", 2},
                   {"x<sprite=3> y<sprite=3>", 1},
                   {tenSprites.c_str(), 2},
                   {"<sprite=99999999999>", 1}}) {
        const float h = heightOf(c.text);
        EXPECT_EQ(static_cast<int>(std::lround((h - one) / skip)) + 1, c.lines) << c.text;
        // The unbreakable word may stick out of the box, so its case is left out of the width
        // check.
        if (c.lines > 1 && c.text[0] != 'U') {
            EXPECT_LE(s.text->PreferredSize().x, 600) << c.text;
        }
    }
    // A narrower rectangle wraps again.
    const float wide = heightOf("one two three");
    // The text stays the same, so the extra height can only come from measuring against the new
    // width of 250.
    s.text->GetComponent<RectTransform>()->SetSizeDelta({250, 200});
    EXPECT_GT(s.text->PreferredSize().y, wide + skip / 2);
}
