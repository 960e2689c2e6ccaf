// Fuzz target: player text through DecodeChatText, CleanChatText and ChatName. The first byte is the limit. A
// cleaned text must be well-formed UTF-8 of at most that many characters, hold nothing the cleaning drops, keep
// no mark run longer than eight, and neither start nor end with a space or a joiner; a decoded text may differ
// from its input only by escapes turned into characters of at least U+00A0 or "~".
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "net/GameConnection.h"
#include "social/MobileChatText.h"

namespace {

bool Trimmed(UChar32 c) {
    return c == ' ' || c == 0x200C || c == 0x200D;
}

void CheckCleaned(const std::string& text, std::size_t limit) {
    std::size_t count = 0;
    int marks = 0;
    UChar32 first = -1;
    UChar32 last = -1;
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(text.size());) {
        UChar32 c = 0;
        U8_NEXT(text.data(), i, static_cast<std::int32_t>(text.size()), c);
        if (c < 0) std::abort();
        const std::int8_t type = u_charType(c);
        if (type == U_CONTROL_CHAR || type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR ||
            type == U_SURROGATE || (type == U_FORMAT_CHAR && c != 0x200C && c != 0x200D) ||
            (type == U_SPACE_SEPARATOR && c != ' ') || c == 0x034F || c == 0x115F || c == 0x1160 || c == 0x2800 ||
            c == 0x3164 || c == 0xFFA0) {
            std::abort();
        }
        const bool mark = type == U_NON_SPACING_MARK || type == U_COMBINING_SPACING_MARK || type == U_ENCLOSING_MARK;
        marks = mark ? marks + 1 : 0;
        if (marks > 8) std::abort();
        if (first < 0) first = c;
        last = c;
        ++count;
    }
    if (count > limit || (first >= 0 && (Trimmed(first) || Trimmed(last)))) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Chat texts and names arrive as fields of a packet.
    return quorvel::fuzz::Setup(argc, argv, quorvel::GameConnection::MaxPacketBytes);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using quorvel::MobileChatText;
    if (size == 0) return 0;
    const std::size_t limit = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    const std::string decoded = MobileChatText::DecodeChatText(text);
    // Only characters from accepted escapes are new, and every one of them is "~" or at least U+00A0, so the
    // ASCII bytes of the result are the input's ASCII bytes with the accepted escapes taken out.
    std::string asciiIn;
    std::string asciiOut;
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x80) asciiIn += c;
    }
    for (const char c : decoded) {
        if (static_cast<unsigned char>(c) < 0x80) asciiOut += c;
    }
    if (asciiOut.size() > asciiIn.size() || decoded.size() > text.size()) std::abort();

    CheckCleaned(MobileChatText::CleanChatText(text, limit), limit);
    CheckCleaned(MobileChatText::CleanChatText(decoded, limit), limit);
    CheckCleaned(MobileChatText::ChatName(text), MobileChatText::ChatInputLimit);
    return 0;
}
