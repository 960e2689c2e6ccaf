#include "world/MobileActorMove.h"

#include <array>

#include "platform/core/Text.h"

namespace quorvel {

bool MobileActorMove::TryRead(std::string_view payload, bool teleport, MobileActorMove& move) {
    // One field at a time at single blanks; the last field runs to the end of the text.
    auto next = [&payload]() {
        const auto blank = payload.find(' ');
        const std::string_view field = payload.substr(0, blank);
        payload = blank == std::string_view::npos ? std::string_view{} : payload.substr(blank + 1);
        return field;
    };
    std::array<std::int32_t, 4> values{};
    for (std::int32_t& value : values) {
        const auto parsed = Text::TryParseInt(next());
        if (!parsed) return false;
        value = *parsed;
    }
    move.Type = values[0];
    move.Id = values[1];
    move.Cell = {values[2], values[3]};
    move.Teleport = teleport;
    move.Speed = 0;
    if (!teleport && !payload.empty()) move.Speed = Text::TryParseInt(next()).value_or(0);
    return true;
}

}  // namespace quorvel
