/*
 * Splits a received line into fields once, then answers every read by index from that list. Int
 * builds on TryInt, which does the bounds check and the parse, and TryIntIn adds a range to the
 * same result.
 */
#include "app/GamePacket.h"

#include <utility>

#include "platform/core/Text.h"

namespace quorvel {

namespace {
// Text returns a reference, so a missing field needs an object that outlives the call.
const std::string NoField;
}

GamePacket::GamePacket(std::string_view line) : fields_(Text::SplitFields(line)) {}

GamePacket::GamePacket(std::vector<std::string> fields) : fields_(std::move(fields)) {}

const std::string& GamePacket::Text(std::size_t index) const {
    return index < fields_.size() ? fields_[index] : NoField;
}

std::int32_t GamePacket::Int(std::size_t index) const {
    return TryInt(index).value_or(0);
}

std::optional<std::int32_t> GamePacket::TryInt(std::size_t index) const {
    if (index >= fields_.size()) return std::nullopt;
    return quorvel::Text::TryParseInt(fields_[index]);
}

std::optional<std::int32_t> GamePacket::TryIntIn(std::size_t index, std::int32_t min, std::int32_t max) const {
    const auto value = TryInt(index);
    if (!value || *value < min || *value > max) return std::nullopt;
    return value;
}

std::string GamePacket::Join(std::size_t first) const {
    std::string joined;
    for (std::size_t i = first; i < fields_.size(); ++i) {
        // Empty fields keep their separator: Join(1) over "say", "a", "" gives "a " with the
        // trailing space.
        if (i > first) joined += ' ';
        joined += fields_[i];
    }
    return joined;
}

}  // namespace quorvel
