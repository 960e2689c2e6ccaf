#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/GamePacket.h"
#include "app/UiRefs.h"

namespace quorvel::ui {
class ScrollView;
class Texture;
}  // namespace quorvel::ui

namespace quorvel {

class MobileApp;

// Raids: invitations, the roster and its readiness checks, the leader's prompts, boss bars, the clock,
// objectives and verdict on the raid HUD, and the result window.
class Raids {
public:
    struct RaidMember {
        std::int32_t Id = 0;
        std::int32_t Level = 0;
        std::int32_t Icon = 0;
        std::string Name;
        std::int32_t Health = 100;
        std::int32_t Mana = 100;
    };
    struct RaidBossEntry {
        std::int32_t Vnum = 0;
        std::int32_t Hp = 0;
        std::int32_t MaxHp = 0;
    };
    struct RaidVitalsView {
        ElementRef Health;
        ElementRef Mana;
        LabelRef Name;
    };
    struct RaidBossBar {
        ElementRef Bar;
        ElementRef Fill;
        LabelRef Label;
    };
    struct RaidPrompt {
        std::int32_t Kind = 0;
        std::int32_t Check = 0;
        std::int32_t Ready = 0;
        std::int32_t Total = 0;
    };
    static constexpr std::size_t MetricCount = 6;
    struct RaidResultRow {
        std::int32_t Icon = 0;
        bool Self = false;
        std::string Name;
        std::array<std::int64_t, MetricCount> Metrics{};
    };
    struct RaidResultRoom {
        std::uint32_t Seconds = 0;
        std::int64_t Damage = 0;
        std::vector<RaidResultRow> Rows;
    };
    struct RaidResult {
        std::int32_t Icon = 0;
        std::int32_t PlayerIcon = 0;
        std::int32_t ClearSeconds = 0;
        std::int32_t RecordSeconds = 0;
        std::int32_t Participants = 0;
        std::int32_t Rank = 0;
        std::int32_t Deaths = 0;
        std::int64_t TotalDamage = 0;
        std::int64_t Damage = 0;
        std::string Holder;
        std::string Name;
        bool NewRecord = false;
        std::vector<std::pair<std::string, std::int64_t>> Top;
        std::array<std::optional<RaidResultRoom>, 2> Rooms;
    };

    static constexpr std::size_t MaximumRaidMembers = 40;
    static constexpr std::size_t RaidColumnRows = 20;
    static constexpr std::size_t RaidResultLimit = 3;
    static constexpr std::size_t RaidRoomRows = 18;
    static constexpr std::string_view StyleSheetPath = "Quorvel/MobileRaid";

    explicit Raids(MobileApp& app) : app_(app) {}

    std::vector<RaidMember> raidMembers;
    std::set<std::int32_t> raidMembership;
    std::map<std::int32_t, RaidVitalsView> raidVitals;
    std::map<std::int32_t, std::int32_t> raidReadiness;
    std::array<RaidBossEntry, 2> raidBoss{};
    std::array<RaidBossBar, 2> raidBossBars;
    ElementRef raidHud;
    ElementRef raidColumns;
    ElementRef raidFooter;
    std::shared_ptr<ui::ScrollView> raidRows;
    LabelRef raidTitle;
    LabelRef raidClock;
    LabelRef raidObjectives;
    LabelRef raidVerdict;
    ButtonRef raidCollapse;
    ImageRef raidSeal;
    std::string raidName;
    std::int32_t raidIcon = 0;
    std::int32_t raidCapacity = 0;
    std::int32_t raidOutcome = 0;
    std::int32_t raidLeader = 0;
    bool raidVisible = false;
    bool raidActive = false;
    bool raidCollapsed = false;
    bool raidCheckActive = false;
    std::int32_t raidCheck = 0;
    double raidEndsAt = 0;
    std::array<std::int32_t, 6> raidObjective{};
    std::optional<RaidPrompt> raidPrompt;
    LabelRef raidPromptCount;
    ButtonRef raidCheckButton;

    // Claims a valid raid invitation and shows it; every other raid packet is applied here unclaimed.
    bool HandleRaidPacket(const GamePacket& fields);
    void BuildRaidHud(const ElementRef& page);
    void UpdateRaidHud(double now);
    void RefreshRaidHud(bool rebuildRoster);
    void RefreshRaidBoss();
    // The roster, the boss bars and an open check as a new map shows them.
    void RefreshRaidHudForMap();
    void ShowRaidPrompt();
    void UpdateRaidPromptCount(std::int32_t check, std::int32_t ready, std::int32_t total);
    void AnswerRaidPrompt(bool yes);
    void CloseRaidPrompt();
    void ConfirmRaidLeave();
    void ClearRaidReadiness();
    void EndRaidActivity();
    void ResetRaid();

    // One roster entry split on "."; a name holding dots keeps them.
    static std::optional<RaidMember> ParseRaidMember(std::span<const std::string> tokens);
    // A 32-bit integer from 0 to `maximum`.
    static bool RaidCount(std::string_view value, std::int32_t maximum, std::int32_t& result);
    static std::shared_ptr<const ui::Texture> RaidIcon(std::int32_t id);
    static std::string RaidText(std::string_view english, std::string_view french);
    // The fill of a bar in percent of its width, computed without overflow; 0 without a maximum.
    static float RaidFillPercent(std::int64_t value, std::int64_t maximum);

    // --- result window ---
    static bool TryParseRaidResult(const GamePacket& fields, RaidResult& result);
    static bool TryParseRaidRoom(std::string_view time, std::string_view damage, std::string_view rows,
                                 std::optional<RaidResultRoom>& room);
    static std::string RaidTime(std::int64_t seconds);
    // The rows of a room ranked by one metric: those above 0, highest first, equal values in the server's order,
    // at most RaidResultLimit.
    static std::vector<const RaidResultRow*> RankRaidRoom(const RaidResultRoom& room, std::size_t metric);
    void ShowRaidResult(const RaidResult& result);

private:
    void ReadRaidLifecycle(const GamePacket& fields);
    void ReadRaidRoster(const GamePacket& fields);
    void ReadRaidReadiness(const GamePacket& fields);
    void ReadRaidPrompt(const GamePacket& fields);
    void ReadRaidBoss(const GamePacket& fields);
    void ReadRaidClock(const GamePacket& fields);
    void ReadRaidVerdict(const GamePacket& fields);
    void ReadRaidInfo(const GamePacket& fields);
    void ReadRaidObjectives(const GamePacket& fields);
    void ReadRaidResult(const GamePacket& fields);
    void BuildRaidRows();
    void RefreshRaidVitals(const RaidMember& member);
    void ClearRaidBoss();
    void ForgetAbsentAnswers();
    bool IsRaidLeader() const;
    std::int32_t OwnReadiness() const;
    void SendRaid(const std::string& packet);

    MobileApp& app_;
};

}  // namespace quorvel
