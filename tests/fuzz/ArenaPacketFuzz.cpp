// Fuzz target: lines of duel and family arena packets ("duel_state", "duel_matches", "duel_result", "fa_lobby",
// "fa_result" and anything else) through the arena of a started app in which the player is 77, on a HUD page with
// the game menu attached and the duel lobby open; before each line the clock moves by a step the line's last byte
// picks. After every line the arena must hold only what the packets may put there: a mode 0 to 3, distinct
// matches with ids above 0 and names, a lobby of six seats with at most 44 waiting, a standing among them and a
// page that shows part of the list. Nothing may throw or crash.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

#include "FuzzApp.h"
#include "FuzzSupport.h"
#include "app/GamePacket.h"
#include "group/Arena.h"
#include "net/GameConnection.h"
#include "platform/ui/Element.h"

namespace {

constexpr double Steps[] = {0, 0.016, 1, 5, 600};

void Require(bool condition) {
    if (!condition) std::abort();
}

void Check(const quorvel::Arena& arena) {
    using quorvel::Arena;
    Require(arena.duelMode >= 0 && arena.duelMode <= 3);
    std::set<std::int32_t> ids;
    for (const Arena::DuelMatch& match : arena.duelMatches) {
        Require(match.Id > 0 && ids.insert(match.Id).second && !match.First.empty() && !match.Second.empty());
    }
    if (!arena.familyArenaLobby) return;
    const Arena::FamilyArenaLobby& lobby = *arena.familyArenaLobby;
    const auto waiting = static_cast<std::int32_t>(lobby.Queue.size());
    Require(waiting <= static_cast<std::int32_t>(Arena::FamilyArenaQueueLimit));
    Require(lobby.Self >= -6 && lobby.Self <= waiting && lobby.Seconds >= 0 && lobby.Seconds <= 3600);
    Require(!lobby.Family.empty() && arena.familyArenaPage >= 0);
    for (const auto& profile : lobby.Queue) Require(profile.Class >= 0 && profile.Class <= Arena::MaximumClass);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return quorvel::fuzz::SetupApp(argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel;
    fuzz::StartedApp& started = fuzz::StartApp("quorvel-arena-fuzz");
    MobileApp* app = started.app;
    app->playerId = 77;
    static const ElementRef page = fuzz::AttachHudPage(*app);
    Arena& arena = *app->arena;
    arena.BuildArenaHud(page);
    arena.OpenDuel();
    fuzz::ForEachLine(std::string_view(reinterpret_cast<const char*>(data), size), [&](std::string_view line) {
        const double step = line.empty() ? 0 : Steps[static_cast<unsigned char>(line.back()) % std::size(Steps)];
        started.runner.Step(1, step);
        const GamePacket fields(line);
        arena.HandleDuelPacket(fields);
        arena.HandleFamilyArenaPacket(fields);
        arena.UpdateArenaHud(app->Now());
        Check(arena);
    });
    arena.ResetArena();
    page->Clear();
    return 0;
}
