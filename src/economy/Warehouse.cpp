#include "economy/Warehouse.h"

namespace quorvel {

void Warehouse::CloseWarehouseWindow() {
    warehouseDetails.reset();
    warehouseStockView.reset();
    warehouseDepositSlot.reset();
}

void Warehouse::ResetWarehouse() {
    CloseWarehouseWindow();
    warehouseMovePending = false;
    warehouseStock.clear();
    warehouseCapacity = 0;
}

}  // namespace quorvel
