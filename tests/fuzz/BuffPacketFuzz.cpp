// Fuzz target: lines of buff packets ("bf", "vb", the map changes that clear them and anything else) through the
// buff HUD of a started app in which the player is 77, its two strips on a column of their own. Before each line
// the clock moves by a step the line's last byte picks. After every line both lists must hold only what the
// packets may put there: one entry per card, timed buffs of cards 1 to 32767 with a timer and the gauge as card 0
// with a value and a maximum above 0, static bonuses of cards 1 to 32767 no longer than 2147483.6 s (a timed
// buff's time is not bounded); the status and the sweep of every entry well formed; the strips no fuller than two
// rows. Nothing may throw or crash.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>
#include <vector>

#include "FuzzApp.h"
#include "FuzzSupport.h"
#include "app/GamePacket.h"
#include "app/MobileUi.h"
#include "combat/Buffs.h"
#include "net/GameConnection.h"
#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"

namespace {

using quorvel::Buffs;

// Clock steps in seconds, picked by a line's last byte: frames, the refresh, and whole timers.
constexpr double Steps[] = {0, 0.016, 0.2, 1, 30, 3600};

void Require(bool condition) {
    if (!condition) std::abort();
}

void Check(const std::vector<Buffs::BuffEntry>& entries, bool timed, double now) {
    std::set<std::int32_t> cards;
    for (const Buffs::BuffEntry& entry : entries) {
        Require(cards.insert(entry.Card).second);
        if (timed && entry.Card == 0) {
            Require(entry.Value > 0 && entry.Maximum > 0 && entry.Duration == 0);
        } else {
            Require(entry.Card >= 1 && entry.Card <= Buffs::MaxCard && entry.Maximum == 0 && entry.Value == 0);
            Require(entry.Duration >= 0);
            // Only static bonuses are held to the longest duration; a timed buff runs as long as the server says.
            Require(timed ? entry.Duration > 0 : entry.Duration <= Buffs::MaxBonusTenths / 10.0);
        }
        const float fraction = entry.ElapsedFraction(now);
        Require(fraction >= 0 && fraction <= 1);
        Require(Buffs::BuffSweepOutline(fraction).size() <= 7);
        Require(entry.Duration > 0 || entry.Maximum > 0 || entry.Status(now).empty());
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Packet lines are at most a packet long; several make up one input.
    return quorvel::fuzz::SetupApp(argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel;
    fuzz::StartedApp& started = fuzz::StartApp("quorvel-buff-fuzz");
    HeadlessRunner& runner = started.runner;
    MobileApp* app = started.app;
    app->playerId = 77;
    Buffs& buffs = *app->buffs;
    const ElementRef column = MobileUi::Element("hud-left");
    app->panel->Root().Add(column);
    buffs.BuildBuffHud(column);
    fuzz::ForEachLine(std::string_view(reinterpret_cast<const char*>(data), size), [&](std::string_view line) {
        const double step = line.empty() ? 0 : Steps[static_cast<unsigned char>(line.back()) % std::size(Steps)];
        runner.Step(1, step);
        buffs.HandleBuffPacket(GamePacket(line));
        const double now = app->Now();
        Check(buffs.timedBuffs, true, now);
        Check(buffs.staticBonuses, false, now);
        Require(buffs.buffStrip->ChildCount() <= 2 * Buffs::BuffColumns);
        Require(buffs.bonusStrip->ChildCount() <= 2 * Buffs::BonusColumns);
    });
    buffs.ClearBuffs();
    column->RemoveFromHierarchy();
    return 0;
}
