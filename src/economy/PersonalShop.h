#pragma once

#include <array>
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
#include "platform/async/Task.h"

namespace quorvel {

class GameConnection;
class MobileApp;

// The player's own personal shop: asking to set one up, the setup window with its 20 listings, the submission
// with its time-out, the open shop's stock and takings as the server reports them, and closing it. Main thread
// only.
class PersonalShop {
public:
    struct Listing {
        MobileInventory::ItemSlot Item;
        std::int32_t Count = 0;
        std::int64_t Price = 0;
    };
    struct StockEntry {
        std::int32_t Vnum = 0;
        std::int32_t Count = 0;
        std::int32_t Upgrade = 0;
        std::int64_t Price = 0;
        friend bool operator==(const StockEntry&, const StockEntry&) = default;
    };
    static constexpr std::size_t ShopListingCount = 20;
    static constexpr std::int32_t MaxListingCount = 99;
    static constexpr std::int64_t MaxPrice = 2147483647;
    static constexpr std::size_t NameBytes = 20;
    static constexpr std::size_t ReportedNameLength = 40;
    static constexpr double SubmitSeconds = 4.5;
    static constexpr float WindowWidth = 310;

    explicit PersonalShop(MobileApp& app) : app_(app) {}

    // The item row of the commerce choosers: the item's icon (or the skill's), its name and a suffix.
    ElementRef NpcCommerceRow(std::int32_t vnum, const std::string& name, const std::string& suffix,
                              std::function<void()> click, bool skill);
    // A stock entry of "n_inv": "kind.slot.vnum.count.upgrade.price" for single items (kind 0), else
    // "kind.slot.vnum.count.price.(unread)"; slot 0-19, a stack of 1-99, a 64-bit price above 0.
    static std::optional<std::pair<std::int32_t, StockEntry>> TryReadPersonalShopEntry(std::string_view token);
    // A listing count as the edit pane takes it: 1 for 0 or less, else at most the held quantity and 99.
    static std::int32_t ListingCount(std::int32_t typed, std::int32_t held);
    // The typed price when it lies within 1 to 2147483647; never wrapped.
    static std::optional<std::int64_t> ReadPrice(std::string_view typed);

    std::array<std::optional<Listing>, ShopListingCount> shopListings{};
    std::map<std::int32_t, StockEntry> shopStock;
    bool personalShopOpen = false;
    bool personalShopSubmitting = false;
    std::int64_t personalShopSold = 0;
    std::optional<std::string> personalShopName;
    ElementRef personalShopBody;
    ElementRef personalShopDetails;
    TextFieldRef personalShopNameInput;

    void RequestPersonalShop();
    bool HandlePersonalShopPacket(const GamePacket& fields);
    void OpenPersonalShop();
    void DrawPersonalShop();
    void ShowPersonalShopListing(std::int32_t vnum, std::int32_t count, std::int64_t price);
    void ChoosePersonalShopItem(std::size_t slot);
    void EditPersonalShopListing(std::size_t slot, const MobileInventory::ItemSlot& item, std::int32_t count,
                                 std::int64_t price);
    void SubmitPersonalShop();
    void SetPersonalShopMessage(const std::string& message);
    void ClosePersonalShopFromUi();
    void ClosePersonalShopState();
    void DismissPersonalShopWindow();
    void ResetPersonalShop();

private:
    bool Shown() const { return personalShopBody != nullptr; }
    bool PageReady() const;
    void ReadSale(const GamePacket& fields);
    void SubmitPersonalShopToChannel(const std::string& packet);
    Task<void> AwaitSubmission(Task<bool> sending, std::shared_ptr<GameConnection> connection);

    MobileApp& app_;
};

}  // namespace quorvel
