#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The game server's copy of every character's options, for the stand-in's channel endpoint. Safe to call from
// the server's connection threads.
namespace quorvel::testserver {

// Each character has the three account options (all on at first) and the preference bits (0 at first: a set
// bit refuses that request). On world entry the server sends "asetinit" with the account options and the clock
// "cmclock {Unix time} {ClockOffset}". The bits travel in field 6 of the status packet. It then answers:
//   "aset {key} {0|1}" -> the option is kept, no reply;
//   "gop {1..7} {0|1}" -> the bit of that preference is cleared (1, allow) or set (0), confirmed with
//                         "msgi 0 {option}_ENABLED" or "msgi 0 {option}_DISABLED";
// anything else is not answered. Told to refuse, it keeps and confirms nothing.
class GameOptions {
public:
    struct Options {
        std::map<std::string, bool> account{
            {"mobile.ui.quicklist", true}, {"ui.new_world_map", true}, {"ui.notice_bar", true}};
        std::uint32_t rejections = 0;
    };
    // The server's local time is an hour ahead of Unix time.
    static constexpr std::int32_t ClockOffset = 3600;
    // Option name and bit of each preference, in the order "gop" numbers them from 1.
    struct Preference {
        std::string_view option;
        std::uint32_t bit;
    };
    static constexpr std::array<Preference, 7> Preferences{{{"OPTION_EXCHANGE_REQUESTS", 1},
                                                            {"OPTION_FRIEND_REQUESTS", 2},
                                                            {"OPTION_FAMILY_REQUESTS", 4},
                                                            {"OPTION_WHISPERS", 8},
                                                            {"OPTION_PARTY_REQUESTS", 16},
                                                            {"OPTION_PET_AUTO_REVIVAL", 64},
                                                            {"OPTION_PARTNER_AUTO_REVIVAL", 128}}};

    // The packets of a character's options, sent after its world entry.
    std::vector<std::string> Enter(std::int32_t playerId);
    std::vector<std::string> Answer(std::int32_t playerId, const std::string& packet);

    // What tests arrange and look at.
    void SetRefusing(bool refusing);
    std::optional<Options> Of(std::int32_t playerId) const;

private:
    mutable std::mutex mutex_;
    std::map<std::int32_t, Options> options_;
    bool refusing_ = false;
};

}  // namespace quorvel::testserver
