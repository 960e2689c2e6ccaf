#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace quorvel {

// One argument of Text::Format. Numbers keep their type so that number formats apply to them; text is
// inserted as given and is never read as a format pattern.
class FormatArg {
public:
    enum class Kind { Signed, Unsigned, Floating, Text };

    FormatArg(std::string_view text) : kind_(Kind::Text), text_(text) {}
    FormatArg(const std::string& text) : kind_(Kind::Text), text_(text) {}
    FormatArg(const char* text) : kind_(Kind::Text), text_(text) {}
    // Booleans travel as "0"/"1" and a char is ambiguous between a number and a letter: callers say which.
    FormatArg(bool) = delete;
    FormatArg(char) = delete;
    template <class T>
    requires(std::is_integral_v<T>&& std::is_signed_v<T> && !std::is_same_v<T, char> && !std::is_same_v<T, bool>)
        FormatArg(T value)
        : kind_(Kind::Signed), signed_(value) {}
    template <class T>
    requires(std::is_integral_v<T>&& std::is_unsigned_v<T> && !std::is_same_v<T, char> && !std::is_same_v<T, bool>)
        FormatArg(T value)
        : kind_(Kind::Unsigned), unsigned_(value) {}
    FormatArg(float value) : kind_(Kind::Floating), floating_(value), isSingle_(true) {}
    FormatArg(double value) : kind_(Kind::Floating), floating_(value) {}

    Kind kind() const { return kind_; }
    std::int64_t signedValue() const { return signed_; }
    std::uint64_t unsignedValue() const { return unsigned_; }
    double floatingValue() const { return floating_; }
    bool isSingle() const { return isSingle_; }
    std::string_view text() const { return text_; }

private:
    Kind kind_;
    std::int64_t signed_ = 0;
    std::uint64_t unsigned_ = 0;
    double floating_ = 0;
    bool isSingle_ = false;
    std::string_view text_;
};

// Culture-invariant text helpers shared by packets, preferences and the UI.
namespace Text {

// Without the ASCII white space (space, tab, line breaks, vertical tab, form feed) at either end.
std::string_view TrimAscii(std::string_view text);

// Numbers. Accepted: optional ASCII white space around the number, one optional leading '+' or '-', then
// decimal digits (integers) or digits with an optional '.' fraction and an optional exponent (floats). Nothing
// else: no thousands separators, no ',' as a decimal mark, no hexadecimal, no "nan"/"inf" (a non-finite value
// never comes from the wire), no values outside the type's range. The Parse forms read a failed parse as 0;
// the TryParse forms say whether it parsed, for the strict packet checks.
std::optional<std::int32_t> TryParseInt(std::string_view text);
std::optional<std::int64_t> TryParseLong(std::string_view text);
std::optional<std::uint32_t> TryParseUInt(std::string_view text);  // no '-' at all, not even "-0"
std::optional<std::uint64_t> TryParseULong(std::string_view text);
std::optional<float> TryParseFloat(std::string_view text);
std::optional<double> TryParseDouble(std::string_view text);
// Digits only: no sign, no white space. Used where the protocol says "digits only".
std::optional<std::uint64_t> TryParseDigits(std::string_view text);

inline std::int32_t ParseInt(std::string_view text) {
    return TryParseInt(text).value_or(0);
}
inline std::int64_t ParseLong(std::string_view text) {
    return TryParseLong(text).value_or(0);
}
inline float ParseFloat(std::string_view text) {
    return TryParseFloat(text).value_or(0.0f);
}
inline double ParseDouble(std::string_view text) {
    return TryParseDouble(text).value_or(0.0);
}

// Splits on every occurrence of the separator; n separators give n + 1 fields, empty ones kept
// ("a  b" -> "a", "", "b"; "" -> one empty field).
std::vector<std::string> Split(std::string_view text, char separator);
// A packet's fields: split on single spaces, header first.
inline std::vector<std::string> SplitFields(std::string_view line) {
    return Split(line, ' ');
}

// UTF-8 <-> UTF-16. Ill-formed UTF-8 counts and converts as U+FFFD per maximal ill-formed subsequence, the
// way every Unicode-conforming decoder does, so lengths agree with what a text field shows.
std::size_t Utf16Length(std::string_view utf8);
std::u16string ToUtf16(std::string_view utf8);
std::string ToUtf8(std::u16string_view utf16);  // a lone surrogate becomes U+FFFD
// Text from bytes as served or stored: UTF-8, unless a byte-order mark names UTF-16 or UTF-32 (either order);
// the mark is dropped, and ill-formed sequences become U+FFFD (the decoded text may be three times the bytes).
std::string DecodeUnicode(std::string_view bytes);
// The longest prefix of at most maxUnits UTF-16 units that ends on a code point boundary (a surrogate pair
// is kept whole or dropped whole). Returned as UTF-8; ill-formed input comes back repaired with U+FFFD.
std::string TruncateUtf16(std::string_view utf8, std::size_t maxUnits);
// Empty or only white space in the Unicode sense (as text typed into a settings file or a form may be); an
// ill-formed sequence is not white space.
bool IsBlank(std::string_view utf8);

// Lower-case hexadecimal, two digits per byte, no separators.
std::string Hex(std::span<const std::uint8_t> bytes);
// Pairs of hexadecimal digits (either case) and nothing else; nullopt for an odd length or any other character.
std::optional<std::vector<std::uint8_t>> ParseHex(std::string_view text);

// Percent-encoding of the UTF-8 bytes (RFC 3986): every byte other than ASCII letters, digits, '-', '_', '.'
// and '~' becomes '%' and two upper-case hexadecimal digits. "" escapes to ""; the wire rule that an empty free
// text is sent as "%20" is the sender's to apply.
std::string UrlEscape(std::string_view text);
// Decodes every "%" followed by two hexadecimal digits; anything else, including '+' and a malformed '%', stays
// as it is. The result is bytes as decoded (not re-validated as UTF-8).
std::string UrlUnescape(std::string_view text);

// Positional formatting, culture-invariant: "{0}", "{1}", ... with an optional alignment "{0,5}" / "{0,-5}"
// and an optional number format "{0:N0}". "{{" and "}}" stand for single braces. Argument text is inserted
// verbatim: braces inside an argument are never read as placeholders.
// Number formats: N<d> (',' groups, d decimals, default 2), F<d> (fixed, default 2), D<d> (integers, at least
// d digits), P<d> (times 100, d decimals, default 2, written "12.34 %"), and digit patterns made of '0', '#',
// an optional ',' for grouping and an optional '.' ("00", "0.0", "#,0"). A format on a text argument is ignored.
// Rounding is to the nearest; a value exactly halfway between two results (in binary) rounds to the even one.
// Without a format, floats use the shortest text that reads back to the same value; NaN and infinities read
// "NaN", "Infinity", "-Infinity".
// Throws FormatError on a malformed pattern, an unknown number format, or a placeholder beyond the arguments.
std::string FormatList(std::string_view pattern, std::span<const FormatArg> args);
// As FormatList, into `out` (replacing what it held), so that a text formatted again and again keeps its storage.
void FormatListInto(std::string& out, std::string_view pattern, std::span<const FormatArg> args);
template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    const FormatArg list[] = {FormatArg(args)..., FormatArg("")};
    return FormatList(pattern, std::span<const FormatArg>(list, sizeof...(Args)));
}
template <class... Args>
void FormatInto(std::string& out, std::string_view pattern, const Args&... args) {
    const FormatArg list[] = {FormatArg(args)..., FormatArg("")};
    FormatListInto(out, pattern, std::span<const FormatArg>(list, sizeof...(Args)));
}
// Runtime-sized argument lists (the fields of a packet): each string is one text argument.
std::string FormatStrings(std::string_view pattern, std::span<const std::string> args);

}  // namespace Text
}  // namespace quorvel
