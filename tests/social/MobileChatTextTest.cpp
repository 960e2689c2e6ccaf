/*
 * Runs tables of input and expected output through the chat text functions: cleaning what a player
 * typed, decoding and encoding the "~uXXXXXX~" wire escapes, and turning a name from the wire into
 * the one shown. The single tests fix the rules of each function, and the round trip joins them in
 * the order clean, encode, decode. The tables use EXPECT, so one failing row doesn't hide the rows
 * after it.
 */
#include <gtest/gtest.h>

#include <string>

#include "social/MobileChatText.h"

namespace quorvel {
namespace {

// Repeats the whole string, so a character of several bytes is never cut; a count of zero or less
// gives an empty string.
std::string Repeat(const std::string& text, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += text;
    return out;
}

// Takes two bytes in UTF-8, so the rows that count it tell code points from bytes.
const std::string Acute = "\u0301";  // a combining mark

// A run of marks keeps its first eight, and only a kept character that is no mark starts a new
// run. So five marks, two dropped characters and five more marks are one run of ten, of which
// eight stay. The enclosing and the spacing mark use up two of the eight and leave room for six
// accents.
TEST(MobileChatTextTest, CleaningDropsWhatCouldHideOrBreakTheText) {
    struct Case {
        const char* what;
        std::string text;
        std::size_t limit;
        std::string cleaned;
    };
    // Some literals are split after a hex escape because "\x" takes every hex digit that follows:
    // "\x01b" would be one escape, not a control character and a "b". The limit is applied before
    // the ends are trimmed, so "  abc" with limit 3 is cut to two spaces and "a", which trims to
    // "a". A tab is dropped as a control character, while a no-break space turns into a plain one.
    const Case cases[] = {
        {"plain text", "Hello there", 60, "Hello there"},
        {"empty", "", 60, ""},
        {"no room at all", "abc", 0, ""},
        {"C0, DEL and C1 controls",
         "a\x01"
         "b\x7f"
         "c\u0085d\u009be",
         60, "abcde"},
        {"line and paragraph separators", "a\u2028b\u2029c\nd\re", 60, "abcde"},
        {"format characters", "a\u200bb\u200ec\u202ed\u2066e\ufefff\u00adg\u061ch", 60, "abcdefgh"},
        {"the joiners stay inside", "h\u200di\u200cj", 60, "h\u200di\u200cj"},
        {"the joiners are trimmed at the ends", "\u200d\u200chi\u200c\u200d", 60, "hi"},
        {"only joiners", "\u200d\u200c\u200d", 60, ""},
        {"invisible fillers", "a\u034fb\u115fc\u1160d\u2800e\u3164f\uffa0g", 60, "abcdefg"},
        {"a name of fillers only", "\u3164\u3164\u115f", 60, ""},
        {"eight marks of a run stay", "a" + Repeat(Acute, 11), 60, "a" + Repeat(Acute, 8)},
        {"a run is not reset by dropped characters", "a" + Repeat(Acute, 5) + "\u200b\x01" + Repeat(Acute, 5), 60,
         "a" + Repeat(Acute, 8)},
        {"a kept letter starts a new run", "a" + Repeat(Acute, 9) + "b" + Repeat(Acute, 9), 60,
         "a" + Repeat(Acute, 8) + "b" + Repeat(Acute, 8)},
        {"enclosing and spacing marks count too", "a\u20dd\u0903" + Repeat(Acute, 7), 60,
         "a\u20dd\u0903" + Repeat(Acute, 6)},
        {"a mark at the start", Acute + "a", 60, "a"},
        {"a mark after a space", "a " + Acute + "b", 60, "a b"},
        {"a mark after a no-break space", "a\u00a0" + Acute + "b", 60, "a b"},
        {"every space becomes U+0020", "x\u00a0y\ty", 60, "x yy"},
        {"wide and narrow spaces", "a\u3000b\u2003c\u202fd\u1680e", 60, "a b c d e"},
        {"trimmed at both ends", " \u3000 abc \u00a0 ", 60, "abc"},
        {"the limit counts before the trim", "  abc", 3, "a"},
        {"the limit counts code points, not bytes", Repeat("\u00e9", 61), 60, Repeat("\u00e9", 60)},
        {"a character beyond the BMP counts once", "\U0001F600\U0001F600\U0001F600", 2, "\U0001F600\U0001F600"},
        {"kept marks count", "a" + Repeat(Acute, 4), 3, "a" + Repeat(Acute, 2)},
        {"an encoded surrogate",
         "a\xed\xa0\x80"
         "b",
         60, "ab"},
        {"broken UTF-8",
         "a\xff"
         "b\xc3"
         "c\xe2\x80",
         60, "abc"},
        {"private use and letters of other scripts stay", "\ue000\u0416\u4e2d", 60, "\ue000\u0416\u4e2d"},
    };
    for (const auto& c : cases) EXPECT_EQ(MobileChatText::CleanChatText(c.text, c.limit), c.cleaned) << c.what;
}

// An escape is "~u", six hex digits and "~". The scan goes from left to right and passes over a
// well-formed escape as a whole, whether it's accepted or refused, so its closing "~" can't open
// the next one. In "~~u0000e9~" the first "~" opens nothing and stays as text, and the escape is
// found at the second.
TEST(MobileChatTextTest, DecodingTakesNonOverlappingEscapesAndNeverRescansARefusedOne) {
    struct Case {
        std::string wire;
        std::string decoded;
    };
    // The accepted values are "~" itself and U+00A0 up to U+10FFFF without the surrogates; the
    // rows sit on both sides of those borders. A refused escape stays in the text exactly as it
    // came.
    const Case cases[] = {
        {"Caf~u0000e9~ ~u00007e~ok", "Caf\u00e9 ~ok"},
        {"~u01f600~", "\U0001F600"},
        {"~u0000E9~", "\u00e9"},                                         // digits of either case
        {"~U0000e9~", "~U0000e9~"},                                      // a capital U is no escape
        {"~u000041~", "~u000041~"},                                      // ASCII other than "~"
        {"~u000020~~u00000a~~u000085~", "~u000020~~u00000a~~u000085~"},  // space, control, C1
        {"~u00009f~~u0000a0~", "~u00009f~\u00a0"},
        {"~u00d800~", "~u00d800~"},
        {"~u00dfff~", "~u00dfff~"},
        {"~u110000~", "~u110000~"},
        {"~u10ffff~", "\U0010FFFF"},
        {"~u000041~u0000e9~", "~u000041~u0000e9~"},  // the second escape would start inside the refused one
        {"~u0000e9~u0000e9~", "\u00e9u0000e9~"},     // nor inside an accepted one
        {"~~u0000e9~", "~\u00e9"},
        {"~u0000e~", "~u0000e~"},
        {"~u0000eg~", "~u0000eg~"},
        {"~u0000e9", "~u0000e9"},
        {"~u00007e~u0000e9~", "~u0000e9~"},  // a decoded "~" is not read again
    };
    for (const auto& c : cases) EXPECT_EQ(MobileChatText::DecodeChatText(c.wire), c.decoded) << c.wire;
}

// Encoding writes six lower-case digits and does no cleaning of its own: control characters in
// ASCII pass through, and U+0080 is escaped although decoding refuses that escape. Each byte of
// the ill-formed sequences becomes its own U+FFFD, so the three bytes of the encoded surrogate
// give three escapes.
TEST(MobileChatTextTest, EncodingEscapesEveryCharacterAboveAsciiAndTheTilde) {
    struct Case {
        std::string text;
        std::string wire;
    };
    const Case cases[] = {
        {"Caf\u00e9 ~ok", "Caf~u0000e9~ ~u00007e~ok"},
        {"\U0001F600", "~u01f600~"},
        {"~", "~u00007e~"},
        {"", ""},
        {"say [i:5@0.0.1] ^%20!\x01\x7f", "say [i:5@0.0.1] ^%20!\x01\x7f"},  // ASCII other than "~" as written
        {"\u0080\u00a0\uffff\U0010FFFF", "~u000080~~u0000a0~~u00ffff~~u10ffff~"},
        {"a\xff"
         "b\xed\xa0\x80",
         "a~u00fffd~b~u00fffd~~u00fffd~~u00fffd~"},  // ill-formed UTF-8
    };
    for (const auto& c : cases) EXPECT_EQ(MobileChatText::EncodeChatText(c.text), c.wire) << c.wire;
}

// Holds for cleaned text only, as C1 controls and broken bytes would not come back the same. A
// typed "~u01f600~" travels as "~u00007e~u01f600~u00007e~" and decodes to the typed text, not to
// the emoji.
TEST(MobileChatTextTest, EncodingThenDecodingGivesBackEveryCleanedText) {
    const std::string hostile[] = {
        "~",
        "~~u~~~",
        "~u0000e9~ is how \u00e9 travels",  // an escape typed as text stays text
        "~u000041~~U0000e9~~u00d800~",
        "\U0001F600\U0001F9D1\u200D\U0001F91D\u200D\U0001F9D1",  // astral characters and joiners
        "\U0001F469\u200D\U0001F469\u200D\U0001F467 family",
        "e\u0301\u0302\u0303 a" + Repeat(Acute, 12),  // combining marks, a cut run
        "no\u00a0break\u202Fnarrow\u3000wide",        // spaces that cleaning turns plain
        "\u0645\u0631\u062D\u0628\u0627 \u05E9\u05DC\u05D5\u05DD \u4e2d\u6587 \ud55c",
        "\u200B\u2066hidden\u2069\uFEFF\u00AD",  // format characters that cleaning drops
        "\ue000\U000F0000\U0010FFFF\uFFFD\uFFFF",
        "[i:1234|e_info,0,1234,5,7] ^ %20 ~u01f600~",
        "a\xff"
        "b\xc3",  // broken UTF-8 cleaning drops
    };
    for (const auto& text : hostile) {
        // The limit is far above the length of every sample, so nothing is lost to it here.
        const std::string cleaned = MobileChatText::CleanChatText(text, 4096);
        const std::string wire = MobileChatText::EncodeChatText(cleaned);
        // The cast matters where char is signed: a byte from 0x80 up would be negative there and
        // pass the comparison.
        for (const char c : wire) ASSERT_LT(static_cast<unsigned char>(c), 0x80) << wire;
        EXPECT_EQ(MobileChatText::DecodeChatText(wire), cleaned) << wire;
    }
}

// The order of the steps shows in the rows: "^^Ann^^" loses its outer spaces, so "^" becomes a
// space before the trim, and the escaped filler and zero-width space give an empty name, so
// decoding comes before cleaning.
TEST(MobileChatTextTest, NamesAreDecodedSpacedAndCleanedToTheInputLimit) {
    struct Case {
        std::string wire;
        std::string shown;
    };
    const Case cases[] = {
        {"Jean^Paul", "Jean Paul"},
        {"^^Ann^^", "Ann"},
        {"", ""},
        {"~u003164~~u00200b~", ""},
        {"~u0000e9~lo", "\u00e9lo"},
        {Repeat("\u00e9", 70), Repeat("\u00e9", MobileChatText::ChatInputLimit)},
    };
    for (const auto& c : cases) EXPECT_EQ(MobileChatText::ChatName(c.wire), c.shown) << c.wire;
}

}  // namespace
}  // namespace quorvel
