#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "app/GamePacket.h"
#include "app/UiRefs.h"

namespace quorvel {

class MobileApp;

// Local options, the account options kept on the server, the character preferences and the server clock.
class Settings {
public:
    static constexpr std::size_t CharacterPreferenceCount = 7;

    explicit Settings(MobileApp& app) : app_(app) {}

    // Server option key -> value, compared ordinally.
    std::map<std::string, bool, std::less<>> accountOptions;
    std::optional<std::uint32_t> characterRejections;
    std::array<ElementRef, CharacterPreferenceCount> characterPreferenceToggles;
    std::optional<std::int64_t> serverWallClock;
    double serverClockReceivedAt = 0;

    // The server key of a local option that is stored on the server, or none.
    static std::optional<std::string_view> AccountOptionKey(std::string_view key);
    bool ReadOption(std::string_view key, bool fallback) const;
    // 0 when the option's "-enabled" switch is off, else its stored float (default 1) within 0..1.
    static float AudioVolume(std::string_view key);

    void ApplyAccountOptions();
    void HandleCharacterPreferences(const GamePacket& fields);
    void ReadAccountOptions(const GamePacket& fields);
    void ReadServerClock(const GamePacket& fields);
    void ResetCharacterPreferences();

private:
    MobileApp& app_;
};

}  // namespace quorvel
