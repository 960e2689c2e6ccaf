#include "social/MobileChatText.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>

namespace quorvel {

namespace {

constexpr std::size_t EscapeLength = 9;  // "~u" + 6 hexadecimal digits + "~"
constexpr UChar32 ZeroWidthNonJoiner = 0x200C;
constexpr UChar32 ZeroWidthJoiner = 0x200D;
constexpr std::int32_t MarkRunLimit = 8;
// Characters that show as nothing yet are not format characters, so names could look empty or alike.
constexpr UChar32 InvisibleFillers[] = {0x034F, 0x115F, 0x1160, 0x2800, 0x3164, 0xFFA0};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The code point of the escape at the start of text, or -1 when no escape starts there.
std::int32_t EscapeAt(std::string_view text) {
    if (text.size() < EscapeLength || text[0] != '~' || text[1] != 'u' || text[EscapeLength - 1] != '~') return -1;
    std::int32_t value = 0;
    for (std::size_t i = 2; i < EscapeLength - 1; ++i) {
        const int digit = HexDigit(text[i]);
        if (digit < 0) return -1;
        value = value * 16 + digit;
    }
    return value;
}

// An escape can never make a space, a control or any ASCII character but "~".
bool Decodable(std::int32_t codePoint) {
    if (codePoint == '~') return true;
    return codePoint >= 0xA0 && codePoint <= 0x10FFFF && !(codePoint >= 0xD800 && codePoint <= 0xDFFF);
}

void AppendUtf8(std::string& out, UChar32 codePoint) {
    char buffer[U8_MAX_LENGTH];
    std::int32_t length = 0;
    U8_APPEND_UNSAFE(buffer, length, codePoint);
    out.append(buffer, static_cast<std::size_t>(length));
}

bool Dropped(UChar32 codePoint) {
    switch (u_charType(codePoint)) {
        case U_CONTROL_CHAR:
        case U_LINE_SEPARATOR:
        case U_PARAGRAPH_SEPARATOR:
        case U_SURROGATE:
            return true;
        case U_FORMAT_CHAR:
            return codePoint != ZeroWidthNonJoiner && codePoint != ZeroWidthJoiner;
        default:
            return std::ranges::find(InvisibleFillers, codePoint) != std::end(InvisibleFillers);
    }
}

bool IsMark(UChar32 codePoint) {
    const std::int8_t type = u_charType(codePoint);
    return type == U_NON_SPACING_MARK || type == U_COMBINING_SPACING_MARK || type == U_ENCLOSING_MARK;
}

bool Trimmed(UChar32 codePoint) {
    return codePoint == ' ' || codePoint == ZeroWidthNonJoiner || codePoint == ZeroWidthJoiner;
}

}  // namespace

std::string MobileChatText::EncodeChatText(std::string_view text) {
    static constexpr char Digits[] = "0123456789abcdef";
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (bytes[i] < 0x80 && bytes[i] != '~') {
            out += static_cast<char>(bytes[i++]);
            continue;
        }
        UChar32 codePoint = 0;
        U8_NEXT_OR_FFFD(bytes, i, text.size(), codePoint);
        char escape[EscapeLength] = {'~', 'u', 0, 0, 0, 0, 0, 0, '~'};
        for (std::size_t digit = EscapeLength - 2; digit >= 2; --digit, codePoint >>= 4)
            escape[digit] = Digits[codePoint & 0xF];
        out.append(escape, EscapeLength);
    }
    return out;
}

std::string MobileChatText::DecodeChatText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::int32_t codePoint = EscapeAt(text.substr(i));
        if (codePoint < 0) {
            out += text[i++];
            continue;
        }
        // A refused escape is kept whole; scanning goes on after it, never inside it.
        if (Decodable(codePoint)) {
            AppendUtf8(out, codePoint);
        } else {
            out.append(text.substr(i, EscapeLength));
        }
        i += EscapeLength;
    }
    return out;
}

std::string MobileChatText::CleanChatText(std::string_view text, std::size_t maxLength) {
    std::u32string kept;
    std::int32_t markRun = 0;
    std::int32_t i = 0;
    const auto length = static_cast<std::int32_t>(text.size());
    while (i < length && kept.size() < maxLength) {
        UChar32 codePoint = 0;
        // Ill-formed UTF-8, an encoded surrogate among it, reads as negative and is dropped.
        U8_NEXT(text.data(), i, length, codePoint);
        if (codePoint < 0 || Dropped(codePoint)) continue;
        if (IsMark(codePoint)) {
            // The run only ends at a kept character that is no mark, so dropped characters cannot reset it.
            if (++markRun <= MarkRunLimit && !kept.empty() && kept.back() != U' ') kept += codePoint;
            continue;
        }
        markRun = 0;
        kept += u_charType(codePoint) == U_SPACE_SEPARATOR ? U' ' : static_cast<char32_t>(codePoint);
    }
    // The limit counts before the trim.
    const auto first = std::ranges::find_if_not(kept, Trimmed);
    const auto last = std::find_if_not(kept.rbegin(), kept.rend(), Trimmed).base();
    std::string out;
    out.reserve(kept.size());
    for (auto at = first; at < last; ++at) AppendUtf8(out, static_cast<UChar32>(*at));
    return out;
}

std::string MobileChatText::ChatName(std::string_view name) {
    std::string decoded = DecodeChatText(name);
    std::ranges::replace(decoded, '^', ' ');
    return CleanChatText(decoded, ChatInputLimit);
}

}  // namespace quorvel
