/*
 * Turns typed commands into notice packets and matches the replies to the questions among them. A
 * question takes the next number and stays open under it until one reply from whichever character
 * comes first closes it. Commands that ask nothing leave the open questions as they are. Both
 * directions and the list of answers share one mutex, since commands and replies may come from
 * different threads.
 */
#include "testserver/GameNotices.h"

#include "platform/core/Text.h"

namespace quorvel::testserver {

namespace {

// Splits "WORD REST" at the first space; REST is empty without one.
std::pair<std::string_view, std::string_view> Head(std::string_view line) {
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) return {line, {}};
    return {line.substr(0, space), line.substr(space + 1)};
}

}  // namespace

std::vector<std::string> GameNotices::Command(std::string_view line) {
    const auto [command, rest] = Head(line);
    const std::lock_guard lock(mutex_);
    // Runs with the mutex already held, so it must not lock again. It is called only once a
    // command has passed its checks, so a malformed line uses up no number.
    auto ask = [this, text = std::string(rest)] {
        const std::int32_t number = next_++;
        open_[number] = text;
        return number;
    };
    if (command == "question" && !rest.empty()) {
        return {Text::Format("qna #notice^{0} {1}", ask(), rest)};
    }
    if (command == "dialog" && !rest.empty()) {
        // Taken once beforehand because both choices of the dialog must carry the same number.
        const std::int32_t number = ask();
        return {Text::Format("dlg #notice^{0}^1 #notice^{0}^0 {1}", number, rest)};
    }
    if (command == "info" && !rest.empty()) return {Text::Format("info {0}", rest)};
    if (command == "notice" && !rest.empty()) return {Text::Format("msg 1 {0}", rest)};
    if (command == "announce" || command == "event") {
        const auto [seconds, name] = Head(rest);
        if (!Text::TryParseInt(seconds) || name.empty()) return {};
        if (command == "announce") {
            return {Text::Format("topnoticei {0} EVENT_STARTS_SOON {1} 5", seconds, Text::UrlEscape(name))};
        }
        return {Text::Format("topnoticei1 {0} #notice^{1} EVENT_OPEN {2}", seconds, ask(), Text::UrlEscape(name))};
    }
    if (command == "withdraw" && rest.empty()) return {"topnoticei_del EVENT_OPEN"};
    if (command == "end" && rest.empty()) return {"esf"};
    return {};
}

std::vector<std::string> GameNotices::Reply(std::int32_t playerId, const std::string& packet) {
    if (!packet.starts_with("#notice^")) return {};
    // Without the leading "#", "#notice^4^0" splits into "notice", "4" and "0"; a reply with two
    // parts has no choice and counts as yes.
    const auto parts = Text::Split(packet.substr(1), '^');
    if (parts.size() < 2 || parts.size() > 3) return {};
    const auto number = Text::TryParseInt(parts[1]);
    if (!number || (parts.size() == 3 && parts[2] != "0" && parts[2] != "1")) return {};
    const bool accepted = parts.size() == 2 || parts[2] == "1";
    const std::lock_guard lock(mutex_);
    // Erasing both tests that the question is open and closes it, so a repeated reply gets nothing
    // and is not recorded twice.
    if (open_.erase(*number) == 0) return {};
    answers_.push_back(Answer{playerId, packet, accepted});
    return {accepted ? Accepted : Declined};
}

std::vector<GameNotices::Answer> GameNotices::Answers() const {
    const std::lock_guard lock(mutex_);
    return answers_;
}

}  // namespace quorvel::testserver
