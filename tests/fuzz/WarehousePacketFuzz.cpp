// Fuzz target: lines of warehouse and family history packets ("stash_all", "stash", "fwhist", "fwhist_error")
// through the started application's window stage, in the world on the family miniland. The stock must keep only
// slots below the capacity (0 to 128) with items above 0 and counts above 0, the grid shows one cell per slot of
// the capacity, a history page never holds more than 12 movements and the next page's cursor stays below 2^63.
// Nothing may throw or crash.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzApp.h"
#include "FuzzSupport.h"
#include "app/MobileApp.h"
#include "economy/Warehouse.h"
#include "net/GameConnection.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/ScrollView.h"
#include "play/Journeys.h"
#include "world/MobileWorld.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return quorvel::fuzz::SetupApp(argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel;
    using fuzz::Require;
    fuzz::StartedApp& started = fuzz::StartApp("quorvel-warehouse-fuzz");
    MobileApp* const app = started.app;
    const ElementRef page = fuzz::AttachHudPage(*app);
    app->inWorld = true;
    app->journeys->worldMapId = MobileWorld::FamilyMinilandMap;
    Warehouse& store = *app->warehouse;
    fuzz::ForEachLine(std::string_view(reinterpret_cast<const char*>(data), size), [&](std::string_view line) {
        const GamePacket fields(line);
        for (std::size_t i = 1; i < fields.Count(); ++i) {
            if (const auto token = Warehouse::TryReadWarehouseSlot(fields[i], Warehouse::MaxCapacity)) {
                Require(token->Slot >= 0 && token->Slot < Warehouse::MaxCapacity);
                Require(token->Item.Vnum == -1 || (token->Item.Vnum > 0 && token->Item.Count > 0));
            }
            if (const auto movement = Warehouse::TryParseWarehouseMovement(fields[i])) {
                Require(movement->Time.size() == 19 && !movement->Character.empty());
                Require(movement->Vnum > 0 && movement->Vnum <= 0xFFFF && movement->Quantity > 0);
            }
        }
        const std::size_t rowsBefore =
            store.warehouseHistoryRows ? store.warehouseHistoryRows->Content().ChildCount() : 0;
        app->HandleGameWindowPacket(fields);
        Require(store.warehouseCapacity >= 0 && store.warehouseCapacity <= Warehouse::MaxCapacity);
        for (const auto& [slot, item] : store.warehouseStock) {
            Require(slot >= 0 && slot < store.warehouseCapacity && item.Vnum > 0 && item.Count > 0);
        }
        if (store.warehouseStockView) {
            Require(store.warehouseStockView->ChildCount() == static_cast<std::size_t>(store.warehouseCapacity));
        }
        Require(store.warehouseHistoryNext < (std::uint64_t{1} << 63));
        if (store.warehouseHistoryRows && fields.Is("fwhist")) {
            const std::size_t rows = store.warehouseHistoryRows->Content().ChildCount();
            Require(rows <= rowsBefore + Warehouse::WarehouseHistoryPageSize ||
                    rows <= Warehouse::WarehouseHistoryPageSize);
        }
    });
    started.runner.Step();
    app->ResetGameWindows();
    store.ResetWarehouse();
    store.CloseWarehouseHistory();
    app->inWorld = false;
    page->RemoveFromHierarchy();
    return 0;
}
