/*
 * Feeds marked-up strings to RichText::Parse and compares the resulting text and its style spans.
 * Span bounds are a half-open range of offsets into that resulting text, not the source, followed
 * by font size, bold, a flag for an explicit color and the color itself. The second test checks
 * that without rich mode the source passes through as one span.
 */
#include "platform/ui/RichText.h"

#include <gtest/gtest.h>

namespace quorvel::ui {
namespace {

TEST(RichTextTest, ParsesTagsIntoSpans) {
    TextStyle rich;
    rich.rich = true;
    rich.fontSize = 12;
    Color red = Color::FromRgba8(255, 0, 0), halfBlue = Color::FromRgba8(0, 0, 255, 128);
    // Nesting counts: in "<b><b>x</b>y</b>z" y is still bold after the first close, and x and y
    // share one span because neighbours of equal style merge. Empty text gives no spans.
    struct Case {
        const char* source;
        const char* text;
        std::vector<TextSpan> spans;
    } cases[] = {
        {"plain", "plain", {{0, 5, 12, false, false, {}}}},
        {"a<b>b</b>c",
         "abc",
         {{0, 1, 12, false, false, {}}, {1, 2, 12, true, false, {}}, {2, 3, 12, false, false, {}}}},
        {"<color=#FF0000>r<size=20>R<color=#0000ff80>b</color></size></color>",
         "rRb",
         {{0, 1, 12, false, true, red}, {1, 2, 20, false, true, red}, {2, 3, 20, false, true, halfBlue}}},
        {"<b><b>x</b>y</b>z", "xyz", {{0, 2, 12, true, false, {}}, {2, 3, 12, false, false, {}}}},
        // Unknown, malformed and unmatched tags stay as written.
        {"<i>x</i>", "<i>x</i>", {{0, 8, 12, false, false, {}}}},
        {"<color=#12345>x", "<color=#12345>x", {{0, 15, 12, false, false, {}}}},
        {"<color=#gg0000>x", "<color=#gg0000>x", {{0, 16, 12, false, false, {}}}},
        {"<color=red>x", "<color=red>x", {{0, 12, 12, false, false, {}}}},
        {"<size=0>x<size=abc>", "<size=0>x<size=abc>", {{0, 19, 12, false, false, {}}}},
        {"x</b></color>", "x</b></color>", {{0, 13, 12, false, false, {}}}},
        {"a < b <b>c", "a < b c", {{0, 6, 12, false, false, {}}, {6, 7, 12, true, false, {}}}},
        {"1 <2", "1 <2", {{0, 4, 12, false, false, {}}}},
        {"<b></b>", "", {}},
    };
    for (const Case& c : cases) {
        RichText parsed = RichText::Parse(c.source, rich);
        EXPECT_EQ(parsed.text, c.text) << c.source;
        EXPECT_EQ(parsed.spans, c.spans) << c.source;
    }
}

TEST(RichTextTest, PlainModeKeepsTagsAndTheBaseStyle) {
    TextStyle plain;
    plain.bold = true;
    plain.fontSize = 9;
    RichText parsed = RichText::Parse("<color=#ff0000>hi</color>", plain);
    EXPECT_EQ(parsed.text, "<color=#ff0000>hi</color>");
    // The 25 characters of the source, tags included, form the one span, with size 9 and bold from
    // the base style.
    EXPECT_EQ(parsed.spans, (std::vector<TextSpan>{{0, 25, 9, true, false, {}}}));
}

}  // namespace
}  // namespace quorvel::ui
