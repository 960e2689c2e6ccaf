/*
 * Lays out UTF-8 text into positioned glyphs and appends them to a draw list as textured quads.
 * Measure and Layout both go through Impl::Cached, which calls Build on a miss: the text is parsed
 * into spans, shaped into items, broken into lines, optionally shortened with an ellipsis, and
 * aligned in the box. Layouts are in panel pixels and know nothing of the raster scale. AppendText
 * applies that scale when it fetches glyph bitmaps into the shared atlas. The shaping buffer, line
 * breaker, caches and scratch vector are shared by all calls, so one engine must not be used from
 * two threads at once.
 */
#include "platform/ui/TextEngine.h"

#include <hb.h>
#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <optional>
#include <unordered_map>

#include <boost/container_hash/hash.hpp>

#include "platform/core/Log.h"
#include "platform/ui/Font.h"
#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/RichText.h"

namespace quorvel::ui {

namespace {

// Stands in for a face index when no fonts are loaded. It must never be passed to
// FontCollection::Face.
constexpr std::uint16_t FixedFace = 0xFFFF;
// Like the metrics of real faces, these are multiples of the font size.
constexpr FontMetrics FixedFaceMetrics{0.8f, 0.2f, 1.2f};
constexpr std::string_view EllipsisText = "\xE2\x80\xA6";
constexpr float Slack = 0.01f;  // absorbs float sums, so text laid out in its own measured width fits
constexpr std::size_t LayoutCacheLimit = 4096;
constexpr float MaxGlyphPixels = 1024;

// The offset must be the first byte of a character. Malformed bytes decode to U+FFFD instead of
// failing.
char32_t CharacterAt(std::string_view text, std::uint32_t offset) {
    std::int32_t i = static_cast<std::int32_t>(offset);
    UChar32 c = 0;
    U8_NEXT_OR_FFFD(text.data(), i, static_cast<std::int32_t>(text.size()), c);
    return static_cast<char32_t>(c);
}

bool IsSpace(char32_t c) {
    return u_isWhitespace(static_cast<UChar32>(c));
}
bool IsMark(char32_t c) {
    return (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_M_MASK) != 0;
}

// A shaped glyph of a paragraph before it is placed on a line.
struct Item {
    std::uint32_t glyph = 0;
    std::uint16_t face = 0;
    std::uint32_t span = 0;
    float advance = 0;  // panel pixels
    Vec2 offset;
    std::uint32_t cluster = 0;
    bool space = false;
    bool breakBefore = false;  // a line may start at this glyph
};

// Both ranges are half open. Item indices refer to the item vector of the whole text, and text
// offsets are bytes.
struct LineDraft {
    std::uint32_t firstItem = 0;
    std::uint32_t endItem = 0;
    std::uint32_t textBegin = 0;
    std::uint32_t textEnd = 0;
};

struct GlyphKey {
    std::uint16_t face;
    std::uint32_t glyph;
    // Sizes are keyed in 64ths of a pixel, so 16.5 pixels becomes 1056.
    std::int32_t size;  // 26.6 device pixels
    friend bool operator==(const GlyphKey&, const GlyphKey&) = default;
};

struct GlyphKeyHash {
    std::size_t operator()(const GlyphKey& key) const {
        // The parts need not be perfectly separated here, since equality compares all three
        // fields.
        return std::hash<std::uint64_t>()((std::uint64_t(key.glyph) << 32 | std::uint64_t(key.size) << 16) ^ key.face);
    }
};

struct AtlasGlyph {
    std::optional<GlyphAtlas::Slot> slot;  // none for blank glyphs (spaces) and failures
    int left = 0;
    int top = 0;
};

// Trailing white space does not count, so a line ending in spaces still fits and aligns by its
// visible part. A line of spaces only has width 0.
float TrimmedWidth(const std::vector<Item>& items, std::uint32_t first, std::uint32_t end) {
    while (end > first && items[end - 1].space) --end;
    float width = 0;
    for (std::uint32_t i = first; i < end; ++i) width += items[i].advance;
    return width;
}

float AlignFactor(HorizontalAlign align) {
    return align == HorizontalAlign::Left ? 0.f : align == HorizontalAlign::Center ? 0.5f : 1.f;
}
float AlignFactor(VerticalAlign align) {
    return align == VerticalAlign::Top ? 0.f : align == VerticalAlign::Middle ? 0.5f : 1.f;
}

// A layout is filed under its text followed by the style and box, packed into one block. A lookup combines the
// text's hash, which its holder may keep, with the rest and compares in place: a hit neither copies the text nor
// hashes it again.
struct LayoutKeySuffix {
    float fontSize, lineSpacing, boxX, boxY;
    char flags[6];
};
// Four floats and six chars make 22 bytes, while sizeof would add tail padding with undefined
// content that could make equal keys differ.
constexpr std::size_t SuffixSize = offsetof(LayoutKeySuffix, flags) + sizeof(LayoutKeySuffix::flags);  // no padding

struct LayoutKey {
    std::string_view text;
    // Both the text and the suffix are borrowed, so this key is only good for the duration of a
    // lookup.
    const char* suffix;  // SuffixSize bytes
    std::size_t textHash;
};

std::size_t LayoutKeyHashOf(std::size_t textHash, const char* suffix) {
    // Zeroed because the 22 suffix bytes do not fill the 24 bytes of the array, and the rest goes
    // into the hash too.
    std::uint64_t words[3] = {};
    static_assert(sizeof words >= SuffixSize);
    std::memcpy(words, suffix, SuffixSize);
    std::size_t seed = textHash;
    for (std::uint64_t word : words) boost::hash_combine(seed, word);
    return seed;
}

struct LayoutKeyHash {
    using is_transparent = void;
    std::size_t operator()(const LayoutKey& key) const { return LayoutKeyHashOf(key.textHash, key.suffix); }
    std::size_t operator()(const std::string& filed) const {
        // A filed key is the text with the suffix appended, so its last SuffixSize bytes are cut
        // off again. Lookups find it only if LayoutKey::textHash equals
        // std::hash<std::string_view> of the same text.
        const std::string_view text(filed.data(), filed.size() - SuffixSize);
        return LayoutKeyHashOf(std::hash<std::string_view>{}(text), filed.data() + text.size());
    }
};

struct LayoutKeyEqual {
    using is_transparent = void;
    bool operator()(const std::string& a, const std::string& b) const { return a == b; }
    bool operator()(const LayoutKey& key, const std::string& filed) const {
        // The text as views: an empty one may have no data to hand memcmp.
        return filed.size() == key.text.size() + SuffixSize &&
               std::string_view(filed).substr(0, key.text.size()) == key.text &&
               std::memcmp(filed.data() + key.text.size(), key.suffix, SuffixSize) == 0;
    }
    bool operator()(const std::string& filed, const LayoutKey& key) const { return (*this)(key, filed); }
};

}  // namespace

struct TextEngine::Impl {
    FontMode mode;
    // Null when the fixed-metrics font is in use. Code that reaches for a face has to check this
    // or the FixedFace marker first.
    std::unique_ptr<FontCollection> fonts;
    GlyphAtlas atlas;
    float rasterScale = 1;
    std::unordered_map<GlyphKey, AtlasGlyph, GlyphKeyHash> atlasGlyphs;
    hb_buffer_t* buffer = nullptr;
    std::unique_ptr<icu::BreakIterator> lineBreaker;
    // Counts how often the atlas was emptied, so that Append can tell whether glyphs it fetched
    // earlier have lost their place.
    std::uint64_t repacks = 0;
    // Kept between calls to reuse its memory. Its content means nothing outside one Append.
    std::vector<AtlasGlyph> appendScratch;
    std::unordered_map<std::string, std::shared_ptr<const TextLayout>, LayoutKeyHash, LayoutKeyEqual> layouts;

    Impl(FontMode requested, std::string directory) : mode(requested) {
        if (mode == FontMode::Bundled) {
            fonts = std::make_unique<FontCollection>(std::move(directory));
            if (!fonts->Available()) {
                Log::Error("text: bundled fonts missing, falling back to fixed metrics");
                // Dropping the collection and changing the mode belong together: shaping and
                // metrics look at fonts, while Mode() reports the mode.
                fonts.reset();
                mode = FontMode::FixedMetrics;
            }
        }
        buffer = hb_buffer_create();
        UErrorCode status = U_ZERO_ERROR;
        lineBreaker.reset(icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) {
            Log::Error("text: no line breaker; wrapping breaks between characters only");
            // MarkBreaks then does nothing, and BreakParagraph breaks at whichever glyph
            // overflows.
            lineBreaker.reset();
        }
    }

    ~Impl() { hb_buffer_destroy(buffer); }

    const FontMetrics& Metrics() const { return fonts ? fonts->Face(0).Metrics() : FixedFaceMetrics; }

    // The returned reference points into the cache and holds only until a later miss clears it, so
    // callers read or copy it at once.
    const std::shared_ptr<const TextLayout>& Cached(const HashedText& text, const TextStyle& style, Vec2 box) {
        const LayoutKeySuffix suffix{style.fontSize,
                                     style.lineSpacing,
                                     box.x,
                                     box.y,
                                     {char(style.bold), char(style.rich), char(style.wrap), char(style.overflow),
                                      char(style.horizontalAlign), char(style.verticalAlign)}};
        const char* suffixBytes = reinterpret_cast<const char*>(&suffix);
        auto found = layouts.find(LayoutKey{text.text, suffixBytes, text.hash});
        if (found != layouts.end()) return found->second;
        // The whole cache is dropped when full, with no tracking of use. Layouts still held
        // elsewhere live on through their shared_ptr.
        if (layouts.size() >= LayoutCacheLimit) layouts.clear();
        std::string key;
        key.reserve(text.text.size() + SuffixSize);
        key.assign(text.text);
        key.append(suffixBytes, SuffixSize);
        return layouts.emplace(std::move(key), std::make_shared<const TextLayout>(Build(text.text, style, box)))
            .first->second;
    }

    // Shaping --------------------------------------------------------------------------------------------------

    void ShapeRun(const std::string& text, std::uint32_t begin, std::uint32_t end, std::uint16_t face,
                  std::uint32_t spanIndex, float fontSize, std::vector<Item>& items) {
        // Without fonts each code point becomes one item that is half the font size wide, 8 pixels
        // at size 16, and the code point itself serves as the glyph number.
        if (face == FixedFace) {
            for (std::int32_t i = static_cast<std::int32_t>(begin); i < static_cast<std::int32_t>(end);) {
                std::uint32_t cluster = static_cast<std::uint32_t>(i);
                UChar32 c = 0;
                U8_NEXT_OR_FFFD(text.data(), i, static_cast<std::int32_t>(end), c);
                items.push_back({static_cast<std::uint32_t>(c),
                                 FixedFace,
                                 spanIndex,
                                 fontSize * 0.5f,
                                 {},
                                 cluster,
                                 IsSpace(static_cast<char32_t>(c)),
                                 false});
            }
            return;
        }
        std::vector<ShapedGlyph> shaped;
        // Shape reports advances and offsets per unit of font size, hence the scaling below. The
        // clusters have to be offsets into the whole text, as CharacterAt reads them that way.
        fonts->Face(face).Shape(text, begin, end, buffer, shaped);
        for (const ShapedGlyph& glyph : shaped) {
            items.push_back({glyph.glyph, face, spanIndex, glyph.advance * fontSize, glyph.offset * fontSize,
                             glyph.cluster, IsSpace(CharacterAt(text, glyph.cluster)), false});
        }
    }

    // Splits text[begin, end) of one span into runs of one face each (fallback for missing characters; marks
    // stay with the face of their base) and shapes them.
    void ShapeSpan(const std::string& text, std::uint32_t begin, std::uint32_t end, std::uint32_t spanIndex,
                   const TextSpan& span, std::vector<Item>& items) {
        if (!fonts) {
            ShapeRun(text, begin, end, FixedFace, spanIndex, span.fontSize, items);
            return;
        }
        std::uint32_t runStart = begin;
        std::uint16_t runFace = fonts->PrimaryFace(span.bold);
        for (std::int32_t i = static_cast<std::int32_t>(begin); i < static_cast<std::int32_t>(end);) {
            std::uint32_t at = static_cast<std::uint32_t>(i);
            UChar32 c = 0;
            U8_NEXT_OR_FFFD(text.data(), i, static_cast<std::int32_t>(end), c);
            char32_t character = static_cast<char32_t>(c);
            std::uint16_t face = runFace;
            // A mark keeps the current face only if that face has it. Otherwise it is looked up
            // like any other character and may start a new run.
            if (!(IsMark(character) && fonts->Face(runFace).HasCharacter(character))) {
                face = fonts->FaceFor(character, span.bold);
            }
            if (face != runFace) {
                // Skips the empty run that arises when the very first character already needs
                // another face than the primary one.
                if (at > runStart) ShapeRun(text, runStart, at, runFace, spanIndex, span.fontSize, items);
                runStart = at;
                runFace = face;
            }
        }
        if (end > runStart) ShapeRun(text, runStart, end, runFace, spanIndex, span.fontSize, items);
    }

    // Line breaking ----------------------------------------------------------------------------------------------

    void MarkBreaks(const std::string& text, std::uint32_t begin, std::uint32_t end, std::vector<Item>& items,
                    std::uint32_t firstItem) {
        if (!lineBreaker) return;
        UErrorCode status = U_ZERO_ERROR;
        // Only the paragraph is handed over, so the breaker counts bytes from begin, and begin is
        // added back to compare with clusters.
        UText* view = utext_openUTF8(nullptr, text.data() + begin, end - begin, &status);
        lineBreaker->setText(view, status);
        if (U_SUCCESS(status)) {
            // Items and boundaries are walked in step, which relies on clusters not decreasing
            // along the items. A boundary inside a cluster, such as within a ligature, equals no
            // cluster and marks nothing.
            std::uint32_t i = firstItem;
            for (std::int32_t b = lineBreaker->first(); b != icu::BreakIterator::DONE; b = lineBreaker->next()) {
                std::uint32_t offset = begin + static_cast<std::uint32_t>(b);
                while (i < items.size() && items[i].cluster < offset) ++i;
                if (i < items.size() && items[i].cluster == offset) items[i].breakBefore = true;
            }
        }
        utext_close(view);
    }

    // Greedy filling of lines at most maxWidth wide; white space hangs past the edge.
    void BreakParagraph(const std::string& text, std::uint32_t begin, std::uint32_t end, std::vector<Item>& items,
                        std::uint32_t firstItem, float maxWidth, std::vector<LineDraft>& lines) {
        auto endItem = static_cast<std::uint32_t>(items.size());
        // Text that fits, or has no width limit, skips the line breaker altogether.
        if (std::isinf(maxWidth) || TrimmedWidth(items, firstItem, endItem) <= maxWidth + Slack) {
            lines.push_back({firstItem, endItem, begin, end});
            return;
        }
        MarkBreaks(text, begin, end, items, firstItem);
        // lastBreak is 0 for none. It counts only when greater than lineStart, so a break
        // opportunity at the line's own first item is never used.
        std::uint32_t lineStart = firstItem, lastBreak = 0;
        std::uint32_t lineText = begin;
        float width = 0;
        for (std::uint32_t i = firstItem; i < endItem; ++i) {
            if (items[i].breakBefore && i > lineStart) lastBreak = i;
            // With 8-pixel glyphs and a limit of 40, "abc defg" reaches 40 after "d" and overflows
            // at "e". The last opportunity is before "d", so the first line takes "abc " and the
            // second starts with "d" at width 8. White space never triggers a break, and the i >
            // lineStart test gives every line at least one item.
            if (!items[i].space && i > lineStart && width + items[i].advance > maxWidth + Slack) {
                std::uint32_t breakAt = lastBreak > lineStart ? lastBreak : i;
                // Never split a cluster (a ligature or a base with its marks).
                while (breakAt > lineStart && items[breakAt - 1].cluster == items[breakAt].cluster) --breakAt;
                // The cluster reaches back to the start of the line, so it is broken at the
                // overflowing glyph after all. An empty line here would make no progress.
                if (breakAt == lineStart) breakAt = i;
                lines.push_back({lineStart, breakAt, lineText, items[breakAt].cluster});
                lineText = items[breakAt].cluster;
                lineStart = breakAt;
                lastBreak = 0;
                width = 0;
                // The items from the break up to i already belong to the new line, so their widths
                // are summed again.
                for (std::uint32_t j = breakAt; j < i; ++j) width += items[j].advance;
            }
            width += items[i].advance;
        }
        lines.push_back({lineStart, endItem, lineText, end});
    }

    // Layout -----------------------------------------------------------------------------------------------------

    struct LineBox {
        float above = 0;
        float below = 0;
    };

    LineBox BoxFor(float fontSize, float spacing) const {
        // All sizes and faces use the metrics of one face, so bold or fallback characters do not
        // change the line height.
        const FontMetrics& metrics = Metrics();
        // Splits the space left over in the line height evenly above and below. With ascent 0.8,
        // descent 0.2, line height 1.2, spacing 1 and size 20 it is 2 pixels, giving 18 above and
        // 6 below the baseline.
        float halfLeading = (metrics.lineHeight * spacing - metrics.ascent - metrics.descent) * fontSize * 0.5f;
        return {metrics.ascent * fontSize + halfLeading, metrics.descent * fontSize + halfLeading};
    }

    // Shortens a line so that it and an ellipsis fit in width (always ending with one when forced).
    void Ellipsize(std::vector<Item>& line, std::uint32_t& textEnd, float width, const std::vector<TextSpan>& spans,
                   std::uint32_t fallbackSpan, bool forced) {
        if (!forced && TrimmedWidth(line, 0, static_cast<std::uint32_t>(line.size())) <= width + Slack) return;
        // The ellipsis takes the size and weight of the line's last glyph before anything is
        // removed. An empty line has none and uses the span given by the caller.
        std::uint32_t spanIndex = line.empty() ? fallbackSpan : line.back().span;
        const TextSpan& span = spans[spanIndex];
        std::vector<Item> ellipsis;
        ShapeSpan(std::string(EllipsisText), 0, static_cast<std::uint32_t>(EllipsisText.size()), spanIndex, span,
                  ellipsis);
        float ellipsisWidth = TrimmedWidth(ellipsis, 0, static_cast<std::uint32_t>(ellipsis.size()));
        auto size = [&] { return static_cast<std::uint32_t>(line.size()); };
        // Drops whole clusters from the end, and any space left in front of the ellipsis. With
        // 8-pixel glyphs, an 8-pixel ellipsis and a width of 40, "abcdefg" is cut to "abcd" and
        // textEnd becomes 4. If nothing fits, the line ends up holding the ellipsis alone, even
        // when that is too wide.
        while (!line.empty() && (line.back().space || TrimmedWidth(line, 0, size()) + ellipsisWidth > width + Slack)) {
            std::uint32_t cluster = line.back().cluster;
            while (!line.empty() && line.back().cluster == cluster) line.pop_back();
            textEnd = cluster;
        }
        // The ellipsis was shaped from its own string, so its clusters are replaced by the offset
        // where the visible text stops.
        for (Item& item : ellipsis) item.cluster = textEnd;
        line.insert(line.end(), ellipsis.begin(), ellipsis.end());
    }

    static std::uint32_t SpanAt(const std::vector<TextSpan>& spans, std::uint32_t offset) {
        for (std::size_t i = 0; i < spans.size(); ++i) {
            if (offset < spans[i].end) return static_cast<std::uint32_t>(i);
        }
        // An offset at the very end of the text belongs to the last span. The list must not be
        // empty, which Build ensures.
        return static_cast<std::uint32_t>(spans.size() - 1);
    }

    TextLayout Build(std::string_view source, const TextStyle& style, Vec2 box) {
        RichText rich = RichText::Parse(source, style);
        TextLayout out;
        out.text = std::move(rich.text);
        // Control characters have no glyphs; they show as spaces (one byte each, so offsets stay put).
        for (std::size_t i = 0; i < out.text.size(); ++i) {
            char& c = out.text[i];
            // A '\r' survives only directly before '\n', where the paragraph loop removes it. A
            // lone one becomes a space.
            bool lineEnd = c == '\n' || (c == '\r' && i + 1 < out.text.size() && out.text[i + 1] == '\n');
            if ((static_cast<unsigned char>(c) < 0x20 || c == 0x7F) && !lineEnd) c = ' ';
        }
        std::vector<TextSpan>& spans = rich.spans;
        // Guarantees one span, so that empty text still has a font size and produces a line of
        // normal height.
        if (spans.empty()) spans.push_back({0, 0, style.fontSize, style.bold, false, {}});
        const std::string& text = out.text;
        float breakWidth = style.wrap ? box.x : TextEngine::Unbounded;

        std::vector<Item> items;
        std::vector<LineDraft> drafts;
        // Only moves forward, since paragraphs do and spans are in text order. A span reaching
        // over several paragraphs stays current until its end is passed.
        std::size_t spanCursor = 0;
        // Runs once per paragraph and at least once. Empty text gives one empty line, and "a\n"
        // gives two lines, the second empty.
        for (std::uint32_t start = 0;;) {
            std::size_t newline = text.find('\n', start);
            auto stop = static_cast<std::uint32_t>(newline == std::string::npos ? text.size() : newline);
            // Leaves the '\r' of a "\r\n" out of the paragraph, so it is neither shaped nor
            // measured.
            std::uint32_t contentEnd = stop > start && text[stop - 1] == '\r' ? stop - 1 : stop;
            auto firstItem = static_cast<std::uint32_t>(items.size());
            while (spanCursor < spans.size() && spans[spanCursor].end <= start) ++spanCursor;
            for (std::size_t s = spanCursor; s < spans.size() && spans[s].begin < contentEnd; ++s) {
                std::uint32_t from = std::max(spans[s].begin, start), to = std::min(spans[s].end, contentEnd);
                if (to > from) ShapeSpan(text, from, to, static_cast<std::uint32_t>(s), spans[s], items);
            }
            BreakParagraph(text, start, contentEnd, items, firstItem, breakWidth, drafts);
            if (newline == std::string::npos) break;
            start = stop + 1;
        }

        // Lines, cut to the box when asked.
        bool ellipsis = style.overflow == TextOverflow::Ellipsis;
        std::size_t keep = drafts.size();
        float top = 0;
        std::vector<LineBox> boxes;
        for (std::size_t l = 0; l < drafts.size(); ++l) {
            LineBox lineBox{};
            const LineDraft& draft = drafts[l];
            // An empty line has no items to take a height from, so it uses the font size in force
            // at its position.
            if (draft.firstItem == draft.endItem) {
                lineBox = BoxFor(spans[SpanAt(spans, draft.textBegin)].fontSize, style.lineSpacing);
            }
            float lastSize = -1;
            for (std::uint32_t i = draft.firstItem; i < draft.endItem; ++i) {
                float size = spans[items[i].span].fontSize;
                // Neighbouring items mostly share a size, and the box depends on nothing else that
                // changes within a line.
                if (size == lastSize) continue;
                lastSize = size;
                LineBox itemBox = BoxFor(size, style.lineSpacing);
                lineBox.above = std::max(lineBox.above, itemBox.above);
                lineBox.below = std::max(lineBox.below, itemBox.below);
            }
            // The first line is kept even if it is taller than the box, so there is always a line
            // to carry the ellipsis. With an unbounded height the test never succeeds.
            if (ellipsis && l > 0 && top + lineBox.above + lineBox.below > box.y + Slack) {
                keep = l;
                break;
            }
            top += lineBox.above + lineBox.below;
            boxes.push_back(lineBox);
        }
        out.truncated = keep < drafts.size();

        std::vector<std::vector<Item>> lineItems(keep);
        std::vector<std::uint32_t> lineEnds(keep);
        float contentWidth = 0;
        std::vector<float> widths(keep);
        for (std::size_t l = 0; l < keep; ++l) {
            const LineDraft& draft = drafts[l];
            lineItems[l].assign(items.begin() + draft.firstItem, items.begin() + draft.endItem);
            lineEnds[l] = draft.textEnd;
            // With an unbounded width, only the last kept line of a vertically cut text needs
            // shortening. That line gets its ellipsis even when it would fit, to show that lines
            // are missing.
            if (ellipsis && (std::isfinite(box.x) || (out.truncated && l + 1 == keep))) {
                std::size_t before = lineItems[l].size();
                std::uint32_t end = lineEnds[l];
                Ellipsize(lineItems[l], lineEnds[l], box.x, spans, SpanAt(spans, draft.textBegin),
                          out.truncated && l + 1 == keep);
                // Both values are compared because an ellipsis replacing a single glyph leaves the
                // item count as it was and only moves the text end.
                if (lineItems[l].size() != before || lineEnds[l] != end) out.truncated = true;
            }
            widths[l] = TrimmedWidth(lineItems[l], 0, static_cast<std::uint32_t>(lineItems[l].size()));
            contentWidth = std::max(contentWidth, widths[l]);
        }
        out.size = {contentWidth, top};
        // An unbounded axis has no edge to align to, so the content's own size is used: lines then
        // align against the widest one, and the vertical shift is 0.
        float alignWidth = std::isfinite(box.x) ? box.x : contentWidth;
        float alignHeight = std::isfinite(box.y) ? box.y : top;
        // In a box 100 high, 60 of text centred in the middle starts at 20. Text taller than the
        // box gets a negative start and sticks out on both sides.
        float y = (alignHeight - top) * AlignFactor(style.verticalAlign);
        float horizontal = AlignFactor(style.horizontalAlign);
        for (std::size_t l = 0; l < keep; ++l) {
            TextLine line;
            line.width = widths[l];
            line.left = (alignWidth - line.width) * horizontal;
            line.top = y;
            line.height = boxes[l].above + boxes[l].below;
            line.baseline = y + boxes[l].above;
            line.firstGlyph = static_cast<std::uint32_t>(out.glyphs.size());
            line.glyphCount = static_cast<std::uint32_t>(lineItems[l].size());
            line.textBegin = drafts[l].textBegin;
            line.textEnd = lineEnds[l];
            float x = line.left;
            for (const Item& item : lineItems[l]) {
                const TextSpan& span = spans[item.span];
                out.glyphs.push_back({item.glyph, item.face, span.fontSize, Vec2{x, line.baseline} + item.offset,
                                      item.advance, item.cluster, span.hasColor, span.color});
                // The shaping offset moves only the drawn glyph, while the pen advances without
                // it.
                x += item.advance;
            }
            out.lines.push_back(line);
            y += line.height;
        }
        return out;
    }

    // Drawing ----------------------------------------------------------------------------------------------------

    const AtlasGlyph& Rasterised(const PlacedGlyph& placed) {
        float pixelSize = placed.fontSize * rasterScale;
        // Below a pixel there is nothing to see; beyond MaxGlyphPixels one glyph would crowd out the rest.
        static const AtlasGlyph Nothing{};
        // Written as a negated range so that a NaN size is turned away as well.
        if (!(pixelSize >= 1 && pixelSize <= MaxGlyphPixels)) return Nothing;
        bool blank = placed.face == FixedFace && IsSpace(static_cast<char32_t>(placed.glyph));
        // Every visible character of the fixed-metrics font draws the same box.
        GlyphKey key{placed.face, placed.face == FixedFace ? std::uint32_t(blank) : placed.glyph,
                     static_cast<std::int32_t>(std::lround(pixelSize * 64))};
        auto found = atlasGlyphs.find(key);
        if (found != atlasGlyphs.end()) return found->second;
        GlyphBitmap bitmap;
        bool rendered = true;
        if (placed.face == FixedFace) {
            if (!blank) {
                // At 20 pixels the box is 8 wide and 14 high, 1 pixel right of the pen. A top
                // equal to the height puts its lower edge on the baseline.
                bitmap.width = std::max(1, static_cast<int>(std::lround(pixelSize * 0.4f)));
                bitmap.height = std::max(1, static_cast<int>(std::lround(pixelSize * 0.7f)));
                bitmap.left = static_cast<int>(std::lround(pixelSize * 0.05f));
                bitmap.top = bitmap.height;
                bitmap.coverage.assign(static_cast<std::size_t>(bitmap.width) * bitmap.height, 255);
            }
        } else {
            rendered = fonts->Face(placed.face).Render(placed.glyph, pixelSize, bitmap);
        }
        AtlasGlyph glyph{std::nullopt, bitmap.left, bitmap.top};
        if (rendered && bitmap.width > 0 && bitmap.height > 0) {
            // Glyphs with nothing to draw, and those that failed to render, are remembered without
            // a slot, so they are not rendered again at each use.
            glyph.slot = atlas.Insert(bitmap.width, bitmap.height, bitmap.coverage.data());
            if (!glyph.slot) {
                // Full at its largest: start over with only what is drawn from now on.
                atlas.Clear();
                // The atlas and this map have to be emptied together, otherwise remembered slots
                // would point at space now given to other glyphs.
                atlasGlyphs.clear();
                ++repacks;
                glyph.slot = atlas.Insert(bitmap.width, bitmap.height, bitmap.coverage.data());
            }
        }
        return atlasGlyphs.emplace(key, glyph).first->second;
    }

    void Append(DrawList& list, const TextLayout& layout, Vec2 origin, Color color, const Rect& clip) {
        std::vector<AtlasGlyph>& glyphs = appendScratch;
        glyphs.resize(layout.glyphs.size());
        // A repack part way drops glyphs fetched before it, so fetch once more (a layout too big for the
        // whole atlas draws partly wrong rather than looping).
        for (int attempt = 0; attempt < 2; ++attempt) {
            std::uint64_t before = repacks;
            // Copies are taken since a later glyph in the same pass may clear the map.
            for (std::size_t i = 0; i < glyphs.size(); ++i) glyphs[i] = Rasterised(layout.glyphs[i]);
            if (repacks == before) break;
        }
        // Read after all glyphs are in. Slots are kept in atlas pixels and turned into texture
        // coordinates with the size the atlas has now.
        const Texture& texture = atlas.Image();
        float inverseWidth = 1.f / texture.Width(), inverseHeight = 1.f / texture.Height();
        float inverseScale = 1.f / rasterScale;
        static constexpr std::uint32_t QuadIndices[] = {0, 1, 2, 2, 3, 0};
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            const PlacedGlyph& placed = layout.glyphs[i];
            const AtlasGlyph& glyph = glyphs[i];
            if (!glyph.slot) continue;
            // Pens snap to whole device pixels so that bitmaps map one to one onto the screen. At
            // scale 2 a pen at 10.3 becomes 20.6, rounds to 21 and is drawn at 10.5.
            float penX = std::round((origin.x + placed.pen.x) * rasterScale);
            float penY = std::round((origin.y + placed.pen.y) * rasterScale);
            // y grows downwards and top is measured up from the baseline, hence the subtraction.
            float x0 = (penX + glyph.left) * inverseScale, y0 = (penY - glyph.top) * inverseScale;
            float x1 = x0 + glyph.slot->width * inverseScale, y1 = y0 + glyph.slot->height * inverseScale;
            // Only quads entirely outside are dropped here. Those partly inside go on together
            // with the clip rectangle.
            if (x1 <= clip.x || y1 <= clip.y || x0 >= clip.Right() || y0 >= clip.Bottom()) continue;
            float u0 = glyph.slot->x * inverseWidth, v0 = glyph.slot->y * inverseHeight;
            float u1 = (glyph.slot->x + glyph.slot->width) * inverseWidth;
            float v1 = (glyph.slot->y + glyph.slot->height) * inverseHeight;
            // A glyph with its own colour still takes the alpha of the text colour, so fading the
            // text fades its coloured parts too.
            std::uint32_t packed = placed.hasColor
                                       ? placed.color.WithAlpha(placed.color.a * color.a).PackPremultiplied()
                                       : color.PackPremultiplied();
            // Indices count from the first vertex of this quad, so it is taken before the four are
            // added.
            auto first = static_cast<std::uint32_t>(list.vertices.size());
            list.vertices.push_back({x0, y0, u0, v0, packed});
            list.vertices.push_back({x1, y0, u1, v0, packed});
            list.vertices.push_back({x1, y1, u1, v1, packed});
            list.vertices.push_back({x0, y1, u0, v1, packed});
            list.AddTriangles(&texture, clip, first, QuadIndices, 6);
        }
    }
};

TextEngine::TextEngine(FontMode mode, std::string fontDirectory)
    : impl_(std::make_unique<Impl>(mode, std::move(fontDirectory))) {}

TextEngine::~TextEngine() = default;

TextEngine::FontMode TextEngine::Mode() const {
    return impl_->mode;
}

Vec2 TextEngine::Measure(const HashedText& text, const TextStyle& style, float maxWidth) {
    // Alignment and overflow do not change the content size; normalising them shares cache entries.
    TextStyle measured = style;
    measured.overflow = TextOverflow::Clip;
    measured.horizontalAlign = HorizontalAlign::Left;
    measured.verticalAlign = VerticalAlign::Top;
    // Without wrapping the limit has no effect on the size, so replacing it lets every maxWidth
    // share one cache entry.
    return impl_->Cached(text, measured, {style.wrap ? maxWidth : Unbounded, Unbounded})->size;
}

std::shared_ptr<const TextLayout> TextEngine::Layout(std::string_view text, const TextStyle& style, Vec2 box) {
    // The shared_ptr is copied out, so the caller's layout outlives a clearing of the cache.
    return impl_->Cached(HashedText(text), style, box);
}

void TextEngine::AppendText(DrawList& list, const TextLayout& layout, Vec2 origin, Color color, const Rect& clip) {
    impl_->Append(list, layout, origin, color, clip);
}

void TextEngine::SetRasterScale(float scale) {
    // Zero, negative, infinite and NaN scales are ignored and the previous one stays, because
    // drawing divides by it. Cached layouts remain valid after a change, and glyphs are keyed by
    // device size, so nothing needs clearing.
    if (scale > 0 && std::isfinite(scale)) impl_->rasterScale = scale;
}

const Texture& TextEngine::Atlas() const {
    return impl_->atlas.Image();
}

std::uint64_t TextEngine::AtlasGeneration() const {
    return impl_->atlas.Generation();
}

}  // namespace quorvel::ui
