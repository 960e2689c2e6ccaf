/*
 * Holds the state of the duels and the family arena, and declares the parsers and drawing methods
 * that work on it. The TryParse functions are static and report through a bool and an out
 * parameter, so packets can be parsed without an Arena object. The remaining methods reach the
 * windows and the clock through app_. The family arena lobby sits in an optional with its end time
 * and page beside it, and an empty optional means that no lobby is known.
 */
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/GamePacket.h"
#include "app/UiRefs.h"

namespace quorvel::ui {
class Texture;
}

namespace quorvel {

class MobileApp;

// Duels and the family arena, with their HUD button, lobbies and result screens.
class Arena {
public:
    // One fighter's identity as the arena packets give it.
    struct ArenaProfile {
        std::string Name;
        std::int32_t Level = 0;
        std::int32_t Morph = 0;
        std::int32_t Class = 0;
        std::int32_t Gender = 0;
    };
    struct DuelMatch {
        std::int32_t Id = 0;
        std::string First;
        std::string Second;
    };
    static constexpr std::size_t DuelMetricCount = 9;
    using DuelMetrics = std::array<std::int64_t, DuelMetricCount>;
    struct DuelResult {
        std::int32_t Seconds = 0;
        std::int32_t Winner = 0;
        ArenaProfile First;
        ArenaProfile Second;
        DuelMetrics Left{};
        DuelMetrics Right{};
    };
    static constexpr std::size_t FamilyArenaSeats = 6;
    // Together with the eleven fixed fields this caps an accepted lobby packet at 55 fields.
    static constexpr std::size_t FamilyArenaQueueLimit = 44;
    // Signed, because it is mixed with queue positions and page numbers that are signed too.
    static constexpr std::int32_t FamilyArenaPageSize = 6;
    struct FamilyArenaLobby {
        std::string Family;
        // The time left when the packet arrived. It is not counted down; familyArenaEndsAt carries
        // the deadline.
        std::int32_t Seconds = 0;
        // The player's own place, told apart by sign: negative is a confirmed seat, positive a
        // queue position, 0 unregistered. For example -2 means Seats[1] and 3 means Queue[2].
        std::int32_t Self = 0;
        bool Open = false;
        // An empty optional is a free seat, so the index keeps matching the seat number minus one.
        std::array<std::optional<ArenaProfile>, FamilyArenaSeats> Seats;
        std::vector<ArenaProfile> Queue;
    };
    struct ArenaStanding {
        std::string Family;
        std::int32_t Score = 0;
        // The bool tells whether the member was still standing at the end; false greys the
        // portrait in the result window.
        std::vector<std::pair<ArenaProfile, bool>> Members;
    };
    struct FamilyArenaResult {
        std::int32_t Seconds = 0;
        bool Winner = false;
        // Kept in packet order, which the result window takes as the ranking: index 0 stands
        // highest.
        std::vector<ArenaStanding> Standings;
    };
    static constexpr std::string_view ArenaArt = "Quorvel/Arena/";
    static constexpr std::string_view StyleSheetPath = "Quorvel/MobileArena";
    static constexpr double ExitLockSeconds = 5;
    // Classes 0 to 4; the martial artists are class 4.
    static constexpr std::int32_t MaximumClass = 4;

    explicit Arena(MobileApp& app) : app_(app) {}

    std::int32_t duelMode = 0;
    bool duelArenaReady = false;
    double duelExitRetryAt = 0;
    std::vector<DuelMatch> duelMatches;
    ButtonRef duelLeaveHud;
    ElementRef duelLobbyBody;
    std::optional<FamilyArenaLobby> familyArenaLobby;
    // A point in time on the app_.Now() clock, not a duration; 0 after a reset.
    double familyArenaEndsAt = 0;
    // Counted from 0. It may be out of range for a moment, since RefreshFamilyArenaLobby clamps it
    // before use.
    std::int32_t familyArenaPage = 0;
    ElementRef familyArenaLobbyBody;
    // Points at the label of the latest redraw; each full refresh replaces it together with
    // familyArenaJoin.
    LabelRef familyArenaClock;
    ButtonRef familyArenaJoin;

    // --- duels ---
    void HandleDuelPacket(const GamePacket& fields);
    // The lobby, or the exit dialog while fighting or watching.
    void OpenDuel();
    void RefreshDuelLobby();
    void OpenDuelExit();
    void ShowDuelResult(const DuelResult& result);
    void BuildArenaHud(const ElementRef& page);
    void UpdateArenaHud(double now);
    void ResetArena();

    // The family arena callers check the number of parts first: five in a lobby, six in a result,
    // where the sixth is the alive flag.
    static bool TryParseArenaProfile(std::span<const std::string> parts, ArenaProfile& profile);
    static bool TryParseDuelFighter(std::string_view token, ArenaProfile& profile, DuelMetrics& metrics);
    static bool TryParseDuelResult(const GamePacket& fields, DuelResult& result);
    static bool TryParseDuelMatches(const GamePacket& fields, std::vector<DuelMatch>& matches);
    static bool ArenaWireBool(std::string_view token, bool& value);
    // A plain-text label of those classes.
    static LabelRef ArenaLabel(std::string text, std::string_view classes);
    static std::string ArenaText(std::string_view english, std::string_view french);
    static std::string ArenaLevel(std::int32_t level);
    static std::string ArenaDuration(std::int64_t seconds);
    // Grouped by thousands with a space: 1234567 reads "1 234 567".
    static std::string ArenaNumber(std::int64_t value);
    static std::shared_ptr<const ui::Texture> ArenaTexture(std::string_view name);
    // The number of the greyscale portrait of a profile.
    static std::int32_t GreyPortrait(const ArenaProfile& profile);
    static ImageRef ArenaPortrait(const ArenaProfile& profile, bool greyscale);
    // The fill of a metric in percent of its track, computed without overflow.
    static float DuelMetricPercent(std::int64_t value, std::int64_t maximum);
    void EnsureArenaStyles();

    // --- family arena ---
    void HandleFamilyArenaPacket(const GamePacket& fields);
    static bool TryParseFamilyArenaLobby(const GamePacket& fields, FamilyArenaLobby& lobby);
    static bool TryParseFamilyArenaResult(const GamePacket& fields, FamilyArenaResult& result);
    bool CanReopenFamilyArena() const;
    // The lobby's window while a lobby is known.
    void OpenFamilyArenaLobby();
    void RefreshFamilyArenaLobby();
    void MoveFamilyArenaPage(std::int32_t step);
    void ShowFamilyArenaResult(const FamilyArenaResult& result);
    void UpdateFamilyArenaClock(double now);
    void ResetFamilyArenaLobby();

private:
    bool PageAttached() const;
    // A null member gives a row with just its position number.
    ElementRef FamilyArenaRosterRow(std::int32_t position, const ArenaProfile* member, bool selected);

    MobileApp& app_;
};

}  // namespace quorvel
