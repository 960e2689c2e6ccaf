/*
 * Checks text measuring, line breaking, alignment, caret lookup and drawing against numbers that
 * can be worked out by hand. Most tests use an engine with fixed metrics, set up a TextStyle, call
 * Measure or Layout and compare the lines and glyphs, and one goes on to pass the layout to
 * AppendText and inspects the draw list. Another compares the returned pointers to show when two
 * requests get the same layout. The last test feeds random bytes to both font modes and checks
 * only rules that hold for every layout.
 */
#include "platform/ui/TextEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "platform/ui/Texture.h"

namespace quorvel::ui {
namespace {

// Fixed metrics at size 10: 5 px per character, lines 12 px high with the baseline 9 px below their top.
class FixedTextTest : public ::testing::Test {
protected:
    TextEngine engine{TextEngine::FontMode::FixedMetrics};
    TextStyle style;
    void SetUp() override { style.fontSize = 10; }
    // The offsets of a line are byte positions in the layout's own text. A line that does not
    // exist makes at() throw, which gtest reports as a failure.
    std::string LineText(const TextLayout& layout, std::size_t line) {
        const TextLine& l = layout.lines.at(line);
        return layout.text.substr(l.textBegin, l.textEnd - l.textBegin);
    }
};

TEST_F(FixedTextTest, MeasuresWithExactMetrics) {
    // The width is that of the widest line without its trailing spaces, and the height is 12 per
    // line. "one two" needs 35 px and does not fit in 30, so each word gets a line and "three"
    // sets the width at 25. At 22 px four characters fit, and ten letters break into 4, 4 and 2:
    // 20 wide and 36 high. Empty text still has one line, and a final line feed opens another.
    struct Case {
        const char* text;
        bool wrap;
        float maxWidth;
        Vec2 expected;
    } cases[] = {
        {"Hello", false, TextEngine::Unbounded, {25, 12}},
        {"", false, TextEngine::Unbounded, {0, 12}},
        {"ab  ", false, TextEngine::Unbounded, {10, 12}},  // trailing spaces hang
        {"Hello world", false, 20, {55, 12}},              // no wrap: natural width
        {"Hello world", true, 55, {55, 12}},               // exactly fits
        {"Hello world", true, 54.9f, {25, 24}},            // breaks after the space
        {"Hello world", true, 40, {25, 24}},
        {"one two three", true, 30, {25, 36}},  // "one ", "two ", "three"
        {"abcdefghij", true, 22, {20, 36}},     // a word longer than a line
        {"ab\ncdef", false, TextEngine::Unbounded, {20, 24}},
        {"ab\r\ncd", false, TextEngine::Unbounded, {10, 24}},
        {"ab\n", false, TextEngine::Unbounded, {10, 24}},
        {"\xC3\xA9t\xC3\xA9", false, TextEngine::Unbounded, {15, 12}},  // counts code points, not bytes
        {"x\xFFy", false, TextEngine::Unbounded, {15, 12}},             // a bad byte is one replacement character
        {"a\tb\rc", false, TextEngine::Unbounded, {25, 12}},            // controls show as spaces
    };
    for (const Case& c : cases) {
        // The style belongs to the fixture and lives through the whole loop, so each case has to
        // set wrap again.
        style.wrap = c.wrap;
        Vec2 size = engine.Measure(c.text, style, c.maxWidth);
        EXPECT_FLOAT_EQ(size.x, c.expected.x) << c.text << " @ " << c.maxWidth;
        EXPECT_FLOAT_EQ(size.y, c.expected.y) << c.text << " @ " << c.maxWidth;
    }
}

// The line box takes the largest reach above and below the baseline of the sizes on the line. The
// size 10 part needs only 9 and 3, so the size 20 part decides with 18 and 6.
TEST_F(FixedTextTest, RichSizesShapeTheLineBox) {
    style.rich = true;
    // 2 x 10 + 2 x 5 wide; the line box reaches 18 above the baseline (size 20) and 6 below.
    EXPECT_EQ(engine.Measure("<size=20>ab</size>cd", style), (Vec2{30, 24}));
    EXPECT_EQ(engine.Measure("<b>ab</b>", style), (Vec2{10, 12}));
    style.rich = false;
    // Nine characters, tags included, at 5 px each.
    EXPECT_EQ(engine.Measure("<b>ab</b>", style), (Vec2{45, 12}));  // plain text shows the tags
}

TEST_F(FixedTextTest, LineSpacingScalesTheNaturalHeight) {
    style.lineSpacing = 1.5f;
    // Dereferencing copies the layout, so the test works on a value of its own and not on the one
    // the engine hands out.
    TextLayout layout = *engine.Layout("ab\ncd", style, {TextEngine::Unbounded, TextEngine::Unbounded});
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_FLOAT_EQ(layout.lines[0].height, 18);
    // The extra 6 px are split evenly above and below the text: 3 + 9 puts the baseline at 12.
    EXPECT_FLOAT_EQ(layout.lines[0].baseline, 12);
    EXPECT_FLOAT_EQ(layout.lines[1].top, 18);
    EXPECT_FLOAT_EQ(layout.size.y, 36);
}

// "Hello big " is ten characters and takes exactly 50 px, while adding "world" would need 75. The
// space at the break stays in the first line's text range but not in its width.
TEST_F(FixedTextTest, WrapsAtWordBoundaries) {
    style.wrap = true;
    TextLayout layout = *engine.Layout("Hello big world", style, {50, TextEngine::Unbounded});
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_EQ(LineText(layout, 0), "Hello big ");
    EXPECT_EQ(LineText(layout, 1), "world");
    EXPECT_FLOAT_EQ(layout.lines[0].width, 45);  // the trailing space does not count
}

// Six characters fit in 30 px, and one place goes to the ellipsis. That leaves "Hello", 25 px,
// with the ellipsis at x 25. It counts as a glyph and in the line's width, but lies outside the
// line's text range, so LineText does not show it.
TEST_F(FixedTextTest, EllipsisCutsWideLines) {
    style.overflow = TextOverflow::Ellipsis;
    TextLayout layout = *engine.Layout("Hello world", style, {30, TextEngine::Unbounded});
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_TRUE(layout.truncated);
    ASSERT_EQ(layout.glyphs.size(), 6u);  // "Hello" and the ellipsis
    EXPECT_EQ(layout.glyphs.back().glyph, U'\u2026');
    EXPECT_FLOAT_EQ(layout.glyphs.back().pen.x, 25);
    EXPECT_FLOAT_EQ(layout.lines[0].width, 30);
    EXPECT_EQ(LineText(layout, 0), "Hello");

    // 25 px fit in 30, so no ellipsis is added although the style allows one.
    TextLayout fits = *engine.Layout("Hello", style, {30, TextEngine::Unbounded});
    EXPECT_FALSE(fits.truncated);
    EXPECT_EQ(fits.glyphs.size(), 5u);

    // With Clip the layout keeps all eleven glyphs and is not marked as truncated, although the
    // line is wider than the box.
    style.overflow = TextOverflow::Clip;
    TextLayout clipped = *engine.Layout("Hello world", style, {30, TextEngine::Unbounded});
    EXPECT_FALSE(clipped.truncated);
    EXPECT_EQ(clipped.glyphs.size(), 11u);
}

// "aaa bbb" needs 35 px, so each word gets its own line, and only two lines of 12 fit in 24. "bbb"
// would fit its width, but it takes the ellipsis because text after it is dropped: 15 + 5 = 20.
TEST_F(FixedTextTest, EllipsisEndsTheLastLineThatFitsTheHeight) {
    style.overflow = TextOverflow::Ellipsis;
    style.wrap = true;
    TextLayout layout = *engine.Layout("aaa bbb ccc ddd", style, {30, 24});
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_TRUE(layout.truncated);
    EXPECT_EQ(LineText(layout, 1), "bbb");
    EXPECT_EQ(layout.glyphs.back().glyph, U'\u2026');
    EXPECT_FLOAT_EQ(layout.lines[1].width, 20);
    EXPECT_FLOAT_EQ(layout.size.y, 24);
}

// The text is 10 by 12 in a box of 100 by 50, which leaves 90 and 38 to spare. Center and Middle
// take half of that, 45 and 19, while Right and Bottom take it all.
TEST_F(FixedTextTest, AlignsInTheBox) {
    struct Case {
        HorizontalAlign horizontal;
        VerticalAlign vertical;
        Vec2 lineCorner;
    } cases[] = {
        {HorizontalAlign::Left, VerticalAlign::Top, {0, 0}},
        {HorizontalAlign::Center, VerticalAlign::Middle, {45, 19}},
        {HorizontalAlign::Right, VerticalAlign::Bottom, {90, 38}},
    };
    for (const Case& c : cases) {
        style.horizontalAlign = c.horizontal;
        style.verticalAlign = c.vertical;
        TextLayout layout = *engine.Layout("ab", style, {100, 50});
        ASSERT_EQ(layout.lines.size(), 1u);
        EXPECT_EQ((Vec2{layout.lines[0].left, layout.lines[0].top}), c.lineCorner);
        // The second glyph sits one character to the right, and the pen's y is on the baseline, 9
        // below the line's top.
        EXPECT_EQ(layout.glyphs[1].pen, (Vec2{c.lineCorner.x + 5, c.lineCorner.y + 9}));
    }
}

// Asking again for a layout gives the one made before, whether the text comes with a hash kept by its holder or
// not; a text, style or box that differs in anything gets a layout of its own, also where one text starts another.
TEST_F(FixedTextTest, LayoutsAreSharedOnlyByTheSameTextStyleAndBox) {
    const Vec2 box{100, 50};
    const auto first = engine.Layout("ab", style, box);
    // Layout returns a shared handle, so equality here means the same object and not just equal
    // contents.
    EXPECT_EQ(engine.Layout(std::string("ab"), style, box), first);
    EXPECT_EQ(engine.Measure(HashedText("ab"), style), engine.Measure("ab", style));
    // A default string_view has a null data pointer, and it must measure like the empty string.
    EXPECT_EQ(engine.Measure(HashedText(std::string_view()), style), engine.Measure("", style)) << "no text at all";
    struct Case {
        const char* name;
        std::function<void(std::string&, TextStyle&, Vec2&)> change;
    } cases[] = {
        {"a longer text", [](std::string& t, TextStyle&, Vec2&) { t = "abc"; }},
        {"a shorter text", [](std::string& t, TextStyle&, Vec2&) { t = "a"; }},
        {"empty text", [](std::string& t, TextStyle&, Vec2&) { t.clear(); }},
        {"font size", [](std::string&, TextStyle& s, Vec2&) { s.fontSize = 11; }},
        {"bold", [](std::string&, TextStyle& s, Vec2&) { s.bold = true; }},
        {"wrap", [](std::string&, TextStyle& s, Vec2&) { s.wrap = !s.wrap; }},
        {"alignment", [](std::string&, TextStyle& s, Vec2&) { s.verticalAlign = VerticalAlign::Bottom; }},
        {"box width", [](std::string&, TextStyle&, Vec2& b) { b.x = 101; }},
        {"box height", [](std::string&, TextStyle&, Vec2& b) { b.y = 51; }},
    };
    // Each case starts from fresh copies of the text, style and box, so exactly one thing differs
    // from the first request.
    for (const Case& c : cases) {
        std::string text = "ab";
        TextStyle changed = style;
        Vec2 changedBox = box;
        c.change(text, changed, changedBox);
        const auto other = engine.Layout(text, changed, changedBox);
        // Must hold even where the result would look the same: bold does not alter widths with
        // fixed metrics, yet it gets a layout of its own.
        EXPECT_NE(other, first) << c.name;
        EXPECT_EQ(other->text, text) << c.name;
        EXPECT_EQ(engine.Layout(text, changed, changedBox), other) << c.name << ", asked again";
        // Asking for other layouts in between must not push out or replace the first one.
        EXPECT_EQ(engine.Layout("ab", style, box), first) << c.name << ", the first";
    }
}

// An offset at a soft break belongs to the start of the next line: offset 3 is at (0, 12), not
// behind the space above. A point goes to the nearer edge of a character. Between 5 and 10 the
// middle is 7.5, so x 6 gives 1 and x 8 gives 2. A point beyond the end of a line gives the line's
// last offset.
TEST_F(FixedTextTest, CaretPositionsAndHitTesting) {
    style.wrap = true;
    TextLayout layout = *engine.Layout("ab cd", style, {15, TextEngine::Unbounded});  // "ab " / "cd"
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_EQ(layout.CaretPosition(0), (Vec2{0, 0}));
    EXPECT_EQ(layout.CaretPosition(1), (Vec2{5, 0}));
    EXPECT_EQ(layout.CaretPosition(3), (Vec2{0, 12}));
    EXPECT_EQ(layout.CaretPosition(5), (Vec2{10, 12}));
    EXPECT_EQ(layout.OffsetAt({6, 3}), 1u);
    EXPECT_EQ(layout.OffsetAt({8, 3}), 2u);
    EXPECT_EQ(layout.OffsetAt({100, 20}), 5u);

    TextLayout lines = *engine.Layout("ab\ncd", style, {TextEngine::Unbounded, TextEngine::Unbounded});
    EXPECT_EQ(lines.CaretPosition(2), (Vec2{10, 0}));  // before the line feed
    EXPECT_EQ(lines.CaretPosition(3), (Vec2{0, 12}));
    // Right of the first line's end the result is 2, before the line feed. Offset 3 would put the
    // caret on the second line.
    EXPECT_EQ(lines.OffsetAt({50, 5}), 2u);
}

TEST_F(FixedTextTest, AppendsOneQuadPerVisibleGlyph) {
    style.rich = true;
    TextLayout layout = *engine.Layout("a b<color=#ff000080>c</color>", style, {TextEngine::Unbounded, 12});
    DrawList list;
    Rect clip{0, 0, 100, 100};
    engine.AppendText(list, layout, {10, 20}, Color{1, 1, 1, 1}, clip);
    ASSERT_EQ(list.vertices.size(), 12u);  // the space draws nothing
    // The glyphs share the atlas and the clip, so they go into one command despite the different
    // colours. Three quads of six indices make 18.
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].texture, &engine.Atlas());
    EXPECT_EQ(list.commands[0].clip, clip);
    EXPECT_EQ(list.commands[0].indexCount, 18u);
    // First glyph: box 4 x 7 px, 1 px in from the pen at x 10, its bottom on the baseline at y 29.
    EXPECT_FLOAT_EQ(list.vertices[0].x, 11);
    EXPECT_FLOAT_EQ(list.vertices[0].y, 22);
    // Vertex 0 is the top left corner of the quad and vertex 2 the bottom right: 11 + 4 = 15, and
    // 29 is the baseline.
    EXPECT_FLOAT_EQ(list.vertices[2].x, 15);
    EXPECT_FLOAT_EQ(list.vertices[2].y, 29);
    EXPECT_EQ(list.vertices[0].color, 0xffffffffu);
    // Vertex 8 is the first of the third quad, which is "c". The tag's colour replaces the one
    // passed in, and its alpha 80 in hex is 128 of 255.
    EXPECT_EQ(list.vertices[8].color, (Color{1, 0, 0, 128 / 255.f}.PackPremultiplied()));
    // Texture coordinates address the glyph's pixels in the atlas, which are opaque white.
    const Texture& atlas = engine.Atlas();
    // Turns the 0 to 1 coordinates back into a pixel, adding one half so that a small rounding
    // error does not land on the neighbour.
    int u = static_cast<int>(list.vertices[0].u * atlas.Width() + 0.5f);
    int v = static_cast<int>(list.vertices[0].v * atlas.Height() + 0.5f);
    // A pixel takes four bytes, and the one at position 3 is its alpha.
    EXPECT_EQ(atlas.Pixels()[(static_cast<std::size_t>(v) * atlas.Width() + u) * 4 + 3], 255);

    DrawList clipped;
    engine.AppendText(clipped, layout, {10, 20}, Color{}, Rect{0, 0, 18, 100});
    EXPECT_EQ(clipped.vertices.size(), 4u);  // "b" starts at x 21 (inset 1), beyond the clip
}

TEST(TextEngineInputTest, AnyBytesLayOutSafely) {
    // Random bytes drawn mostly from characters that stress the parser and breaker: tags, spaces, line ends,
    // multi-byte sequences (some cut short) and invalid bytes.
    const std::string pieces[] = {
        "<",  ">", "<b>", "</b>",     "<size=30>", "</size>", "<color=#ff00ff>", "</color>",  " ",  "\n", "\r\n",
        "\t", "a", "W",   "\xC3\xA9", "\xE2\x80",  "\xFF",    "\xE2\x8C\x92",    "e\xCC\x81", "fi", "-"};
    // A fixed seed, so that a failing round comes up again when the test is repeated.
    std::mt19937 random(3);
    // Both engines live through all the rounds, so layouts kept from earlier texts are in play as
    // well.
    TextEngine engines[] = {TextEngine{TextEngine::FontMode::FixedMetrics}, TextEngine{}};
    for (int round = 0; round < 300; ++round) {
        std::string text;
        int count = std::uniform_int_distribution<int>(0, 40)(random);
        for (int i = 0; i < count; ++i) text += pieces[random() % std::size(pieces)];
        // The divisors are chosen to mix the options: rich and overflow follow the round modulo 4
        // and wrap the round modulo 3, so every combination comes up within twelve rounds.
        TextStyle style{.fontSize = 12, .rich = round % 2 == 0, .wrap = round % 3 != 0};
        style.overflow = round % 4 < 2 ? TextOverflow::Ellipsis : TextOverflow::Clip;
        // Either side can be 0, a box in which not even one character fits.
        Vec2 box{static_cast<float>(random() % 80), static_cast<float>(random() % 60)};
        for (TextEngine& engine : engines) {
            auto layout = engine.Layout(text, style, box);
            ASSERT_FALSE(layout->lines.empty());
            std::uint32_t glyphs = 0;
            for (const TextLine& line : layout->lines) {
                ASSERT_LE(line.textBegin, line.textEnd);
                ASSERT_LE(line.textEnd, layout->text.size());
                // The glyphs of the lines must follow each other without gaps or overlaps, and
                // together make up the whole list. Code that walks glyphs line by line depends on
                // this.
                ASSERT_EQ(line.firstGlyph, glyphs);
                glyphs += line.glyphCount;
            }
            ASSERT_EQ(glyphs, layout->glyphs.size());
            DrawList list;
            engine.AppendText(list, *layout, {0, 0}, Color{}, Rect{0, 0, 100, 100});
            for (std::uint32_t index : list.indices) ASSERT_LT(index, list.vertices.size());
            // The offset is drawn from the length of the source, which in rich text still counts
            // the tags. The results are not compared: both calls only have to cope with whatever
            // they get.
            layout->CaretPosition(static_cast<std::uint32_t>(random() % (text.size() + 1)));
            layout->OffsetAt({static_cast<float>(random() % 100), static_cast<float>(random() % 100)});
        }
    }
}

}  // namespace
}  // namespace quorvel::ui
