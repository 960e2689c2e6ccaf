// The family roster of 100 members in the character window's family tab on the headless app in the world.
// Timed per keystroke of the roster's controls (a tap on a column heading or on the "Connected" filter): the
// sort and filter alone (FamilyRosterRows, cycling through the six columns, both directions and the filter),
// and the whole redraw of the roster page with the following UI layout pass.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "app/MobileApp.h"
#include "combat/Equipment.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"
#include "social/Family.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

constexpr int Members = 100;

// A management snapshot of 100 members with names, levels, classes, roles, presence, experience and messages that
// repeat, so that every column has ties.
std::string Snapshot() {
    std::string line = "fmanage 900 12 4500000 0 5 4 0 Oak%20Hall";
    for (int i = 0; i < Members; ++i) {
        line += Text::Format(" m|{0}|{1}|{2}|{3}|{4}|{5}|Member{6}|Message%20{7}", 1000 + i, i == 0 ? 0 : 1 + i % 3,
                             10 + i % 60, i % 5, i % 3 == 0 ? 1 : 0, (i * 7919) % 50000, (i * 37) % Members, i % 9);
    }
    return line;
}

struct Roster {
    HeadlessApp headless;
    MobileApp& app = headless.App();
    RecordingConnection& connection = headless.EnterWorld(1000);
    Family& family = *app.family;

    Roster() {
        app.HandleGameWindowPacket(GamePacket(Snapshot()));
        app.equipment->OpenEquipment(Equipment::EquipmentTab::Family, 0);
        headless.Step();
        if (family.familyMembers.size() != Members || !family.familyBody) throw std::runtime_error("no roster");
    }
    // The next keystroke: the next column heading, every seventh one the filter instead.
    void Press(int keystroke) {
        if (keystroke % 7 == 6) {
            family.familyConnected = !family.familyConnected;
            return;
        }
        const int column = keystroke % 6;
        family.familyDescending = column == family.familySort ? !family.familyDescending : false;
        family.familySort = column;
    }
};

void BM_SortAndFilterRosterOf100(benchmark::State& state) {
    Roster roster;
    int keystroke = 0;
    for (auto _ : state) {
        roster.Press(keystroke++);
        benchmark::DoNotOptimize(roster.family.FamilyRosterRows());
    }
}
BENCHMARK(BM_SortAndFilterRosterOf100)->Unit(benchmark::kMicrosecond);

void BM_RedrawRosterOf100(benchmark::State& state) {
    Roster roster;
    int keystroke = 0;
    for (auto _ : state) {
        roster.Press(keystroke++);
        roster.family.RefreshFamilyWindow();
        roster.app.panel->Update(roster.headless.Now());
    }
    if (roster.family.familyBody->QueryAll({}, "family-member-row").empty()) throw std::runtime_error("no rows");
}
BENCHMARK(BM_RedrawRosterOf100)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quorvel
