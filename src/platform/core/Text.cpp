#include "platform/core/Text.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/core/Errors.h"

namespace quorvel::Text {
namespace {

bool IsAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool AllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

// from_chars takes neither white space nor '+', and a '-' only for signed types; this checks the shape first so
// that "+-1", "- 1" or "1 2" never slip through.
template <class T>
std::optional<T> ParseInteger(std::string_view text) {
    text = TrimAscii(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (!AllDigits(text)) return std::nullopt;
    if (negative) {
        if constexpr (std::is_unsigned_v<T>) return std::nullopt;
        text = std::string_view(text.data() - 1, text.size() + 1);
    }
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Digits with an optional fraction (at least one digit in all) and an optional exponent with digits.
bool IsPlainDecimal(std::string_view text) {
    std::size_t i = 0, digits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (!AllDigits(text.substr(std::min(i, text.size())))) return false;
        return true;
    }
    return i == text.size();
}

template <class T>
std::optional<T> ParseFloating(std::string_view text) {
    text = TrimAscii(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (!IsPlainDecimal(text)) return std::nullopt;
    if (negative) text = std::string_view(text.data() - 1, text.size() + 1);
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

const std::uint8_t* Bytes(std::string_view text) {
    return reinterpret_cast<const std::uint8_t*>(text.data());
}

template <class Visit>
void ForEachCodePoint(std::string_view utf8, Visit visit) {
    const std::uint8_t* bytes = Bytes(utf8);
    std::size_t i = 0, length = utf8.size();
    while (i < length) {
        std::size_t start = i;
        UChar32 c;
        U8_NEXT_OR_FFFD(bytes, i, length, c);
        if (!visit(c, start)) return;
    }
}

void AppendUtf8(std::string& out, UChar32 c) {
    std::uint8_t buffer[U8_MAX_LENGTH];
    std::size_t n = 0;
    U8_APPEND_UNSAFE(buffer, n, c);
    out.append(reinterpret_cast<const char*>(buffer), n);
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// ---- Formatting -------------------------------------------------------------------------------------------

// Keeps a width or index taken from an outside pattern from asking for absurd amounts of memory.
constexpr int MaxAlignment = 1000;
constexpr int MaxPrecision = 99;

template <class T>
std::string ToChars(T value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// A number as sign + unsigned decimal text with exactly `decimals` fraction digits ("1234.50").
struct Fixed {
    bool negative = false;
    std::string integer;
    std::string fraction;
};

Fixed ToFixed(const FormatArg& arg, int decimals, bool percent) {
    Fixed fixed;
    if (arg.kind() == FormatArg::Kind::Floating) {
        double value = arg.floatingValue() * (percent ? 100.0 : 1.0);
        fixed.negative = std::signbit(value);
        std::string text(std::size_t{400} + decimals, '\0');
        auto result =
            std::to_chars(text.data(), text.data() + text.size(), std::fabs(value), std::chars_format::fixed, decimals);
        text.resize(result.ptr - text.data());
        auto dot = text.find('.');
        fixed.integer = text.substr(0, dot);
        if (dot != std::string::npos) fixed.fraction = text.substr(dot + 1);
    } else {
        if (arg.kind() == FormatArg::Kind::Signed) {
            std::int64_t value = arg.signedValue();
            fixed.negative = value < 0;
            fixed.integer =
                ToChars(value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value));
        } else {
            fixed.integer = ToChars(arg.unsignedValue());
        }
        if (percent && fixed.integer != "0") fixed.integer += "00";
        fixed.fraction.assign(decimals, '0');
    }
    // A value that rounds to zero is written without a sign.
    auto isZero = [](const std::string& digits) { return digits.find_first_not_of('0') == std::string::npos; };
    if (isZero(fixed.integer) && isZero(fixed.fraction)) fixed.negative = false;
    return fixed;
}

std::string Grouped(const std::string& digits) {
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string Assemble(const Fixed& fixed, bool group, std::size_t minimumIntegerDigits) {
    std::string integer = fixed.integer;
    if (integer == "0" && minimumIntegerDigits == 0) integer.clear();
    if (integer.size() < minimumIntegerDigits) integer.insert(0, minimumIntegerDigits - integer.size(), '0');
    std::string out = fixed.negative ? "-" : "";
    out += group ? Grouped(integer) : integer;
    if (!fixed.fraction.empty()) out += '.' + fixed.fraction;
    return out;
}

std::string NonFinite(double value) {
    return std::isnan(value) ? "NaN" : (value < 0 ? "-Infinity" : "Infinity");
}

// Shortest round-trip digits, written in fixed notation for decimal exponents -4..14 and as "1.5E+20" otherwise.
std::string DefaultFloating(const FormatArg& arg) {
    if (!std::isfinite(arg.floatingValue())) return NonFinite(arg.floatingValue());
    char buffer[64];
    auto result = arg.isSingle() ? std::to_chars(buffer, buffer + sizeof buffer,
                                                 static_cast<float>(arg.floatingValue()), std::chars_format::scientific)
                                 : std::to_chars(buffer, buffer + sizeof buffer, arg.floatingValue(),
                                                 std::chars_format::scientific);
    std::string_view text(buffer, result.ptr - buffer);
    bool negative = text.front() == '-';
    if (negative) text.remove_prefix(1);
    auto e = text.find('e');
    int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    std::string digits;
    for (char c : text.substr(0, e))
        if (c != '.') digits += c;
    std::string out = negative ? "-" : "";
    if (exponent >= 15 || exponent < -4) {
        out += digits[0];
        if (digits.size() > 1) out += '.' + digits.substr(1);
        out += exponent < 0 ? "E-" : "E+";
        std::string magnitude = std::to_string(std::abs(exponent));
        if (magnitude.size() < 2) magnitude.insert(0, "0");
        return out + magnitude;
    }
    if (exponent < 0) return out + "0." + std::string(-exponent - 1, '0') + digits;
    std::size_t integerDigits = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= integerDigits) return out + digits + std::string(integerDigits - digits.size(), '0');
    return out + digits.substr(0, integerDigits) + '.' + digits.substr(integerDigits);
}

std::string DefaultText(const FormatArg& arg) {
    switch (arg.kind()) {
        case FormatArg::Kind::Signed:
            return ToChars(arg.signedValue());
        case FormatArg::Kind::Unsigned:
            return ToChars(arg.unsignedValue());
        case FormatArg::Kind::Floating:
            return DefaultFloating(arg);
        case FormatArg::Kind::Text:
            break;
    }
    return std::string(arg.text());
}

[[noreturn]] void Malformed(std::string_view why) {
    throw FormatError("Malformed format: " + std::string(why));
}

// "0", "00", "#,0", "0.0#": digit placeholders with optional grouping and fraction.
std::string CustomNumber(const FormatArg& arg, std::string_view pattern) {
    auto dot = pattern.find('.');
    std::string_view integerPart = pattern.substr(0, dot);
    std::string_view fractionPart = dot == std::string_view::npos ? std::string_view{} : pattern.substr(dot + 1);
    if (fractionPart.find_first_not_of("0#") != std::string_view::npos) Malformed("unsupported number format");
    bool group = integerPart.find(',') != std::string_view::npos;
    std::size_t minimumInteger = 0;
    auto firstZero = integerPart.find('0');
    if (firstZero != std::string_view::npos)
        minimumInteger = static_cast<std::size_t>(
            std::count_if(integerPart.begin() + firstZero, integerPart.end(), [](char c) { return c != ','; }));
    auto lastZero = fractionPart.rfind('0');
    std::size_t minimumFraction = lastZero == std::string_view::npos ? 0 : lastZero + 1;
    if (fractionPart.size() > MaxPrecision || minimumInteger > MaxPrecision) Malformed("precision too large");
    Fixed fixed = ToFixed(arg, static_cast<int>(fractionPart.size()), false);
    while (fixed.fraction.size() > minimumFraction && fixed.fraction.back() == '0') fixed.fraction.pop_back();
    return Assemble(fixed, group, minimumInteger);
}

std::string FormatNumber(const FormatArg& arg, std::string_view numberFormat) {
    if (arg.kind() == FormatArg::Kind::Floating && !std::isfinite(arg.floatingValue()))
        return NonFinite(arg.floatingValue());
    char letter = static_cast<char>(numberFormat.front() & ~0x20);
    std::string_view digits = numberFormat.substr(1);
    bool standard = letter >= 'A' && letter <= 'Z' && (digits.empty() || AllDigits(digits));
    if (!standard) {
        if (numberFormat.find_first_not_of("0#,.") != std::string_view::npos) Malformed("unsupported number format");
        return CustomNumber(arg, numberFormat);
    }
    if (digits.size() > 2) Malformed("precision too large");
    int precision = digits.empty() ? -1 : std::atoi(std::string(digits).c_str());
    auto decimals = [&](int fallback) { return precision < 0 ? fallback : precision; };
    switch (letter) {
        case 'N':
            return Assemble(ToFixed(arg, decimals(2), false), true, 1);
        case 'F':
            return Assemble(ToFixed(arg, decimals(2), false), false, 1);
        case 'P':
            return Assemble(ToFixed(arg, decimals(2), true), true, 1) + " %";
        case 'D':
            if (arg.kind() == FormatArg::Kind::Floating) Malformed("D needs an integer");
            return Assemble(ToFixed(arg, 0, false), false, static_cast<std::size_t>(decimals(1)));
        default:
            Malformed("unsupported number format");
    }
}

std::size_t ParseBoundedNumber(std::string_view pattern, std::size_t& i, int limit) {
    std::size_t start = i;
    int value = 0;
    while (i < pattern.size() && IsDigit(pattern[i])) {
        value = value * 10 + (pattern[i] - '0');
        if (value > limit) Malformed("number too large");
        ++i;
    }
    if (i == start) Malformed("number expected");
    return static_cast<std::size_t>(value);
}

}  // namespace

std::string_view TrimAscii(std::string_view text) {
    while (!text.empty() && IsAsciiSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsAsciiSpace(text.back())) text.remove_suffix(1);
    return text;
}

std::optional<std::int32_t> TryParseInt(std::string_view text) {
    return ParseInteger<std::int32_t>(text);
}
std::optional<std::int64_t> TryParseLong(std::string_view text) {
    return ParseInteger<std::int64_t>(text);
}
std::optional<std::uint32_t> TryParseUInt(std::string_view text) {
    return ParseInteger<std::uint32_t>(text);
}
std::optional<std::uint64_t> TryParseULong(std::string_view text) {
    return ParseInteger<std::uint64_t>(text);
}
std::optional<float> TryParseFloat(std::string_view text) {
    return ParseFloating<float>(text);
}
std::optional<double> TryParseDouble(std::string_view text) {
    return ParseFloating<double>(text);
}

std::optional<std::uint64_t> TryParseDigits(std::string_view text) {
    if (!AllDigits(text)) return std::nullopt;
    return ParseInteger<std::uint64_t>(text);
}

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        auto end = text.find(separator, start);
        fields.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return fields;
}

std::size_t Utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    ForEachCodePoint(utf8, [&](UChar32 c, std::size_t) {
        units += U16_LENGTH(c);
        return true;
    });
    return units;
}

std::u16string ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    ForEachCodePoint(utf8, [&](UChar32 c, std::size_t) {
        if (U_IS_BMP(c)) {
            out += static_cast<char16_t>(c);
        } else {
            out += static_cast<char16_t>(U16_LEAD(c));
            out += static_cast<char16_t>(U16_TRAIL(c));
        }
        return true;
    });
    return out;
}

std::string ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    std::size_t i = 0, length = utf16.size();
    while (i < length) {
        UChar32 c;
        U16_NEXT_OR_FFFD(utf16.data(), i, length, c);
        AppendUtf8(out, c);
    }
    return out;
}

std::string DecodeUnicode(std::string_view bytes) {
    const auto starts = [&](std::string_view mark) { return bytes.starts_with(mark); };
    const char* charset = nullptr;
    std::size_t skip = 0;
    if (starts(std::string_view("\xFF\xFE\x00\x00", 4))) {
        charset = "UTF-32LE", skip = 4;
    } else if (starts(std::string_view("\x00\x00\xFE\xFF", 4))) {
        charset = "UTF-32BE", skip = 4;
    } else if (starts("\xEF\xBB\xBF")) {
        skip = 3;
    } else if (starts("\xFF\xFE")) {
        charset = "UTF-16LE", skip = 2;
    } else if (starts("\xFE\xFF")) {
        charset = "UTF-16BE", skip = 2;
    }
    const char* data = bytes.data() + skip;
    const auto size = static_cast<int32_t>(bytes.size() - skip);
    const icu::UnicodeString text =
        charset ? icu::UnicodeString(data, size, charset) : icu::UnicodeString::fromUTF8(icu::StringPiece(data, size));
    std::string utf8;
    text.toUTF8String(utf8);
    return utf8;
}

bool IsBlank(std::string_view utf8) {
    bool blank = true;
    ForEachCodePoint(utf8, [&](UChar32 c, std::size_t) { return blank = u_isUWhiteSpace(c) != 0; });
    return blank;
}

std::string TruncateUtf16(std::string_view utf8, std::size_t maxUnits) {
    std::string out;
    std::size_t units = 0;
    ForEachCodePoint(utf8, [&](UChar32 c, std::size_t) {
        units += U16_LENGTH(c);
        if (units > maxUnits) return false;
        AppendUtf8(out, c);
        return true;
    });
    return out;
}

std::string Hex(std::span<const std::uint8_t> bytes) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        text += Digits[b >> 4];
        text += Digits[b & 0xF];
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> ParseHex(std::string_view text) {
    if (text.size() % 2 != 0) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        int high = HexValue(text[i]), low = HexValue(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return bytes;
}

std::string UrlEscape(std::string_view text) {
    static constexpr char UpperDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || IsDigit(static_cast<char>(c)) ||
                          c == '-' || c == '_' || c == '.' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += UpperDigits[c >> 4];
            out += UpperDigits[c & 0xF];
        }
    }
    return out;
}

std::string UrlUnescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string FormatList(std::string_view pattern, std::span<const FormatArg> args) {
    std::string out;
    FormatListInto(out, pattern, args);
    return out;
}

void FormatListInto(std::string& out, std::string_view pattern, std::span<const FormatArg> args) {
    out.clear();
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c == '}') {
            if (i + 1 < pattern.size() && pattern[i + 1] == '}') {
                out += '}';
                ++i;
                continue;
            }
            Malformed("unmatched '}'");
        }
        if (c != '{') {
            out += c;
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        ++i;
        std::size_t index = ParseBoundedNumber(pattern, i, MaxAlignment);
        if (index >= args.size()) Malformed("placeholder beyond the arguments");
        int alignment = 0;
        if (i < pattern.size() && pattern[i] == ',') {
            ++i;
            bool left = i < pattern.size() && pattern[i] == '-';
            if (left) ++i;
            alignment = static_cast<int>(ParseBoundedNumber(pattern, i, MaxAlignment)) * (left ? -1 : 1);
        }
        std::string_view numberFormat;
        if (i < pattern.size() && pattern[i] == ':') {
            auto close = pattern.find_first_of("{}", i + 1);
            if (close == std::string_view::npos || pattern[close] == '{') Malformed("unterminated placeholder");
            numberFormat = pattern.substr(i + 1, close - i - 1);
            i = close;
        }
        if (i >= pattern.size() || pattern[i] != '}') Malformed("unterminated placeholder");
        const FormatArg& arg = args[index];
        std::string value = numberFormat.empty() || arg.kind() == FormatArg::Kind::Text
                                ? DefaultText(arg)
                                : FormatNumber(arg, numberFormat);
        std::size_t width = static_cast<std::size_t>(std::abs(alignment));
        std::size_t length = Utf16Length(value);
        if (length < width && alignment > 0) out.append(width - length, ' ');
        out += value;
        if (length < width && alignment < 0) out.append(width - length, ' ');
    }
}

std::string FormatStrings(std::string_view pattern, std::span<const std::string> args) {
    std::vector<FormatArg> list(args.begin(), args.end());
    return FormatList(pattern, list);
}

}  // namespace quorvel::Text
