#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "app/GamePacket.h"
#include "app/UiRefs.h"

namespace quorvel {

class MobileApp;

// The player's own personal shop: preparing, opening and selling.
class PersonalShop {
public:
    struct ShopListing {
        std::int32_t Bag = 0;
        std::int32_t Slot = 0;
        std::int32_t Quantity = 0;
        std::int64_t Price = 0;
    };
    struct StockItem {
        std::int32_t Vnum = 0;
        std::int32_t Quantity = 0;
    };
    static constexpr std::size_t ListingCount = 20;

    explicit PersonalShop(MobileApp& app) : app_(app) {}

    std::map<std::int32_t, StockItem> shopStock;
    std::array<ShopListing, ListingCount> shopListings{};
    std::string shopName;
    bool shopOpen = false;
    bool shopSubmitting = false;
    bool shopSold = false;
    ElementRef shopWindow;

    void DismissPersonalShopWindow();
    // Nothing is claimed before the shop editor exists.
    bool HandlePersonalShopPacket(const GamePacket& fields) { return false; }
    // Asks the server for the player's own shop; nothing before the shop editor exists.
    void RequestPersonalShop() {}
    void ResetPersonalShop();

private:
    MobileApp& app_;
};

}  // namespace quorvel
