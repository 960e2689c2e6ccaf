#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/UiRefs.h"

namespace quorvel {

// What the HUD shows under one actor: its name, family, owner and party lines and a reputation icon. The view is
// built on the first refresh that has a name and refreshed in place after.
struct WorldNameplate {
    std::string Name;
    std::optional<std::string> FamilyName;
    // The value 2 bit marks a game master.
    std::int32_t Authority = 0;
    // Negative values are dishonour ranks.
    std::int32_t Reputation = 0;
    // 1 … 30; 0 when unknown.
    std::int32_t FamilyLevel = 0;
    // A companion's owning player; 0 for none.
    std::int32_t OwnerId = 0;
    std::uint64_t PartyId = 0;
    ElementRef View;
    ImageRef Icon;
    LabelRef Owner;
    LabelRef Pseudonym;
    LabelRef Family;
    LabelRef Party;
};

}  // namespace quorvel
