// Fuzz target: lines of personal-shop and shop-sign packets ("ishop", "pshopst", "shop", "shopi", "n_inv",
// "sell_list", "shop_end", "out", ...) through the started application's window stage and the sign reader, as
// player 77 in the world. The stock must hold only slots 0 to 19 with items above 0, counts of 1 to 99 and prices
// above 0, the takings never fall below 0, and every sign's title is at most 96 characters. Nothing may throw or
// crash.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzApp.h"
#include "FuzzSupport.h"
#include "app/MobileApp.h"
#include "economy/PersonalShop.h"
#include "economy/ShopSigns.h"
#include "net/GameConnection.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Label.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return quorvel::fuzz::SetupApp(argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel;
    using fuzz::Require;
    fuzz::StartedApp& started = fuzz::StartApp("quorvel-personal-shop-fuzz");
    MobileApp* const app = started.app;
    const ElementRef page = fuzz::AttachHudPage(*app);
    app->inWorld = true;
    app->playerId = 77;
    PersonalShop& shop = *app->personalShop;
    ShopSigns& signs = *app->shopSigns;
    signs.BuildShopBanners(page);
    app->HandleGameWindowPacket(GamePacket("inv 1 0.1001.12 1.1002.5"));
    fuzz::ForEachLine(std::string_view(reinterpret_cast<const char*>(data), size), [&](std::string_view line) {
        const GamePacket fields(line);
        for (std::size_t i = 1; i < fields.Count(); ++i) {
            if (const auto entry = PersonalShop::TryReadPersonalShopEntry(fields[i])) {
                Require(entry->first >= 0 && entry->first < 20 && entry->second.Vnum > 0);
                Require(entry->second.Count >= 1 && entry->second.Count <= 99 && entry->second.Price > 0);
            }
        }
        app->HandleGameWindowPacket(fields);
        signs.HandleShopBannerPacket(fields);
        Require(shop.personalShopSold >= 0);
        for (const auto& [slot, entry] : shop.shopStock) Require(slot >= 0 && slot < 20 && entry.Count >= 1);
        for (const auto& [key, sign] : signs.worldShopBanners) {
            const auto* title = sign->Query<ui::Label>("title");
            Require(title && Text::Utf16Length(title->Text()) <= 2 * ShopSigns::TitleLength);
        }
    });
    started.runner.Step();
    shop.ClosePersonalShopState();
    signs.BuildShopBanners(page);
    app->inWorld = false;
    page->RemoveFromHierarchy();
    return 0;
}
