#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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
    bool operator==(const LobbyCharacterRecord&) const = default;

    // The server's own name rule: 4 to 20 bytes of ASCII letters and digits or of non-ASCII letters (any byte of
    // a multi-byte UTF-8 sequence), so it also refuses names a client lets through, such as "Ann-Marie".
    static bool AcceptableName(std::string_view name) {
        if (name.size() < 4 || name.size() > 20) return false;
        for (const char c : name) {
            const auto b = static_cast<unsigned char>(c);
            const bool ascii = (b >= '0' && b <= '9') || (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z');
            if (!ascii && b < 0x80) return false;
        }
        return true;
    }
};

}  // namespace quorvel::testserver
