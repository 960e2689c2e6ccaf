/*
 * Turns shop packets into one sign per owner, keyed by actor type and id, and moves the signs over
 * their owners on screen. Packets create, retitle and remove signs, while UpdateShopBanners does
 * the placing and showing, so a new sign stays hidden until it has a laid-out width and its owner
 * a screen point. BuildShopBanners has to run first, because a packet adds no sign without the
 * layer. Titles from "shopi" pass through a table that is loaded at first need and again when the
 * language changes.
 */
#include "economy/ShopSigns.h"

#include <utility>
#include <vector>

#include "app/MobileApp.h"
#include "app/MobileLanguage.h"
#include "app/MobileUi.h"
#include "content/MobileContentAssets.h"
#include "content/MobileItems.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/Event.h"
#include "platform/ui/InlineStyle.h"
#include "platform/ui/controls/Label.h"
#include "play/HudLayers.h"
#include "play/SceneTaps.h"
#include "social/MobileChatText.h"
#include "world/MobileWorld.h"

namespace quorvel {

void ShopSigns::BuildShopBanners(const ElementRef& page) {
    // The map holds signs of the previous layer; kept, they would be retitled and moved without
    // ever being part of the new page.
    worldShopBanners.clear();
    shopBannerLayer = MobileUi::Element("world-tap");
    shopBannerLayer->SetName("world-shop-signs");
    // The layer itself lets taps through; its signs catch them.
    shopBannerLayer->SetPickingMode(ui::PickingMode::Ignore);
    page->Add(shopBannerLayer);
}

void ShopSigns::ClearShopBanners() {
    worldShopBanners.clear();
    if (shopBannerLayer) shopBannerLayer->Clear();
}

void ShopSigns::HandleShopBannerPacket(const GamePacket& fields) {
    const std::string& header = fields.Header();
    // The header counts as field 0, so three fields mean header, owner type and owner id, the
    // least that names a sign.
    if ((header != "out" && header != "shop" && header != "shopi") || fields.Count() < 3) return;
    const auto owner = fields.TryInt(2);
    if ((fields[1] != "1" && fields[1] != "2") || !owner || *owner <= 0) return;
    const ActorKey key{Text::ParseInt(fields[1]), *owner};
    std::string title;
    if (header == "out") {
        if (const auto found = worldShopBanners.find(key); found != worldShopBanners.end()) {
            found->second->RemoveFromHierarchy();
            worldShopBanners.erase(found);
        }
        return;
    }
    // "shop 1 42 0" removes the sign of owner 42. The rule covers type 1 alone; for type 2 a "0"
    // in this place goes on to the title below.
    if (header == "shop" && key.type == 1 && fields.Count() > 3 && fields[3] == "0") {
        // The player closed the shop.
        if (const auto found = worldShopBanners.find(key); found != worldShopBanners.end()) {
            found->second->RemoveFromHierarchy();
            worldShopBanners.erase(found);
        }
        return;
    }
    // The title starts at field 5, so a packet of five fields or fewer has none and leaves an
    // existing sign as it is.
    if (fields.Count() <= 5 || !shopBannerLayer) return;
    // A "shop" title is chat text taken from field 5 onwards, while "shopi" carries one encoded
    // key in that field.
    title = header == "shop"
                ? MobileChatText::CleanChatText(MobileChatText::DecodeChatText(fields.Join(5)), TitleLength)
                : LocalizedShopTitle(fields[5]);
    if (title.empty()) return;
    // Looking up an unknown owner inserts a null entry, which is filled at once. A repeated packet
    // finds the sign and changes its text only, so no second sign is stacked on the first.
    auto& banner = worldShopBanners[key];
    if (!banner) {
        banner = CreateShopBanner(key.type, key.id);
        shopBannerLayer->Add(banner);
    }
    if (auto* label = banner->Query<ui::Label>("title")) label->SetText(std::move(title));
}

void ShopSigns::LoadShopTitles() {
    // The language and the empty table are set before the file is read. If the file can't be
    // loaded, the table still counts as loaded for this language and isn't tried again for each
    // title.
    shopCatalogLanguage = MobileLanguage::Code();
    worldShopTitles.emplace();
    const auto text = MobileContentAssets::LoadBuiltIn(TitleTablePath, AssetType::Text);
    if (!text) return;
    const bool french = MobileLanguage::IsFrench();
    for (std::string line : Text::Split(*text, '\n')) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::vector<std::string> columns = Text::Split(line, '\t');
        // Columns are key, English and, optionally, French. A line with two columns gives its
        // English text in French too, and a later line with the same key replaces an earlier one.
        if (columns.size() < 2) continue;
        (*worldShopTitles)[columns[0]] = french && columns.size() >= 3 ? columns[2] : columns[1];
    }
}

std::string ShopSigns::LocalizedShopTitle(std::string_view encodedKey) {
    const std::string key = Text::UrlUnescape(encodedKey);
    // The item messages go first, then the title table. After those a key starting with "SHOP_"
    // gets a general word, so players don't see a raw key, and anything else is shown as cleaned
    // chat text.
    if (std::string message = MobileItems::MessageOf(key); !message.empty()) return message;
    if (!worldShopTitles || shopCatalogLanguage != MobileLanguage::Code()) LoadShopTitles();
    if (const auto found = worldShopTitles->find(key); found != worldShopTitles->end()) return found->second;
    if (key.starts_with("SHOP_")) return MobileLanguage::Text("Shop", "Boutique");
    return MobileChatText::CleanChatText(MobileChatText::DecodeChatText(key), TitleLength);
}

ElementRef ShopSigns::ShopBannerPart(const std::string& name, float width) {
    auto part = MobileUi::Element("");
    part->SetPickingMode(ui::PickingMode::Ignore);
    part->Style().SetWidth(ui::Length::Px(width));
    part->Style().SetFlexShrink(0);
    // Without its texture the part still keeps its width, so the sign's layout doesn't change.
    if (auto texture = MobileContentAssets::LoadTexture(std::string(ShopArt) + name)) {
        part->Style().SetBackgroundImage(std::move(texture));
    }
    return part;
}

ElementRef ShopSigns::CreateShopBanner(std::int32_t type, std::int32_t owner) {
    const std::string kind = type == 1 ? "personal" : "npc";
    // A plain element that answers clicks: a button lays out only its own text, and the sign is a row of three.
    auto banner = MobileUi::Element("shop-sign");
    // The callback holds this object by plain pointer, so the signs must not outlive it. Type and
    // owner are copied, which keeps the tap independent of the map entry.
    banner->RegisterCallback<ui::ClickEvent>(
        [this, type, owner](ui::ClickEvent&) { app_.sceneTaps->TapSceneActor(type, owner, true); });
    banner->SetName(Text::Format("shop-sign-{0}-{1}", type, owner));
    auto& style = banner->Style();
    style.SetPosition(ui::Position::Absolute);
    // The sign rests at the layer's origin, so the translation set in UpdateShopBanners is also
    // its position in the layer.
    style.SetLeft(ui::Length::Px(0));
    style.SetTop(ui::Length::Px(0));
    style.SetHeight(ui::Length::Px(ShopBannerHeight));
    style.SetMinHeight(ui::Length::Px(0));
    style.SetMinWidth(ui::Length::Px(0));
    style.SetFlexDirection(ui::FlexDirection::Row);
    style.SetAlignItems(ui::Align::Stretch);
    // Hidden rather than left out of the layout: UpdateShopBanners needs a measured width before
    // it can centre the sign.
    style.SetVisibility(ui::Visibility::Hidden);
    style.SetBackgroundColor(ui::Color{0, 0, 0, 0});
    style.SetMargin(ui::Length::Px(0));
    style.SetPadding(ui::Length::Px(0));
    style.SetBorderWidth(0);
    // The end pieces have fixed widths, 32 and 18, and the title between them sets how wide the
    // sign grows.
    banner->Add(ShopBannerPart(kind + "-left", 32));
    auto title = MobileUi::PlainText("", "");
    title->SetName("title");
    auto& text = title->Style();
    if (auto texture = MobileContentAssets::LoadTexture(std::string(ShopArt) + kind + "-center")) {
        text.SetBackgroundImage(std::move(texture));
    }
    text.SetColor(type == 1 ? ui::Color::FromRgba8(29, 8, 44) : ui::Color{1, 1, 1, 1});
    text.SetTextAlign(ui::TextAlign::Center);
    text.SetVerticalAlign(ui::TextVerticalAlign::Middle);
    text.SetFontSize(13);
    text.SetMargin(ui::Length::Px(0));
    text.SetPaddingLeft(ui::Length::Px(6));
    text.SetPaddingRight(ui::Length::Px(6));
    banner->Add(std::move(title));
    banner->Add(ShopBannerPart(kind + "-right", 18));
    return banner;
}

void ShopSigns::UpdateShopBanners() {
    if (!shopBannerLayer || !shopBannerLayer->GetPanel() || !app_.world) return;
    for (const auto& [key, banner] : worldShopBanners) {
        glm::vec2 screen;
        const float width = banner->LayoutRect().width;
        const auto point = app_.world->TryGetActorScreenPoint(key.type, key.id, screen)
                               ? HudLayers::LayerPoint(*shopBannerLayer, screen)
                               : std::nullopt;
        // An owner without a screen point, or a sign not yet measured, is hidden for this pass and
        // tried again at the next one.
        if (!point || width <= 0) {
            banner->Style().SetVisibility(ui::Visibility::Hidden);
            continue;
        }
        // Centres the sign on the point with its lower edge there: for a width of 120 and a point
        // at (300, 200), the sign goes to (240, 170).
        banner->Style().SetTranslate(ui::Length::Px(point->x - width / 2), ui::Length::Px(point->y - ShopBannerHeight));
        banner->Style().SetVisibility(ui::Visibility::Visible);
    }
}

}  // namespace quorvel
