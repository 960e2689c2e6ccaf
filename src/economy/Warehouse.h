#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "app/GamePacket.h"
#include "app/UiRefs.h"

namespace quorvel {

class MobileApp;

// The warehouse and the family warehouse history.
class Warehouse {
public:
    struct StoredItem {
        std::int32_t Vnum = 0;
        std::int32_t Quantity = 0;
        std::int32_t Rarity = 0;
        std::int32_t Upgrade = 0;
    };

    explicit Warehouse(MobileApp& app) : app_(app) {}

    std::map<std::int32_t, StoredItem> warehouseStock;
    std::int32_t warehouseCapacity = 0;
    ElementRef warehouseDetails;
    ElementRef warehouseStockView;
    std::optional<std::int32_t> warehouseDepositSlot;
    bool warehouseMovePending = false;
    ElementRef historyWindow;

    void CloseWarehouseHistory() { historyWindow.reset(); }
    void CloseWarehouseWindow();
    void HandleWarehouseHistoryPacket(const GamePacket& fields) {}
    void HandleWarehousePacket(const GamePacket& fields) {}
    void ResetWarehouse();

private:
    [[maybe_unused]] MobileApp& app_;
};

}  // namespace quorvel
