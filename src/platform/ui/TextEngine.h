#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/DrawList.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/TextStyle.h"

namespace quorvel::ui {

class Texture;

// A text with the hash the text engine files its layouts under. Whoever measures one text often keeps the hash while
// the text stands: a label hashes its text when the text is set, not each time layout measures it.
struct HashedText {
    explicit HashedText(std::string_view text) : text(text), hash(std::hash<std::string_view>{}(text)) {}
    HashedText(std::string_view text, std::size_t hash) : text(text), hash(hash) {}
    std::string_view text;
    std::size_t hash;
};

// Shapes, measures, breaks and draws text. Main thread only.
//
// Bundled mode uses the DejaVu faces (regular and bold, with monospace, serif and math faces as fallbacks for
// characters the primary face lacks), shaped with HarfBuzz and rasterised with FreeType into one growing glyph
// atlas. FixedMetrics mode makes layout exact for tests: every code point advances exactly fontSize / 2, ascent
// is 0.8 x fontSize, descent 0.2 x fontSize and the natural line height 1.2 x fontSize (the 0.2 x fontSize of
// leading split evenly above and below, so the first baseline sits 0.9 x fontSize below the line's top).
// Its glyphs draw as solid boxes.
//
// Line rules: "\n" (or "\r\n") always breaks; with wrap, lines break at Unicode line-break opportunities and a
// word wider than the line breaks between characters. White space at the end of a line does not count towards
// its width. Text measured or laid out with an infinite width never wraps. Other control characters (tabs
// included) show as spaces.
class TextEngine {
public:
    enum class FontMode { Bundled, FixedMetrics };
    static constexpr float Unbounded = std::numeric_limits<float>::infinity();
    static constexpr const char* BundledFontDirectory = "/usr/share/fonts/truetype/dejavu";

    // A missing primary font is logged and the engine falls back to FixedMetrics, so text still lays out.
    explicit TextEngine(FontMode mode = FontMode::Bundled, std::string fontDirectory = BundledFontDirectory);
    ~TextEngine();
    TextEngine(const TextEngine&) = delete;
    TextEngine& operator=(const TextEngine&) = delete;

    FontMode Mode() const;

    // Size of the text's lines (widest line, total height) when laid out at most maxWidth wide; wrapping
    // follows style.wrap. Overflow is ignored: this is the content size layout works with. Empty text is
    // one line high and 0 wide.
    Vec2 Measure(const HashedText& text, const TextStyle& style, float maxWidth = Unbounded);
    Vec2 Measure(std::string_view text, const TextStyle& style, float maxWidth = Unbounded) {
        return Measure(HashedText(text), style, maxWidth);
    }

    // Lays the text out in a box of the given size (either dimension may be Unbounded): wraps, aligns
    // horizontally within the box width and vertically within its height, and with TextOverflow::Ellipsis
    // cuts lines wider than the box, or lines below its bottom, ending the last kept line with "…". With
    // TextOverflow::Clip nothing is cut; AppendText's clip rectangle hides what lies outside.
    // Layouts are cached and shared: asking again with the same arguments is a lookup.
    std::shared_ptr<const TextLayout> Layout(std::string_view text, const TextStyle& style, Vec2 box);

    // Appends one quad per visible glyph (two triangles, atlas texture, clip as the command's scissor) with
    // the layout box's top-left at origin. Glyphs without a rich colour take color; rich colours keep their
    // own RGB and are multiplied by color's alpha.
    void AppendText(DrawList& list, const TextLayout& layout, Vec2 origin, Color color, const Rect& clip);

    // Glyph bitmaps are rasterised at fontSize x scale device pixels (the panel's scale to the screen), so
    // text stays sharp when the panel is scaled; quads stay in panel pixels.
    void SetRasterScale(float scale);

    // Premultiplied white coverage; colour comes from the vertices. Its revision moves whenever pixels change.
    const Texture& Atlas() const;
    // Moves when the atlas grows or is repacked: texture coordinates appended before are stale.
    std::uint64_t AtlasGeneration() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace quorvel::ui
