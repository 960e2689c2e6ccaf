// Fuzz target: the character window's packets ("equip", "sc", "rsfi", "sc_n", "sc_p", "pet_list", "p_clear", the
// achievement lists and the rest the window stage offers it) into the open window of the started app. The first
// byte picks the tab and whether a worn item is inspected; a frame runs after every eight lines so that the
// coalesced redraws draw what arrived. Nothing may crash, and what the window keeps must stay within its rules.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "FuzzApp.h"
#include "FuzzSupport.h"
#include "app/MobileGameWindows.h"
#include "app/MobileUi.h"
#include "combat/Equipment.h"
#include "net/GameConnection.h"
#include "platform/ui/Panel.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

void CheckWindow(const quorvel::Equipment& window) {
    using quorvel::Equipment;
    for (const auto& [slot, item] : window.wornEquipment)
        Check(slot >= 0 && slot < Equipment::WornSlots && item.Vnum > 0);
    std::size_t qelMates = 0;
    for (const auto& [key, sheet] : window.equipmentCompanions) {
        Check(key.second != 0 && sheet.Slot >= 0);
        Check(sheet.Slot < (key.first ? Equipment::PartnerSlots : Equipment::QelMateSlots));
        for (const auto& [slot, item] : sheet.Gear) Check(key.first && item.Vnum > 0);
        if (!key.first) ++qelMates;
    }
    Check(qelMates <= Equipment::QelMateSlots * 2);
    Check(window.equipmentStats.empty() || window.equipmentStats.size() == Equipment::StatsFields);
    Check(window.equipmentAct.empty() || window.equipmentAct.size() == Equipment::ActFields);
    Check(window.achievementMissions.size() <= Equipment::MaxAchievements);
    Check(window.achievementExpected >= 0 && window.achievementExpected <= 40);
    for (const auto& [id, mission] : window.achievementMissions) Check(id > 0 && mission.size() == 13);
    for (const auto& [id, section] : window.achievementSections) Check(id > 0);
    if (window.equipmentCompanion) Check(window.equipmentCompanions.contains(*window.equipmentCompanion));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return quorvel::fuzz::SetupApp(argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel;
    fuzz::StartedApp& started = fuzz::StartApp("quorvel-character-fuzz");
    HeadlessRunner& runner = started.runner;
    MobileApp* app = started.app;
    Equipment& window = *app->equipment;
    window.ResetEquipment();
    if (size == 0) return 0;

    const ElementRef page = MobileUi::Element("hud");
    app->panel->Root().Add(page);
    app->gameWindows->Attach(page);
    window.OpenEquipment(static_cast<Equipment::EquipmentTab>(data[0] % 4), 0);
    window.RequestAchievementContent("section 1", 0);
    const bool inspect = data[0] & 4;
    int line = 0;
    const std::string_view lines(reinterpret_cast<const char*>(data + 1), size - 1);
    fuzz::ForEachLine(lines, [&](std::string_view text) {
        app->HandleGameWindowPacket(GamePacket(text));
        CheckWindow(window);
        if (inspect && !window.inspectedWornItem && !window.wornEquipment.empty()) {
            const auto& [slot, item] = *window.wornEquipment.begin();
            window.InspectWornEquipment(0, slot, item);
        }
        if (++line % 8 == 0) runner.Step(1);
    });
    runner.Step(1);
    CheckWindow(window);
    app->gameWindows->Close();
    app->gameWindows->Detach();
    window.ResetEquipment();
    page->RemoveFromHierarchy();
    return 0;
}
