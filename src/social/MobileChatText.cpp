#include "social/MobileChatText.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>

#include "platform/core/Text.h"

namespace quorvel {

namespace {

constexpr std::string_view EscapeStart = "~u";
constexpr std::size_t EscapeLength = 9;  // "~u" + 6 hexadecimal digits + "~"

bool Decodable(std::uint32_t codePoint) {
    if (codePoint == '~') return true;
    return codePoint >= 160 && codePoint <= 0x10FFFF && !(codePoint >= 0xD800 && codePoint <= 0xDFFF);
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
        case U_FORMAT_CHAR:
        case U_SURROGATE:
            return true;
        default:
            return false;
    }
}

}  // namespace

std::string MobileChatText::DecodeChatText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, EscapeStart.size(), EscapeStart) == 0 && i + EscapeLength <= text.size() &&
            text[i + EscapeLength - 1] == '~') {
            auto digits = Text::ParseHex(std::string(text.substr(i + 2, 6)));
            if (digits) {
                const std::uint32_t codePoint =
                    (std::uint32_t{(*digits)[0]} << 16) | (std::uint32_t{(*digits)[1]} << 8) | (*digits)[2];
                if (Decodable(codePoint)) {
                    AppendUtf8(out, static_cast<UChar32>(codePoint));
                    i += EscapeLength;
                    continue;
                }
            }
        }
        out += text[i++];
    }
    return out;
}

std::string MobileChatText::CleanChatText(std::string_view text, std::size_t maxUnits) {
    std::string out;
    std::size_t units = 0;
    std::int32_t i = 0;
    const auto length = static_cast<std::int32_t>(text.size());
    while (i < length) {
        UChar32 codePoint = 0;
        U8_NEXT(text.data(), i, length, codePoint);
        if (codePoint < 0 || Dropped(codePoint)) continue;
        const std::size_t width = U16_LENGTH(codePoint);
        if (units + width > maxUnits) break;
        units += width;
        AppendUtf8(out, codePoint);
    }
    return out;
}

std::string MobileChatText::ChatName(std::string_view name) {
    std::string decoded = DecodeChatText(name);
    std::replace(decoded.begin(), decoded.end(), '^', ' ');
    return CleanChatText(decoded, MaxNameUnits);
}

}  // namespace quorvel
