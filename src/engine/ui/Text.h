#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

// The fonts texts draw with, opened on first use at each pixel size and shared by a world's
// texts, and the sprites that "<sprite=N>" tags name.
class TextFonts : public System {
  public:
    static constexpr Phase kPhase = Phase::Late;
    // The system font folder of the fonts-dejavu-core package, overridable by settings.
    std::string folder = "/usr/share/fonts/truetype/dejavu";
    std::string regularFile = "DejaVuSans.ttf";
    std::string boldFile = "DejaVuSans-Bold.ttf";
    // "{0}" becomes the tag's number; the name is looked up in the world's Assets.
    std::string spriteNamePattern = "digit_{0}";

    struct Metrics {
        int height = 0, ascent = 0, lineSkip = 0;
    };
    TextFonts();
    ~TextFonts() override;
    // False (logged once per font file and size) when the font cannot be opened.
    bool GetMetrics(bool bold, int pixelSize, Metrics& out);
    // Width in pixels of one line of text; 0 when it cannot be measured.
    int LineWidth(bool bold, int pixelSize, const std::string& utf8);
    // White glyphs of one line of text on a transparent ground; null when it cannot be drawn.
    TexturePtr RenderLine(bool bold, int pixelSize, const std::string& utf8);
    std::string SpriteName(int index) const;
    void Tick(World&, float) override {}

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Text drawn over its RectTransform: size in canvas units, colour, alignment, lines split at
// '\n' and, when `wrap` is set, at the spaces that keep each line within the rectangle's width,
// and inline "<sprite=N>" tags drawing sprite N of the pattern in TextFonts. Each line of glyphs
// is rendered once into a texture and re-rendered only when the text, size, style or wrapping
// width change.
class Text : public Graphic {
  public:
    enum class HAlign { Left, Center, Right };
    enum class VAlign { Top, Middle, Bottom };
    std::string text;
    float fontSize = 36;
    bool bold = false;
    bool wrap = false;
    HAlign alignment = HAlign::Center;
    VAlign verticalAlignment = VAlign::Middle;

    void EmitUI(DrawList& out, float alpha) const override;
    // Width and height the laid-out text takes, in canvas units.
    Vec2 PreferredSize() const;
    // Bumped each time the glyph textures are rebuilt.
    unsigned RenderVersion() const { return renderVersion_; }

  private:
    struct Run {
        TexturePtr glyphs;  // a run of text, or
        SpritePtr sprite;   // an inline sprite
        int line;
        float x, y, w, h;  // canvas units from the line's start and the block's top, y up
    };
    void Layout() const;
    // The text with the spaces where lines must break to fit `width` turned into '\n'.
    std::string Wrapped(TextFonts& fonts, int pixelSize, float unit, float ascent,
                        float width) const;
    // The sprite a tag names, when it has a picture to draw.
    SpritePtr InlineSprite(TextFonts& fonts, int index) const;

    mutable std::vector<Run> runs_;
    mutable std::vector<float> lineWidths_;
    mutable Vec2 size_{0, 0};
    mutable std::string laidText_;
    mutable int laidPixelSize_ = -1;
    mutable bool laidBold_ = false;
    mutable float laidWidth_ = -1;  // the wrapping width, or -1 without wrapping
    mutable unsigned renderVersion_ = 0;
    mutable float lineSkip_ = 0;
};

}  // namespace engine
