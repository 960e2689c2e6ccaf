/*
 * Turns the text of a conversation script into numbered pages and supplies what is needed to show
 * and act on them. Parse builds the pages, FindPage picks one, ShowLine prepares a raw text line
 * for display, and TryNpcCommand checks the command behind a choice. Nothing is kept between calls
 * except the compiled tag patterns.
 */
#include "economy/NpcConversation.h"

#include <algorithm>
#include <regex>

#include "platform/core/Text.h"

namespace quorvel {

// The pointer leads into Pages, so it holds only as long as that vector is not changed.
const NpcConversation::Page* NpcConversation::FindPage(std::int32_t number) const {
    const auto found =
        std::find_if(Pages.begin(), Pages.end(), [number](const auto& page) { return page.first == number; });
    return found == Pages.end() ? nullptr : &found->second;
}

NpcConversation NpcConversation::Parse(std::string_view text) {
    NpcConversation conversation;
    // Adding a page can move the others in memory; current stays valid because the same statement
    // points it at the new page. Text and buttons ahead of the first page are dropped.
    Page* current = nullptr;
    for (const std::string& raw : Text::Split(text, '\n')) {
        const std::string_view line = Text::TrimAscii(raw);
        if (line.size() < 2) continue;
        const std::string_view prefix = line.substr(0, 2);
        const std::string_view rest = Text::TrimAscii(line.substr(2));
        if (prefix == "t ") {
            conversation.Title = std::string(rest);
        } else if (prefix == "s ") {
            const auto number = Text::TryParseInt(rest);
            if (!number) continue;
            auto& pages = conversation.Pages;
            const auto found =
                std::find_if(pages.begin(), pages.end(), [&](const auto& page) { return page.first == *number; });
            if (found != pages.end()) {
                found->second.clear();
                current = &found->second;
            } else {
                current = &pages.emplace_back(*number, Page{}).second;
            }
        } else if (prefix == "c " && current) {
            current->push_back({std::string(rest), std::nullopt});
        } else if (prefix == "b " && current) {
            // The last dot splits label and command, so labels may hold dots and commands never do.
            const std::size_t dot = line.rfind('.');
            if (dot == std::string_view::npos || dot < 3) continue;
            // For "b Yes.n_talk 2 0" the last dot is at index 5, giving the label "Yes" and the
            // command "n_talk 2 0". A dot at index 2 would leave no label, hence the lower bound
            // of 3.
            current->push_back({std::string(Text::TrimAscii(line.substr(2, dot - 2))),
                                std::string(Text::TrimAscii(line.substr(dot + 1)))});
        }
    }
    return conversation;
}

NpcConversation::Shown NpcConversation::ShowLine(std::string_view raw, std::string_view playerName) {
    static const std::regex portraitTag(R"(<img(?: ilst)?=(-?\d+)>)");
    static const std::regex anyTag("<[^>]*>");
    static const std::regex nameTag("<pname>");
    Shown shown;
    const std::string line(raw);
    if (std::smatch match; std::regex_search(line, match, portraitTag)) {
        // A number beyond 32 bits names no portrait.
        shown.Portrait = Text::TryParseInt(match.str(1));
    }
    // The name goes in before the general tag pattern runs, which would otherwise delete "<pname>"
    // too. The portrait was read from the untouched line for the same reason.
    const std::string named = std::regex_replace(line, nameTag, std::string(playerName));
    shown.Text = std::string(Text::TrimAscii(std::regex_replace(named, anyTag, "")));
    return shown;
}

bool NpcConversation::TryNpcCommand(std::string_view value, std::string& command, std::int32_t& first,
                                    std::int32_t& second) {
    command.clear();
    first = 0;
    second = 0;
    std::vector<std::string_view> parts;
    std::size_t at = 0;
    while (at < value.size()) {
        const auto isSpace = [](char c) {
            return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
        };
        while (at < value.size() && isSpace(value[at])) ++at;
        const std::size_t start = at;
        while (at < value.size() && !isSpace(value[at])) ++at;
        if (at > start) parts.push_back(value.substr(start, at - start));
    }
    if (parts.size() != 3 || (parts[0] != "n_talk" && parts[0] != "shopping" && parts[0] != "n_run")) return false;
    const auto a = Text::TryParseInt(parts[1]);
    const auto b = Text::TryParseInt(parts[2]);
    if (!a || !b) return false;
    // Outputs are filled only once both numbers have parsed, so a failure leaves them cleared.
    // "n_run 14 2" gives "n_run", 14 and 2.
    command = std::string(parts[0]);
    first = *a;
    second = *b;
    return true;
}

}  // namespace quorvel
