#pragma once

#include <map>

#include "app/GamePacket.h"
#include "app/UiRefs.h"
#include "world/ActorKey.h"

namespace quorvel {

class MobileApp;

// The personal-shop signs shown over their owners.
class ShopSigns {
public:
    explicit ShopSigns(MobileApp& app) : app_(app) {}

    std::map<ActorKey, ElementRef> worldShopBanners;

    void BuildShopBanners(const ElementRef& page) {}
    void HandleShopBannerPacket(const GamePacket& fields) {}
    void UpdateShopBanners() {}

private:
    MobileApp& app_;
};

}  // namespace quorvel
