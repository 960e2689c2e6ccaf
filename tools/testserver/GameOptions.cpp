/*
 * Keeps account switches and refusal bits per character, announces the switches on entry and
 * applies single changes afterwards. A record comes into being with its defaults when a character
 * first enters or sends a well-formed change, and one mutex guards the records and the refusing
 * flag.
 */
#include "testserver/GameOptions.h"

#include <chrono>

#include "platform/core/Text.h"

namespace quorvel::testserver {

namespace {

// Every single space separates, so two in a row give an empty field, and an empty packet gives one
// empty field. The views point into the packet, which must outlive them.
std::vector<std::string_view> Fields(std::string_view packet) {
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t space = packet.find(' ', start);
        fields.push_back(packet.substr(start, space - start));
        if (space == std::string_view::npos) return fields;
        start = space + 1;
    }
}

}  // namespace

std::vector<std::string> GameOptions::Enter(std::int32_t playerId) {
    const std::lock_guard lock(mutex_);
    std::string initial = "asetinit";
    for (const auto& [key, on] : options_[playerId].account) initial += " " + key + (on ? "=1" : "=0");
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    return {initial, Text::Format("cmclock {0} {1}", static_cast<std::int64_t>(now.count()), ClockOffset)};
}

std::vector<std::string> GameOptions::Answer(std::int32_t playerId, const std::string& packet) {
    const std::vector<std::string_view> fields = Fields(packet);
    if (fields.size() != 3 || (fields[2] != "0" && fields[2] != "1")) return {};
    const bool on = fields[2] == "1";
    const std::lock_guard lock(mutex_);
    // Stands before the record is looked up, so a refused packet does not even create one.
    if (refusing_) return {};
    Options& options = options_[playerId];
    if (fields[0] == "aset") {
        // Only keys already present are changed; an unknown key is dropped, which keeps the
        // "asetinit" list fixed.
        if (auto found = options.account.find(std::string(fields[1])); found != options.account.end()) {
            found->second = on;
        }
        return {};
    }
    if (fields[0] != "gop") return {};
    const auto index = Text::TryParseInt(fields[1]);
    if (!index || *index < 1 || *index > static_cast<std::int32_t>(Preferences.size())) return {};
    // The bit comes from the table and not from shifting by the number: "gop 6 0" reads index 5
    // and sets 64, not 32.
    const Preference& preference = Preferences[static_cast<std::size_t>(*index - 1)];
    if (on) {
        options.rejections &= ~preference.bit;
    } else {
        options.rejections |= preference.bit;
    }
    return {"msgi 0 " + std::string(preference.option) + (on ? "_ENABLED" : "_DISABLED")};
}

void GameOptions::SetRefusing(bool refusing) {
    const std::lock_guard lock(mutex_);
    refusing_ = refusing;
}

std::optional<GameOptions::Options> GameOptions::Of(std::int32_t playerId) const {
    const std::lock_guard lock(mutex_);
    const auto found = options_.find(playerId);
    if (found == options_.end()) return std::nullopt;
    return found->second;
}

}  // namespace quorvel::testserver
