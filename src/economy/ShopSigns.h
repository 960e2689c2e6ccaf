#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "app/GamePacket.h"
#include "app/UiRefs.h"
#include "world/ActorKey.h"

namespace quorvel {

class MobileApp;

// The signs the server announces over shop owners, players' shops and NPCs' alike: kept from the packets,
// placed over their owners every frame, and tapped to open the shop. Main thread only.
class ShopSigns {
public:
    static constexpr float ShopBannerHeight = 30;
    static constexpr std::string_view ShopArt = "Quorvel/Shops/";
    static constexpr std::string_view TitleTablePath = "Quorvel/Shops/titles";
    static constexpr std::size_t TitleLength = 96;

    explicit ShopSigns(MobileApp& app) : app_(app) {}

    std::map<ActorKey, ElementRef> worldShopBanners;
    std::optional<std::map<std::string, std::string>> worldShopTitles;
    std::string shopCatalogLanguage;
    ElementRef shopBannerLayer;

    void BuildShopBanners(const ElementRef& page);
    void ClearShopBanners();
    // "shop", "shopi" and "out"; claims nothing.
    void HandleShopBannerPacket(const GamePacket& fields);
    std::string LocalizedShopTitle(std::string_view encodedKey);
    ElementRef CreateShopBanner(std::int32_t type, std::int32_t owner);
    static ElementRef ShopBannerPart(const std::string& name, float width);
    void UpdateShopBanners();

private:
    void LoadShopTitles();

    MobileApp& app_;
};

}  // namespace quorvel
