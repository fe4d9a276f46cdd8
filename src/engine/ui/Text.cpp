/*
 * Draws text with inline sprites as textured quads, using SDL_ttf for the glyphs. TextFonts opens
 * fonts on demand and measures or renders single lines in pixels. Text::Layout wraps the string,
 * splits it at line ends and sprite tags, and stores the pieces as runs in canvas units relative
 * to the top left of the text block. PreferredSize and EmitUI both call Layout first, which
 * returns early while its inputs are unchanged; EmitUI then adds alignment, colour and the node's
 * transform.
 */
#include "engine/ui/Text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/render/Assets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Holds the open fonts, one for each pair of bold flag and pixel size, since an SDL_ttf font is
// opened at a fixed size.
struct TextFonts::Impl {
    std::map<std::pair<bool, int>, TTF_Font*> fonts;
    // Pairs that could not be opened, so the file is not tried again and the error is logged once
    // rather than at every layout.
    std::set<std::pair<bool, int>> failed;
    bool ttf = false;

    TTF_Font* Open(const TextFonts& owner, bool bold, int size) {
        auto key = std::make_pair(bold, size);
        if (auto it = fonts.find(key); it != fonts.end()) return it->second;
        if (!ttf || failed.count(key)) return nullptr;
        std::string path = owner.folder + "/" + (bold ? owner.boldFile : owner.regularFile);
        TTF_Font* font = TTF_OpenFont(path.c_str(), size);
        if (!font) {
            failed.insert(key);
            Log::Error("Text: cannot open font " + path + ": " + TTF_GetError());
            return nullptr;
        }
        fonts.emplace(key, font);
        return font;
    }
};

TextFonts::TextFonts() : impl_(std::make_unique<Impl>()) {
    // SDL_ttf counts its users, so every world may start and stop it.
    impl_->ttf = TTF_Init() == 0;
    if (!impl_->ttf)
        Log::Error(std::string("Text: cannot start the font library: ") + TTF_GetError());
}

TextFonts::~TextFonts() {
    // Fonts must be closed while the library is still running, so this comes before TTF_Quit.
    for (auto& [key, font] : impl_->fonts) TTF_CloseFont(font);
    if (impl_->ttf) TTF_Quit();
}

bool TextFonts::GetMetrics(bool bold, int pixelSize, Metrics& out) {
    TTF_Font* font = impl_->Open(*this, bold, pixelSize);
    // When no font can be opened, `out` is left untouched and only the result tells the caller.
    if (font) out = {TTF_FontHeight(font), TTF_FontAscent(font), TTF_FontLineSkip(font)};
    return font != nullptr;
}

int TextFonts::LineWidth(bool bold, int pixelSize, const std::string& utf8) {
    TTF_Font* font = impl_->Open(*this, bold, pixelSize);
    int w = 0, h = 0;
    if (!font || utf8.empty() || TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0) return 0;
    return w;
}

TexturePtr TextFonts::RenderLine(bool bold, int pixelSize, const std::string& utf8) {
    TTF_Font* font = impl_->Open(*this, bold, pixelSize);
    if (!font || utf8.empty()) return nullptr;
    // Rendered in white so that the vertex colour can tint the glyphs later.
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return nullptr;
    // Brings the pixels into R, G, B, A byte order, four bytes each, which the plain copy below
    // relies on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return nullptr;
    Bitmap img;
    img.width = rgba->w;
    img.height = rgba->h;
    img.rgba.resize(static_cast<size_t>(img.width) * img.height * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch may be larger than its width times four.
    for (int y = 0; y < img.height; ++y)
        std::memcpy(
            &img.rgba[static_cast<size_t>(y) * img.width * 4],
            static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
            static_cast<size_t>(img.width) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return std::make_shared<Texture>(std::move(img), "text");
}

std::string TextFonts::SpriteName(int index) const {
    std::string name = spriteNamePattern;
    size_t at = name.find("{0}");
    // Only the first placeholder is replaced: "icon_{0}" with index 3 gives "icon_3". A pattern
    // without one is returned as it is.
    if (at != std::string::npos) name.replace(at, 3, std::to_string(index));
    return name;
}

namespace {

// A "<sprite=N>" tag at `pos`: its number and the position after it.
bool SpriteTagAt(const std::string& text, size_t pos, int& index, size_t& after) {
    static constexpr char kTag[] = "<sprite=";
    if (text.compare(pos, sizeof(kTag) - 1, kTag) != 0) return false;
    // For "<sprite=12>" at position 0 the digits start at 8 and end at 10, giving index 12 and
    // `after` 11. The outputs change only when the tag is accepted.
    size_t digits = pos + sizeof(kTag) - 1, end = digits;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    if (end == digits || end >= text.size() || text[end] != '>') return false;
    // A number too large for an int names no sprite: the tag stays text.
    if (std::from_chars(text.data() + digits, text.data() + end, index).ec != std::errc{})
        return false;
    after = end + 1;
    return true;
}

// Keeps the sprite's proportions. It divides by the rectangle's height, which InlineSprite has
// checked to be above zero.
float SpriteWidth(const SpritePtr& sprite, float height) {
    return height * sprite->rect.w / sprite->rect.h;
}

}  // namespace

// Returns null for a sprite that cannot be drawn; its tag then takes no room and shows nothing, in
// measuring as in layout.
SpritePtr Text::InlineSprite(TextFonts& fonts, int index) const {
    SpritePtr sprite = GetWorld().Get<Assets>().GetSprite(fonts.SpriteName(index));
    return sprite && sprite->texture && sprite->rect.h > 0 ? sprite : nullptr;
}

std::string Text::Wrapped(TextFonts& fonts, int pixelSize, float unit, float ascent,
                          float width) const {
    // Measures a line the way Layout will build it, with the text between tags measured piece by
    // piece, so that wrapping and drawing agree on the width.
    auto measure = [&](const std::string& line) {
        float w = 0;
        size_t start = 0, pos = 0, after = 0;
        int index = 0;
        while (pos < line.size()) {
            if (SpriteTagAt(line, pos, index, after)) {
                w += fonts.LineWidth(bold, pixelSize, line.substr(start, pos - start)) * unit;
                if (SpritePtr sprite = InlineSprite(fonts, index)) w += SpriteWidth(sprite, ascent);
                start = pos = after;
            } else {
                ++pos;
            }
        }
        return w + fonts.LineWidth(bold, pixelSize, line.substr(start)) * unit;
    };
    std::string out, line;
    size_t pos = 0;
    // The position may equal the length, so a text ending in a space or a newline still yields its
    // last, empty word.
    while (pos <= text.size()) {
        size_t end = std::min(text.find_first_of(" \n", pos), text.size());
        std::string word = text.substr(pos, end - pos);
        std::string longer = line.empty() ? word : line + " " + word;
        // A word wider than the rectangle keeps a line of its own.
        if (!line.empty() && measure(longer) > width) {
            out += line + "\n";
            line = word;
        } else {
            line = std::move(longer);
        }
        // A newline in the text, or its end, closes the line whatever its width.
        if (end == text.size() || text[end] == '\n') {
            out += line;
            if (end < text.size()) out += "\n";
            line.clear();
        }
        pos = end + 1;
    }
    return out;
}

void Text::Layout() const {
    const Canvas* canvas = GetNode().GetComponentInParent<Canvas>();
    // Glyphs are drawn at the screen's pixel size, then placed in canvas units.
    float scale = canvas ? canvas->ScaleFactor() : 1;
    // A font size of 20 at scale 1.5 is rendered at 30 pixels. The lower limit also keeps the
    // division for `unit` below away from zero.
    int pixelSize = std::clamp(static_cast<int>(std::lround(fontSize * scale)), 1, 512);
    const auto* rt = GetComponent<RectTransform>();
    // A width of -1 stands for no wrapping.
    float width = wrap && rt ? rt->LocalRect().w : -1;
    // Colour and alignment are not compared because EmitUI applies them afresh on each call.
    if (pixelSize == laidPixelSize_ && bold == laidBold_ && text == laidText_ &&
        width == laidWidth_)
        return;
    // Recorded before the fonts are asked for, so a failed layout is not repeated until an input
    // changes.
    laidText_ = text;
    laidPixelSize_ = pixelSize;
    laidBold_ = bold;
    laidWidth_ = width;
    ++renderVersion_;
    runs_.clear();
    lineWidths_.clear();
    size_ = {0, 0};
    TextFonts& fonts = GetWorld().Get<TextFonts>();
    TextFonts::Metrics m;
    if (text.empty() || !fonts.GetMetrics(bold, pixelSize, m)) return;
    // Canvas units per rendered pixel: 20 / 30 in the example above, so a texture 90 pixels wide
    // takes 60 units. As it uses the clamped size, the limit of 512 costs sharpness, not size.
    float unit = fontSize / pixelSize;
    // Sprites stand on the baseline and reach the ascender.
    float spriteHeight = m.ascent * unit;
    const std::string laid =
        width >= 0 ? Wrapped(fonts, pixelSize, unit, spriteHeight, width) : text;
    lineSkip_ = m.lineSkip * unit;
    int line = 0;
    float x = 0;
    auto endLine = [&] {
        lineWidths_.push_back(x);
        size_.x = std::max(size_.x, x);
        x = 0;
    };
    // Turns a stretch of plain text into one texture and moves x along by its width; empty or
    // failed pieces leave x where it is.
    auto addGlyphs = [&](const std::string& part) {
        if (part.empty()) return;
        if (TexturePtr t = fonts.RenderLine(bold, pixelSize, part)) {
            float w = t->Width() * unit;
            // The run's y is its top edge, zero for the first line and lower for each line after
            // it, as y points up.
            runs_.push_back({t, nullptr, line, x, -line * lineSkip_, w, t->Height() * unit});
            x += w;
        }
    };
    size_t pos = 0, start = 0, after = 0;
    int index = 0;
    while (pos <= laid.size()) {
        // The end of the string counts as a line end, so the last line is closed too; stepping
        // past it then ends the loop.
        if (pos == laid.size() || laid[pos] == '\n') {
            addGlyphs(laid.substr(start, pos - start));
            endLine();
            ++line;
            start = ++pos;
            continue;
        }
        if (SpriteTagAt(laid, pos, index, after)) {
            // The text before the tag has to be added first, since it decides the x at which the
            // sprite starts.
            addGlyphs(laid.substr(start, pos - start));
            if (SpritePtr sprite = InlineSprite(fonts, index)) {
                float w = SpriteWidth(sprite, spriteHeight);
                runs_.push_back({nullptr, sprite, line, x, -line * lineSkip_, w, spriteHeight});
                x += w;
            }
            start = pos = after;
            continue;
        }
        ++pos;
    }
    // `line` now equals the number of lines. Three lines with a skip of 24 and a height of 22 give
    // 2 * 24 + 22 = 70.
    size_.y = (line - 1) * lineSkip_ + m.height * unit;
}

Vec2 Text::PreferredSize() const {
    Layout();
    return size_;
}

void Text::EmitUI(DrawList& out, float alpha) const {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    Layout();
    if (runs_.empty()) return;
    Rect r = rt->LocalRect();
    // Top edge of the text block. Centred in a rectangle from -50 to 50, a block 40 high has its
    // top at -50 + 140 / 2 = 20.
    float top = verticalAlignment == VAlign::Top      ? r.y + r.h
                : verticalAlignment == VAlign::Bottom ? r.y + size_.y
                                                      : r.y + (r.h + size_.y) / 2;
    const Affine& m = GetNode().LocalToWorld();
    Color tint{color.r, color.g, color.b, color.a * alpha};
    // Sprites keep their own colours and take only the opacity.
    Color plain{1, 1, 1, color.a * alpha};
    for (const Run& run : runs_) {
        // Each line is aligned by its own full width, and the run's offset within the line is
        // added afterwards.
        float lw = lineWidths_[run.line];
        float x0 = alignment == HAlign::Left    ? r.x
                   : alignment == HAlign::Right ? r.x + r.w - lw
                                                : r.x + (r.w - lw) / 2;
        x0 += run.x;
        float y1 = top + run.y, y0 = y1 - run.h, x1 = x0 + run.w;
        // Glyph textures are used whole. Their first row is the top one, so v is 0 at the upper
        // edge.
        float u0 = 0, u1 = 1, vt = 0, vb = 1;
        const Texture* tex = run.glyphs.get();
        if (run.sprite) {
            tex = run.sprite->texture.get();
            const Rect& sr = run.sprite->rect;
            // A sprite may be a part of a larger texture, so its pixel rectangle is converted to
            // shares of the texture's size.
            u0 = sr.x / tex->Width(), u1 = (sr.x + sr.w) / tex->Width();
            vt = sr.y / tex->Height(), vb = (sr.y + sr.h) / tex->Height();
        }
        Color c = run.sprite ? plain : tint;
        auto at = [&](float x, float y, float u, float v) {
            Vec3 p = m.Apply(Vec3{x, y, 0});
            return Vertex{{p.x, p.y}, {u, v}, c};
        };
        Vertex q[4] = {at(x0, y0, u0, vb), at(x1, y0, u1, vb), at(x1, y1, u1, vt),
                       at(x0, y1, u0, vt)};
        // The draw list is handed a raw pointer; `runs_` keeps the glyph texture alive until the
        // next layout clears it.
        out.AddQuad(tex, q);
    }
}

}  // namespace engine
