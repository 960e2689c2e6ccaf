#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvel {

// The chat text codec and the cleaning of names and texts that come from the server or from players. Lengths
// are counted in code points.
class MobileChatText {
public:
    // The most characters a chat message, a whisper or a friend message may carry, link text included.
    static constexpr std::size_t ChatInputLimit = 60;

    // Every character above U+007F, and "~", as "~u" + six lower-case hexadecimal digits + "~"; the rest as
    // written. A maximal ill-formed UTF-8 sequence is written as U+FFFD.
    static std::string EncodeChatText(std::string_view text);
    // Each escape "~u" + six hexadecimal digits + "~", taken left to right without overlap, becomes its code
    // point when that is "~" or at least U+00A0, not a surrogate and within Unicode; other escapes stay as
    // written, and the text after one is read afresh.
    static std::string DecodeChatText(std::string_view text);
    // The text without what could hide or break the layout (controls, line and paragraph separators, format
    // characters but the zero-width joiner and non-joiner, invisible fillers, broken sequences), runs of
    // combining marks cut at eight, every space as U+0020; at most maxLength characters are kept, and spaces
    // and joiners are then trimmed from both ends.
    static std::string CleanChatText(std::string_view text, std::size_t maxLength);
    // The display form of a name from the wire: decoded, "^" as spaces, cleaned to ChatInputLimit.
    static std::string ChatName(std::string_view name);
};

}  // namespace quorvel
