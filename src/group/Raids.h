#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/GamePacket.h"
#include "app/UiRefs.h"

namespace quorvel {

class MobileApp;

// Raids: invitations, members and readiness, boss bars and the raid HUD.
class Raids {
public:
    struct RaidMember {
        std::int32_t Id = 0;
        std::string Name;
    };
    struct RaidBossEntry {
        std::int32_t Vnum = 0;
        std::int32_t Hp = 0;
        std::int32_t MaxHp = 0;
    };

    explicit Raids(MobileApp& app) : app_(app) {}

    std::vector<RaidMember> raidMembers;
    std::set<std::int32_t> raidMembership;
    std::map<std::int32_t, std::pair<std::int32_t, std::int32_t>> raidVitals;
    std::map<std::int32_t, bool> raidReadiness;
    std::array<RaidBossEntry, 2> raidBoss{};
    std::array<ElementRef, 2> raidBossBars;
    bool raidActive = false;
    bool raidCollapsed = false;
    std::string raidObjective;
    std::string raidName;
    std::int32_t raidIcon = 0;

    void BuildRaidHud(const ElementRef& page) {}
    // Claims a valid raid invitation and shows it; the raid's own packets are left to the raid HUD.
    bool HandleRaidPacket(const GamePacket& fields);
    void ResetRaid();
    void UpdateRaidHud(double now) {}

private:
    MobileApp& app_;
};

}  // namespace quorvel
