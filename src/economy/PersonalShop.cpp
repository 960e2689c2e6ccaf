#include "economy/PersonalShop.h"

#include "app/MobileApp.h"

namespace quorvel {

void PersonalShop::DismissPersonalShopWindow() {
    // A shop being prepared, neither open nor on its way, is given up on the server too.
    const bool preparing = shopWindow && !shopOpen && !shopSubmitting;
    shopWindow.reset();
    if (preparing && app_.inWorld) app_.SendWindowPacket("m_shop 1");
}

void PersonalShop::ResetPersonalShop() {
    shopWindow.reset();
    shopName.clear();
    shopOpen = false;
    shopSubmitting = false;
    shopSold = false;
    shopStock.clear();
    shopListings = {};
}

}  // namespace quorvel
