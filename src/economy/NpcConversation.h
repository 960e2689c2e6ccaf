#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvel {

// One NPC conversation script as read from its text: an optional title and numbered pages of text lines and
// choice buttons. The format is in docs/formats.md.
struct NpcConversation {
    struct Line {
        std::string Text;
        // The command of a choice button; none for a text line.
        std::optional<std::string> Command;
        bool operator==(const Line&) const = default;
    };
    using Page = std::vector<Line>;

    std::optional<std::string> Title;
    // In the order each page number was first added; a later page of the same number replaces the lines in place.
    std::vector<std::pair<std::int32_t, Page>> Pages;

    // The page of that number, null when the script has none.
    const Page* FindPage(std::int32_t number) const;

    // Malformed lines are skipped; any text gives a conversation (an empty one for no usable line).
    static NpcConversation Parse(std::string_view text);

    // What a text line shows: the text with "<pname>" replaced and every tag removed, and the number of its
    // first portrait tag.
    struct Shown {
        std::string Text;
        std::optional<std::int32_t> Portrait;
    };
    static Shown ShowLine(std::string_view raw, std::string_view playerName);

    // A choice command of exactly three parts (separated by white space): "n_talk", "shopping" or "n_run", then
    // two 32-bit integers. On failure the outputs are empty and 0.
    static bool TryNpcCommand(std::string_view value, std::string& command, std::int32_t& first, std::int32_t& second);
};

}  // namespace quorvel
