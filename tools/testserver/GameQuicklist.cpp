/*
 * Keeps one bar of 45 tokens per player in memory, filled on first use, and turns quicklist
 * packets into edits of it. Enter reports the whole bar as three lines, Answer checks a packet,
 * changes one or two places and echoes them, and Token only reads. Connection threads share the
 * bars, so these three take the mutex, while BarOf expects it to be held already.
 */
#include "testserver/GameQuicklist.h"

#include <optional>
#include <utility>

#include "platform/core/Text.h"

namespace quorvel::testserver {

namespace {

// The end is exclusive: with end 3, the numbers 0 to 2 pass. Text that does not parse gives
// nothing, just like a number out of range.
std::optional<std::int32_t> InRange(const std::string& text, std::int32_t end) {
    const auto value = Text::TryParseInt(text);
    if (!value || *value < 0 || *value >= end) return std::nullopt;
    return value;
}

// Sets lie one after another, so set 1, slot 2 is place 1 * 15 + 2 = 17. Both numbers must already
// be in range.
std::size_t Index(std::int32_t set, std::int32_t slot) {
    return static_cast<std::size_t>(set * GameQuicklist::SlotsPerSet + slot);
}

std::string Echo(std::int32_t set, std::int32_t slot, const std::string& token) {
    return Text::Format("qset {0} {1} {2}", set, slot, token);
}

}  // namespace

GameQuicklist::Bar GameQuicklist::StartingBar() {
    Bar bar;
    bar.fill(EmptyToken);
    for (std::int32_t castSlot = 0; castSlot < 5; ++castSlot)
        bar[Index(0, castSlot)] = Text::Format("1.1.{0}", castSlot);
    bar[Index(0, 10)] = "0.1.0";
    bar[Index(0, 11)] = "1.3.973";
    bar[Index(1, 0)] = "1.3.974";
    bar[Index(1, 1)] = "1.3.975";
    return bar;
}

GameQuicklist::Bar& GameQuicklist::BarOf(std::int32_t playerId) {
    auto [at, added] = bars_.try_emplace(playerId);
    // Only a new entry is filled, so a player's edits survive later world entries.
    if (added) at->second = StartingBar();
    return at->second;
}

std::vector<std::string> GameQuicklist::Enter(std::int32_t playerId) {
    const std::lock_guard lock(mutex_);
    const Bar& bar = BarOf(playerId);
    std::vector<std::string> packets;
    for (std::int32_t set = 0; set < SetCount; ++set) {
        std::string line = Text::Format("qslot {0}", set);
        for (std::int32_t slot = 0; slot < SlotsPerSet; ++slot) line += " " + bar[Index(set, slot)];
        packets.push_back(std::move(line));
    }
    return packets;
}

std::vector<std::string> GameQuicklist::Answer(std::int32_t playerId, const std::string& packet) {
    const std::vector<std::string> fields = Text::SplitFields(packet);
    if (fields.size() < 4 || fields[0] != "qset") return {};
    const auto set = InRange(fields[2], SetCount);
    const auto slot = InRange(fields[3], SlotsPerSet);
    if (!set || !slot) return {};
    const std::lock_guard lock(mutex_);
    Bar& bar = BarOf(playerId);
    std::string& place = bar[Index(*set, *slot)];
    if (fields[1] == "0" && fields.size() == 6 && InRange(fields[4], 3) && InRange(fields[5], 32768)) {
        place = Text::Format("0.{0}.{1}", fields[4], fields[5]);
    } else if (fields[1] == "1" && fields.size() == 6 && (fields[4] == "1" || fields[4] == "3") &&
               InRange(fields[5], 32768)) {
        place = Text::Format("1.{0}.{1}", fields[4], fields[5]);
    } else if (fields[1] == "2" && fields.size() == 6) {
        const auto fromSet = InRange(fields[4], SetCount);
        const auto fromSlot = InRange(fields[5], SlotsPerSet);
        if (!fromSet || !fromSlot) return {};
        // `place` refers into the bar, so after the swap it reads the token from the other place.
        // On the starting bar "qset 2 0 1 1 0" answers "qset 0 1 1.3.974" and "qset 1 0 1.1.1".
        std::swap(place, bar[Index(*fromSet, *fromSlot)]);
        if (*fromSet == *set && *fromSlot == *slot) return {Echo(*set, *slot, place)};
        return {Echo(*set, *slot, place), Echo(*fromSet, *fromSlot, bar[Index(*fromSet, *fromSlot)])};
    } else if (fields[1] == "3" && fields.size() == 4) {
        place = EmptyToken;
    } else {
        return {};
    }
    return {Echo(*set, *slot, place)};
}

std::string GameQuicklist::Token(std::int32_t playerId, std::int32_t set, std::int32_t slot) const {
    const std::lock_guard lock(mutex_);
    const auto found = bars_.find(playerId);
    // A lookup makes no bar: before the first Enter or Answer it gives the empty token, not the
    // starting bindings.
    if (found == bars_.end() || set < 0 || set >= SetCount || slot < 0 || slot >= SlotsPerSet) return EmptyToken;
    return found->second[Index(set, slot)];
}

}  // namespace quorvel::testserver
