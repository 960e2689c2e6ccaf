// Fuzz target: lines of raid packets (the raid lifecycle, rosters, readiness, prompts, boss bars, the clock,
// verdicts, objectives, results and anything else) through the raid HUD of a started app in which the player is
// 77 and leads, on a HUD page with the game menu attached. After every line the raid must hold only what the
// packets may put there: at most 40 distinct members with vitals 0 to 100 in columns of at most 20 rows, boss
// slots no fuller than their maximum, readiness answers 0 to 2 of listed members, objectives with no more left
// than there were. Nothing may throw or crash.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

#include "FuzzApp.h"
#include "FuzzSupport.h"
#include "app/GamePacket.h"
#include "app/MobileGameWindows.h"
#include "group/Raids.h"
#include "net/GameConnection.h"
#include "platform/ui/Element.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

void Check(const quorvel::Raids& raid) {
    using quorvel::Raids;
    Require(raid.raidMembers.size() <= Raids::MaximumRaidMembers);
    Require(raid.raidMembership.size() <= Raids::MaximumRaidMembers);
    std::set<std::int32_t> ids;
    for (const Raids::RaidMember& member : raid.raidMembers) {
        Require(ids.insert(member.Id).second && member.Id != 0 && !member.Name.empty());
        Require(member.Health >= 0 && member.Health <= 100 && member.Mana >= 0 && member.Mana <= 100);
    }
    for (const auto& column : raid.raidColumns->Children()) Require(column->ChildCount() <= Raids::RaidColumnRows);
    for (const Raids::RaidBossEntry& boss : raid.raidBoss) {
        Require(boss.MaxHp == 0 || (boss.Hp >= 0 && boss.Hp <= boss.MaxHp && boss.Vnum > 0));
    }
    for (const auto& [id, state] : raid.raidReadiness) Require(ids.contains(id) && state >= 0 && state <= 2);
    const auto& o = raid.raidObjective;
    Require(o[1] <= o[0] && o[3] <= o[2] && o[4] <= o[5]);
    Require(raid.raidCapacity >= 0 && raid.raidCapacity <= 40 && raid.raidOutcome >= 0 && raid.raidOutcome <= 2);
    Require(!raid.raidActive || raid.raidVisible);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return quorvel::fuzz::SetupApp(argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel;
    fuzz::StartedApp& started = fuzz::StartApp("quorvel-raid-fuzz");
    MobileApp* app = started.app;
    app->playerId = 77;
    app->inWorld = true;
    // A page of its own for every input, as every HUD page builds the raid HUD anew.
    const ElementRef page = fuzz::AttachHudPage(*app);
    Raids& raid = *app->raids;
    raid.BuildRaidHud(page);
    fuzz::ForEachLine(std::string_view(reinterpret_cast<const char*>(data), size), [&](std::string_view line) {
        raid.HandleRaidPacket(GamePacket(line));
        raid.UpdateRaidHud(app->Now() + (line.empty() ? 0 : static_cast<unsigned char>(line.back()) % 4 * 0.5));
        Check(raid);
    });
    // One frame lays the input's HUD out; a frame a line would spend the run on layout.
    started.runner.Step();
    raid.ResetRaid();
    app->gameWindows->Close();
    app->gameWindows->Detach();
    page->RemoveFromHierarchy();
    return 0;
}
