#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvel {

// The chat text codec and the cleaning of names and texts that come from the server or from players.
class MobileChatText {
public:
    // Every escape "~u" + six hexadecimal digits + "~" becomes its code point when that is "~" or at least 160,
    // not a surrogate and within Unicode; other escapes stay as written.
    static std::string DecodeChatText(std::string_view text);
    // At most maxUnits UTF-16 units of the text, without control, line or paragraph separator, invisible format
    // characters or broken sequences.
    static std::string CleanChatText(std::string_view text, std::size_t maxUnits);
    // The display form of a name from the wire: decoded, "^" as spaces, cleaned, at most 60 units.
    static std::string ChatName(std::string_view name);

    static constexpr std::size_t MaxNameUnits = 60;
};

}  // namespace quorvel
