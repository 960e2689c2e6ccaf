// Fuzz target: lines of workshop and specialist window packets ("wopen", "msgi", "shop_end", "e_info",
// "sp_upgrade", "sp_seal", inventory packets) through the started application's window stage. The readers must
// keep their rules: a jewelry read-out with levels and slots above 0 and distinct options, a specialist preview
// only for 14 to 47 fields with success and destruction within 0 to 100 together, a sealing item within its
// ranges. Nothing may throw or crash.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzApp.h"
#include "FuzzSupport.h"
#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileUi.h"
#include "combat/EquipmentWorkshop.h"
#include "combat/MobileInspectionData.h"
#include "combat/Specialists.h"
#include "net/GameConnection.h"
#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

void CheckReaders(const quorvel::GamePacket& fields) {
    using namespace quorvel;
    if (const auto jewelry = MobileInspectionData::ReadCellonJewelry(fields)) {
        Require(jewelry->MaximumLevel > 0 && jewelry->Slots > 0);
        for (std::size_t i = 0; i < jewelry->Options.size(); ++i) {
            Require(jewelry->Options[i] >= 0);
            Require(std::count(jewelry->Options.begin(), jewelry->Options.end(), jewelry->Options[i]) == 1);
        }
    }
    const MobileInventory::ItemSlot item{.Bag = 0, .Slot = fields.Int(2), .Vnum = fields.Int(3)};
    for (const bool equipment : {false, true}) {
        Specialists::UpgradePreview preview;
        if (!Specialists::UpgradePreview::TryRead(fields, item, equipment, preview)) continue;
        Require(fields.Count() >= 14 && fields.Count() <= 47);
        Require(preview.Id != 0 && preview.Icon >= 0 && preview.Icon < 65536);
        Require(preview.Success >= 0 && preview.Destroy >= 0 && preview.Success + preview.Destroy <= 100);
        Require(!equipment || (preview.Level >= -2 && preview.Level <= 7));
        for (const auto& material : preview.Materials) Require(material.Vnum >= 1 && material.Needed >= 0);
    }
    std::int32_t slot = 0, vnum = 0, id = 0, icon = 0;
    if (Specialists::ReadSealingItem(fields, slot, vnum, id, icon)) {
        Require(slot >= 0 && slot <= 255 && vnum >= 1 && vnum <= 65535 && id > 0 && icon >= 0 && icon <= 65535);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return quorvel::fuzz::SetupApp(argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel;
    // Named, not bound, so that the line callback can capture them.
    fuzz::StartedApp& started = fuzz::StartApp("quorvel-workshop-fuzz");
    HeadlessRunner& runner = started.runner;
    MobileApp* const app = started.app;
    const ElementRef page = fuzz::AttachHudPage(*app);
    app->inWorld = true;
    fuzz::ForEachLine(std::string_view(reinterpret_cast<const char*>(data), size), [&](std::string_view line) {
        const GamePacket fields(line);
        CheckReaders(fields);
        app->HandleGameWindowPacket(fields);
        const EquipmentWorkshop& workshop = *app->workshop;
        Require(!workshop.equipmentWorkshop || app->gameWindows->Panel() == GameMenuPanel::EquipmentUpgrade);
    });
    runner.Step();
    app->gameWindows->Close();
    app->workshop->workshopAttempt.reset();
    app->inWorld = false;
    page->RemoveFromHierarchy();
    return 0;
}
