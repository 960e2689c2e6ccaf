#pragma once

#include <cstdint>
#include <string>

namespace quorvel::testserver {

// A character as the lobby keeps and lists it.
struct LobbyCharacterRecord {
    std::int32_t slot = 0;
    std::string name;
    std::int32_t gender = 0;
    std::int32_t hairStyle = 0;
    std::int32_t hairColor = 0;
    std::int32_t classId = 0;
    std::int32_t level = 1;
    std::string gear;        // visible gear: item numbers joined with "." (hat, armour, primary, ...)
    std::string companions;  // "0.{number}" pairs joined with "."
    std::int32_t summonedCompanions = 0;
};

}  // namespace quorvel::testserver
