/*
 * Tables of inputs and expected results for the text helpers: number parsing, splitting, UTF-16
 * counting and conversion, hex, URL escaping, formatting and decoding by byte order mark. Parsers
 * come in pairs, where the TryParse form returns nullopt for refused text and the plain form
 * returns zero. Ill-formed Unicode is repaired with U+FFFD in the conversions, while malformed
 * format patterns throw FormatError. Non-ASCII text is mostly spelled as byte escapes, so the
 * exact encoding under test is visible.
 */
#include "platform/core/Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Errors.h"

namespace quorvel {
namespace {

// An expected value of nullopt means that the text is refused.
struct IntCase {
    const char* text;
    std::optional<std::int32_t> expected;
};

TEST(TextParse, IntegersAcceptOnlySignedDecimalDigits) {
    // White space is dropped at the ends but not after a sign or between digits. The limits of
    // int32 are accepted, and one step beyond either of them is refused, not clamped.
    const IntCase cases[] = {
        {"42", 42},
        {"+7", 7},
        {"-13", -13},
        {"  5\t", 5},
        {"007", 7},
        {"-0", 0},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"+-1", std::nullopt},
        {"--1", std::nullopt},
        {"- 1", std::nullopt},
        {"1 2", std::nullopt},
        {"1.5", std::nullopt},
        {"1,5", std::nullopt},
        {"1e3", std::nullopt},
        {"0x10", std::nullopt},
        {"12a", std::nullopt},
        {"\xd9\xa3", std::nullopt},  // an Arabic-Indic digit is not a digit here
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Text::TryParseInt(c.text), c.expected);
        // ParseInt gives 0 both for "-0" and for refused text; only TryParseInt tells them apart.
        EXPECT_EQ(Text::ParseInt(c.text), c.expected.value_or(0));
    }
}

TEST(TextParse, WiderAndUnsignedIntegersKeepTheirOwnRange) {
    EXPECT_EQ(Text::ParseLong("9223372036854775807"), std::numeric_limits<std::int64_t>::max());
    // One past the maximum gives 0, not the maximum.
    EXPECT_EQ(Text::ParseLong("9223372036854775808"), 0);
    EXPECT_EQ(Text::TryParseUInt("4294967295"), 4294967295u);
    EXPECT_EQ(Text::TryParseUInt("4294967296"), std::nullopt);
    // The unsigned parsers take a plus sign but refuse a minus, even in front of zero.
    EXPECT_EQ(Text::TryParseUInt("+1"), 1u);
    EXPECT_EQ(Text::TryParseUInt("-0"), std::nullopt);
    EXPECT_EQ(Text::TryParseUInt("-1"), std::nullopt);
    EXPECT_EQ(Text::TryParseULong("18446744073709551615"), std::numeric_limits<std::uint64_t>::max());
    // TryParseDigits is stricter still: neither a sign nor a space may stand before the digits.
    EXPECT_EQ(Text::TryParseDigits("65535"), 65535u);
    EXPECT_EQ(Text::TryParseDigits("+1"), std::nullopt);
    EXPECT_EQ(Text::TryParseDigits(" 1"), std::nullopt);
}

struct FloatCase {
    const char* text;
    std::optional<double> expected;
};

TEST(TextParse, FloatsAreInvariantAndFinite) {
    // The point is the only decimal mark, and digits may be missing on one side of it but not on
    // both. Names for infinity and NaN are refused, and so is "1e999", which is too large for a
    // double.
    const FloatCase cases[] = {
        {"1.5", 1.5},
        {"+1.5", 1.5},
        {"-0.25", -0.25},
        {" 3 ", 3.0},
        {".5", 0.5},
        {"5.", 5.0},
        {"1e3", 1000.0},
        {"1E-2", 0.01},
        {"2.5e+1", 25.0},
        {"1,5", std::nullopt},
        {"1.5.1", std::nullopt},
        {"1e", std::nullopt},
        {"e5", std::nullopt},
        {".", std::nullopt},
        {"", std::nullopt},
        {"0x1p3", std::nullopt},
        {"nan", std::nullopt},
        {"NaN", std::nullopt},
        {"inf", std::nullopt},
        {"-Infinity", std::nullopt},
        {"1e999", std::nullopt},
        {"1.5f", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Text::TryParseDouble(c.text), c.expected);
        EXPECT_EQ(Text::ParseDouble(c.text), c.expected.value_or(0.0));
    }
    // Exact equality is intended: the parsed value must be the same float that the literal
    // denotes.
    EXPECT_EQ(Text::ParseFloat("0.1"), 0.1f);
    EXPECT_EQ(Text::TryParseFloat("1e39"), std::nullopt);  // beyond float although a double holds it
    EXPECT_EQ(Text::ParseFloat("3.1425927"), 3.1425927f);
}

TEST(TextSplit, KeepsEmptyFields) {
    using Fields = std::vector<std::string>;
    // Every separator ends a field, so n separators give n + 1 fields. "a  b" has two spaces and
    // gives three fields, and an empty text gives one empty field.
    EXPECT_EQ(Text::SplitFields("mv 1 23 4"), (Fields{"mv", "1", "23", "4"}));
    EXPECT_EQ(Text::SplitFields("a  b"), (Fields{"a", "", "b"}));
    EXPECT_EQ(Text::SplitFields(" a "), (Fields{"", "a", ""}));
    EXPECT_EQ(Text::SplitFields(""), (Fields{""}));
    // SplitFields separates at spaces only; a tab stays in the field.
    EXPECT_EQ(Text::SplitFields("a\tb"), (Fields{"a\tb"}));
    EXPECT_EQ(Text::Split("1.2..3", '.'), (Fields{"1", "2", "", "3"}));
}

TEST(TextUtf16, CountsUnitsLikeATextField) {
    EXPECT_EQ(Text::Utf16Length(""), 0u);
    EXPECT_EQ(Text::Utf16Length("abc"), 3u);
    EXPECT_EQ(Text::Utf16Length("\xc3\xa9t\xc3\xa9"), 3u);  // été
    EXPECT_EQ(Text::Utf16Length("\xe2\x82\xac"), 1u);       // €
    EXPECT_EQ(Text::Utf16Length("\xf0\x9f\x98\x80"), 2u);   // one emoji, a surrogate pair
    // The literal is in two pieces because "\xffb" would be read as one hex escape.
    EXPECT_EQ(Text::Utf16Length("a\xff"
                                "b"),
              3u);                                     // a stray byte counts as one U+FFFD
    // These three bytes begin a valid sequence and count as one fault. In the next case ed cannot
    // be followed by a0, so each of its three bytes is replaced separately.
    EXPECT_EQ(Text::Utf16Length("\xf0\x9f\x98"), 1u);  // a cut-off sequence is one U+FFFD
    EXPECT_EQ(Text::Utf16Length("\xed\xa0\x80"), 3u);  // an encoded surrogate is ill-formed bytes
}

TEST(TextUtf16, ConvertsBothWaysAndRepairsIllFormedInput) {
    std::string text = "h\xc3\xa9llo \xf0\x9f\x98\x80!";
    std::u16string wide = Text::ToUtf16(text);
    EXPECT_EQ(wide, u"h\u00e9llo \U0001F600!");
    EXPECT_EQ(Text::ToUtf8(wide), text);
    EXPECT_EQ(Text::ToUtf16("a\xff"), u"a\uFFFD");
    // D83D is the first half of a pair and has no partner here. It becomes ef bf bd, and the "x"
    // after it is kept.
    EXPECT_EQ(Text::ToUtf8(std::u16string(1, char16_t{0xD83D}) + u"x"), "\xef\xbf\xbdx");
}

TEST(TextUtf16, TruncationNeverSplitsASurrogatePair) {
    const std::string text =
        "ab\xf0\x9f\x98\x80"
        "c";  // a b [pair] c = 5 units
    struct Case {
        std::size_t units;
        std::string expected;
    };
    // The pair occupies units 3 and 4. A limit of 3 would cut through it, so the result falls back
    // to "ab"; a limit beyond the length returns the text unchanged.
    const Case cases[] = {
        {0, ""}, {2, "ab"}, {3, "ab"}, {4, "ab\xf0\x9f\x98\x80"}, {5, text}, {99, text},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.units);
        EXPECT_EQ(Text::TruncateUtf16(text, c.units), c.expected);
    }
    // The limit counts units, not bytes: one unit here is two bytes.
    EXPECT_EQ(Text::TruncateUtf16("\xc3\xa9\xc3\xa9", 1), "\xc3\xa9");
}

TEST(TextBlank, OnlyUnicodeWhiteSpaceIsBlank) {
    // The ideographic space, the no-break space and the line separator count as white space. The
    // zero-width space U+200B does not have that Unicode property, and ill-formed bytes are not
    // blank either. An empty text is blank.
    for (const char* blank : {"", " ", "\t\r\n", "\u3000\u00a0\u2028"}) EXPECT_TRUE(Text::IsBlank(blank)) << blank;
    for (const char* text : {"a", " 1 ", "\u200b", "\xff", "\xc2"}) EXPECT_FALSE(Text::IsBlank(text)) << text;
}

TEST(TextHex, EncodesLowerAndParsesStrictly) {
    const std::uint8_t bytes[] = {0x00, 0x7f, 0xab, 0xff};
    EXPECT_EQ(Text::Hex(bytes), "007fabff");
    EXPECT_EQ(Text::ParseHex("007FabfF"), std::vector<std::uint8_t>(std::begin(bytes), std::end(bytes)));
    // Empty input is valid and gives an empty vector, unlike the refused texts below, which give
    // nullopt.
    EXPECT_EQ(Text::ParseHex(""), std::vector<std::uint8_t>{});
    // An odd number of digits, a sign, a space and a "0x" prefix are each refused.
    for (const char* bad : {"0", "abc", "0g", " 00", "+1", "0x00"}) EXPECT_EQ(Text::ParseHex(bad), std::nullopt) << bad;
}

TEST(TextUrl, EscapesEverythingButUnreserved) {
    EXPECT_EQ(Text::UrlEscape("AZaz09-_.~"), "AZaz09-_.~");
    // Escaping goes byte by byte with upper-case hex digits. A space becomes %20, and a plus is
    // escaped as well, so the two stay distinct.
    EXPECT_EQ(Text::UrlEscape("a b+c/d?e=f&g%h#i^"), "a%20b%2Bc%2Fd%3Fe%3Df%26g%25h%23i%5E");
    EXPECT_EQ(Text::UrlEscape("\xc3\xa9\xf0\x9f\x98\x80"), "%C3%A9%F0%9F%98%80");
    EXPECT_EQ(Text::UrlEscape(""), "");
    EXPECT_EQ(Text::UrlEscape(std::string_view("\0", 1)), "%00");
}

TEST(TextUrl, UnescapeDecodesPercentOnlyAndKeepsTheRest) {
    EXPECT_EQ(Text::UrlUnescape("a%20b%2bc"), "a b+c");
    // A plus stays a plus; it is not read as a space, as form decoding would do.
    EXPECT_EQ(Text::UrlUnescape("1+1"), "1+1");
    EXPECT_EQ(Text::UrlUnescape("%C3%A9t%c3%a9"), "\xc3\xa9t\xc3\xa9");
    EXPECT_EQ(Text::UrlUnescape("100%"), "100%");
    EXPECT_EQ(Text::UrlUnescape("%2"), "%2");
    EXPECT_EQ(Text::UrlUnescape("%zz%4"), "%zz%4");
    // The first percent is followed by "%4", which is not two hex digits, so it is kept; decoding
    // then resumes at %41, which is "A".
    EXPECT_EQ(Text::UrlUnescape("%%41"), "%A");
    EXPECT_EQ(Text::UrlUnescape("%20"), " ");
    const std::string mixed = "Salut \xc3\xa0 tous {0} 100% ~ok~";
    // Escaping turns the percent in the text into %25, so unescaping does not mistake it for a
    // sequence.
    EXPECT_EQ(Text::UrlUnescape(Text::UrlEscape(mixed)), mixed);
}

TEST(TextFormat, PositionalPlaceholders) {
    EXPECT_EQ(Text::Format("{0}channels/{1}/{2}", "/api/v1/mobile/", 3, 12), "/api/v1/mobile/channels/3/12");
    EXPECT_EQ(Text::Format("{1} {0} {1}", "a", "b"), "b a b");
    EXPECT_EQ(Text::Format("no placeholders"), "no placeholders");
    // Doubled braces stand for single ones, so the first 0 is plain text and only the last group
    // takes the argument.
    EXPECT_EQ(Text::Format("{{0}} {0}", 5), "{0} 5");
    // A positive width pads on the left and a negative one on the right.
    EXPECT_EQ(Text::Format("{0,4}|{0,-4}|", 7), "   7|7   |");
    EXPECT_EQ(Text::Format("{0,3}", "\xc3\xa9"), "  \xc3\xa9");  // width counts UTF-16 units, not bytes
    EXPECT_EQ(Text::Format("{0} {1} {2}", -5, 18446744073709551615ull, std::string("s")), "-5 18446744073709551615 s");
}

// Formatting into a kept text replaces what it held, longer or shorter, and keeps its storage.
TEST(TextFormat, IntoAKeptTextReplacesItAndKeepsItsStorage) {
    // The first text has 39 characters and the later results 15 and 17, so both fit in the storage
    // already held and data() must not move.
    std::string kept = "a much longer text than any walk packet";
    const auto* storage = kept.data();
    Text::FormatInto(kept, "walk {0} {1} 0 {2}", 12, 34, 10);
    EXPECT_EQ(kept, "walk 12 34 0 10");
    Text::FormatInto(kept, "walk {0} {1} 0 {2}", 123, 456, 10);
    EXPECT_EQ(kept, Text::Format("walk {0} {1} 0 {2}", 123, 456, 10));
    EXPECT_EQ(kept.data(), storage);
}

TEST(TextFormat, ArgumentTextIsNeverAPattern) {
    EXPECT_EQ(Text::Format("say {0}", "{1}"), "say {1}");
    // The two arguments join to form "{0}" in the output, which is not scanned again.
    EXPECT_EQ(Text::Format("{0}{1}", "{", "0}"), "{0}");
    EXPECT_EQ(Text::Format("{0:N0}", "{0:N0}"), "{0:N0}");  // a number format on text leaves the text alone
    const std::vector<std::string> fields = {"}}", "{{x}"};
    EXPECT_EQ(Text::FormatStrings("[{0}] [{1}]", fields), "[}}] [{{x}]");
}

TEST(TextFormat, MalformedPatternsThrow) {
    // Each pattern is formatted with two arguments, so "{2}" names one that does not exist. The
    // others break the brace syntax, the width or the number format.
    const char* patterns[] = {"{",     "}",      "{0",    "{x}",        "{}",    "{2}",      "{0,}",    "{0,x}",
                              "{0:N0", "{0:{}}", "a } b", "{0,100000}", "{0:Q}", "{0:0.0x}", "{0:N123}"};
    for (const char* pattern : patterns) {
        SCOPED_TRACE(pattern);
        EXPECT_THROW(Text::Format(pattern, 1, 2), FormatError);
    }
    const std::vector<std::string> none;
    EXPECT_THROW(Text::FormatStrings("{0}", none), FormatError);
}

TEST(TextFormat, NumbersAreCultureInvariant) {
    struct Case {
        // The result is computed while the table is built, so an exception there would end the
        // test before the first comparison.
        std::string actual;
        const char* expected;
    };
    // 2.25 and 1.25 are exact in binary, and their ties go to the even digit: 2.2 and 1.2. D3
    // counts digits without the sign, so -5 becomes -005. A value that rounds to zero loses its
    // minus, as -0.01 does under 0.0. The smallest int64 is included because its magnitude does
    // not fit in an int64.
    const Case cases[] = {
        {Text::Format("{0}", 1.5), "1.5"},
        {Text::Format("{0}", 0.1f), "0.1"},
        {Text::Format("{0}", 100000.0), "100000"},
        {Text::Format("{0}", 1e20), "1E+20"},
        {Text::Format("{0}", 0.00001), "1E-05"},
        {Text::Format("{0}", 0.0001), "0.0001"},
        {Text::Format("{0}", -2.0), "-2"},
        {Text::Format("{0}", std::nan("")), "NaN"},
        {Text::Format("{0}", -std::numeric_limits<double>::infinity()), "-Infinity"},
        {Text::Format("{0:N0}", 1234567), "1,234,567"},
        {Text::Format("{0:N0}", -1234), "-1,234"},
        {Text::Format("{0:N0}", 999), "999"},
        {Text::Format("{0:N}", 1234.5), "1,234.50"},
        {Text::Format("{0:n1}", 0.04), "0.0"},
        {Text::Format("{0:N0}", std::numeric_limits<std::int64_t>::min()), "-9,223,372,036,854,775,808"},
        {Text::Format("{0:F1}", 2.25), "2.2"},
        {Text::Format("{0:F3}", 7), "7.000"},
        {Text::Format("{0:D3}", -5), "-005"},
        {Text::Format("{0:P2}", 0.12345), "12.35 %"},
        {Text::Format("{0:P0}", 1), "100 %"},
        {Text::Format("{0:00}", 7), "07"},
        {Text::Format("{0:00}", 123), "123"},
        {Text::Format("{0:0.0}", 1.25), "1.2"},
        {Text::Format("{0:0.00}", 12.5), "12.50"},
        {Text::Format("{0:0.##}", 12.5), "12.5"},
        {Text::Format("{0:#,0}", 1234567), "1,234,567"},
        {Text::Format("{0:0.0}", -0.01), "0.0"},
        {Text::Format("{0:N0}", std::nan("")), "NaN"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
    // D accepts integers only; a double throws instead of being rounded.
    EXPECT_THROW(Text::Format("{0:D2}", 1.5), FormatError);
}

TEST(TextTest, DecodeUnicodeTakesTheByteOrderMarksEncodingAndDropsIt) {
    using namespace std::string_literals;
    struct Case {
        const char* name;
        std::string bytes;
        std::string text;
    };
    // The UTF-32LE mark begins with the two bytes of the UTF-16LE mark, so the longer one has to
    // be tried first. Literals containing zero bytes need the s suffix, or they would end at the
    // first zero. In the odd-length case the lone last byte cannot form a unit and becomes U+FFFD.
    // After a stray C3 the "(" is kept, since only the faulty byte is replaced.
    const Case cases[] = {
        {"no mark", "{\"a\":\"\xC3\xA9\"}", "{\"a\":\"\xC3\xA9\"}"},
        {"UTF-8 mark", "\xEF\xBB\xBFok", "ok"},
        {"UTF-16LE", "\xFF\xFEo\0k\0"s, "ok"},
        {"UTF-16BE", "\xFE\xFF\0o\0k"s, "ok"},
        {"UTF-32LE", "\xFF\xFE\0\0\x00\xF6\x01\0"s, "\xF0\x9F\x98\x80"},
        {"UTF-32BE", "\0\0\xFE\xFF\0\x01\xF6\x00"s, "\xF0\x9F\x98\x80"},
        {"UTF-16LE surrogate pair", "\xFF\xFE\x3D\xD8\x00\xDE"s, "\xF0\x9F\x98\x80"},
        {"UTF-16LE lone surrogate", "\xFF\xFE\x3D\xD8o\0"s, "\xEF\xBF\xBDo"},
        {"UTF-16LE odd length", "\xFF\xFEo\0k"s, "o\xEF\xBF\xBD"},
        {"ill-formed UTF-8", "a\xC3(b\xFF", "a\xEF\xBF\xBD(b\xEF\xBF\xBD"},
        {"only a mark", "\xFF\xFE", ""},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Text::DecodeUnicode(c.bytes), c.text) << c.name;
    }
}

}  // namespace
}  // namespace quorvel
