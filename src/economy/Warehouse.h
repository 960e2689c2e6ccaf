#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/GamePacket.h"
#include "app/UiRefs.h"
#include "content/MobileInventory.h"

namespace quorvel::ui {
class ScrollView;
}  // namespace quorvel::ui

namespace quorvel {

class MobileApp;

// The warehouse the server keeps for the player, shown as a grid of its capacity: every deposit, withdrawal
// and move is a request, and the grid changes only when the server sends the slot back. Also the family
// warehouse history, paged newest first and loaded page by page as its list is scrolled to the end. Main
// thread only.
class Warehouse {
public:
    struct StoredItem {
        std::int32_t Vnum = 0;
        std::int32_t Count = 0;
        std::int32_t Upgrade = 0;
        friend bool operator==(const StoredItem&, const StoredItem&) = default;
    };
    struct PendingMove {
        std::int32_t From = 0;
        std::int32_t Vnum = 0;
        std::int32_t Count = 0;
    };
    // A slot token read against a capacity: Vnum -1 for a slot the server emptied.
    struct SlotToken {
        std::int32_t Slot = 0;
        StoredItem Item;
        friend bool operator==(const SlotToken&, const SlotToken&) = default;
    };
    // One row of the family warehouse history.
    struct WarehouseMovement {
        std::string Time;  // "yyyy-MM-dd HH:mm:ss" on the server's clock
        std::string Character;
        std::int32_t Vnum = 0;
        std::int32_t Quantity = 0;
        std::int32_t Rarity = 0;
        std::int32_t Upgrade = 0;
        bool Deposited = false;
        friend bool operator==(const WarehouseMovement&, const WarehouseMovement&) = default;
    };
    static constexpr std::int32_t MaxCapacity = 128;
    static constexpr std::int32_t MaxQuantity = 99;
    static constexpr std::size_t WarehouseHistoryPageSize = 12;
    // The history list asks for the next older page once scrolled this close to its end.
    static constexpr float HistoryEndDistance = 24;
    static constexpr std::string_view HistoryStyleSheet = "Quorvel/MobileFamilyFarm";
    using Submit = std::function<void(std::int32_t count)>;

    explicit Warehouse(MobileApp& app) : app_(app) {}

    std::map<std::int32_t, StoredItem> warehouseStock;
    std::int32_t warehouseCapacity = 0;
    ElementRef warehouseStockView;
    ElementRef warehouseDetails;
    std::optional<MobileInventory::ItemSlot> warehouseDepositItem;
    std::optional<PendingMove> warehouseMove;

    std::uint32_t warehouseHistoryNpc = 0;
    std::uint64_t warehouseHistoryRequested = 0;
    std::uint64_t warehouseHistoryNext = 0;
    bool warehouseHistoryLoading = false;
    std::shared_ptr<ui::ScrollView> warehouseHistoryRows;
    LabelRef warehouseHistoryStatus;
    ButtonRef warehouseHistoryRefresh;

    // "stash_all" and "stash"; never claimed.
    void HandleWarehousePacket(const GamePacket& fields);
    void ReadWarehouseSlot(std::string_view token);
    static std::optional<SlotToken> TryReadWarehouseSlot(std::string_view token, std::int32_t capacity);
    void OpenWarehouse();
    void RefreshWarehouse();
    void ChooseWarehouseDeposit();
    void BeginWarehouseDeposit(const MobileInventory::ItemSlot& item);
    void SelectWarehouseSlot(std::int32_t slot);
    void ClearWarehouseSelection();
    // A quantity form in `panel` (the detail pane when none): `submit` with 1 to min(max, 99), then `close` (the
    // selection's end when none); with `move`, a Move button that only calls it.
    void ShowWarehouseQuantity(const std::string& name, std::int32_t max, Submit submit, std::string_view action,
                               std::string_view actionFr, Submit move = nullptr, ElementRef panel = nullptr,
                               std::function<void()> close = nullptr);
    void CloseWarehouseWindow();
    void ResetWarehouse();

    // "fwhist" and "fwhist_error" on the family miniland; never claimed.
    void HandleWarehouseHistoryPacket(const GamePacket& fields);
    static std::optional<WarehouseMovement> TryParseWarehouseMovement(std::string_view token);
    void BuildWarehouseHistory();
    void AddWarehouseHistoryRow(const WarehouseMovement& movement);
    static LabelRef AddHistoryCell(ui::Element& row, const std::string& value, float width);
    void RequestWarehouseHistory(std::uint64_t before);
    void CloseWarehouseHistory();

private:
    void ShowWarehousePrompt(std::string_view text, std::string_view textFr);
    void ReadHistoryPage(const GamePacket& fields);

    MobileApp& app_;
};

}  // namespace quorvel
