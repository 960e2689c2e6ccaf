#include "economy/PersonalShop.h"

namespace quorvel {

void PersonalShop::DismissPersonalShopWindow() {
    shopWindow.reset();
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
