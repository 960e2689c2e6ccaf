/*
 * Lets the player set up a shop of their own, open it on the channel and watch it sell. While it
 * is being set up, the cells come from shopListings; once personalShopOpen is set, they come from
 * shopStock, which server packets update. SubmitPersonalShop turns the listings into one packet
 * and sets personalShopSubmitting, which blocks edits until HandlePersonalShopPacket gets an
 * answer or AwaitSubmission gives up. DrawPersonalShop rebuilds the window body from these fields,
 * so a change is made to the fields first and drawn afterwards.
 */
#include "economy/PersonalShop.h"

#include <boost/asio/awaitable.hpp>

#include <algorithm>
#include <utility>
#include <vector>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileLanguage.h"
#include "app/MobileNotices.h"
#include "app/MobileUi.h"
#include "content/MobileContentAssets.h"
#include "content/MobileItems.h"
#include "economy/Exchange.h"
#include "economy/Npc.h"
#include "net/GameConnection.h"
#include "platform/async/Delay.h"
#include "platform/async/Spawn.h"
#include "platform/core/Text.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Element.h"
#include "platform/ui/Event.h"
#include "platform/ui/InlineStyle.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/IntegerField.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ScrollView.h"
#include "platform/ui/controls/TextField.h"
#include "social/MobileChatText.h"

namespace quorvel {

namespace {

// Limits the height of the item chooser in pixels, so a full bag scrolls inside the list.
constexpr std::size_t ChooserHeight = 164;

std::string PriceTooltip(const std::string& name, std::int64_t price) {
    return Text::Format("{0} · {1} G", name, MobileLanguage::Number(price));
}

}  // namespace

ElementRef PersonalShop::NpcCommerceRow(std::int32_t vnum, const std::string& name, const std::string& suffix,
                                        std::function<void()> click, bool skill) {
    // A plain element that answers clicks: a button lays out only its own text, and the row is icon, name and
    // suffix side by side.
    auto row = MobileUi::Element("button npc-commerce-row");
    // The handler is on the row, so the icon and labels below ignore picking and a click on them
    // reaches the row.
    row->RegisterCallback<ui::ClickEvent>([click = std::move(click)](ui::ClickEvent&) { click(); });
    auto icon = std::make_shared<ui::Image>();
    icon->AddClass("npc-commerce-icon");
    icon->SetTexture(skill ? MobileContentAssets::LoadTexture(
                                 Text::Format("Quorvel/Combat/Icons/{0}", app_.npc->NpcSkill(vnum).Icon))
                           : MobileItems::IconOf(vnum));
    icon->SetPickingMode(ui::PickingMode::Ignore);
    row->Add(std::move(icon));
    for (const auto& [text, style] : {std::pair{name, "npc-commerce-item"}, std::pair{suffix, "npc-commerce-amount"}}) {
        auto label = Npc::NpcLabel(text, style);
        label->SetPickingMode(ui::PickingMode::Ignore);
        row->Add(std::move(label));
    }
    return row;
}

// Stricter than the reader for other shops: an entry needs exactly six parts and a slot inside the
// grid. Returns the slot with its entry, or nothing when a part in use is bad.
std::optional<std::pair<std::int32_t, PersonalShop::StockEntry>> PersonalShop::TryReadPersonalShopEntry(
    std::string_view token) {
    const std::vector<std::string> parts = Text::Split(token, '.');
    if (parts.size() != 6) return std::nullopt;
    const auto kind = Text::TryParseInt(parts[0]);
    const auto slot = Text::TryParseInt(parts[1]);
    const auto vnum = Text::TryParseInt(parts[2]);
    if (!kind || *kind < 0 || *kind > 2 || !slot || *slot < 0 || *slot >= static_cast<std::int32_t>(ShopListingCount) ||
        !vnum || *vnum <= 0) {
        return std::nullopt;
    }
    // Starts as a single piece without upgrade; the branches below fill in what the kind adds.
    StockEntry entry{*vnum, 1, 0, 0};
    std::optional<std::int64_t> price;
    // Kind 0 has its upgrade in the fifth part and its price in the sixth: "0.3.120.6.7.9000" is
    // one piece at slot 3, +7, for 9000. The other kinds have a count and price in the fourth and
    // fifth: "1.5.2024.4.250.0" is 4 units at slot 5 for 250 each.
    if (*kind == 0) {
        const auto upgrade = Text::TryParseInt(parts[4]);
        if (!upgrade) return std::nullopt;
        entry.Upgrade = *upgrade;
        price = Text::TryParseLong(parts[5]);
    } else {
        const auto count = Text::TryParseInt(parts[3]);
        if (!count || *count < 1 || *count > MaxListingCount) return std::nullopt;
        entry.Count = *count;
        price = Text::TryParseLong(parts[4]);
    }
    if (!price || *price <= 0) return std::nullopt;
    entry.Price = *price;
    return std::pair(*slot, entry);
}

// Limits a typed count by what the player holds and by MaxListingCount. Holding 3, typing 8 gives
// at most 3; typing 0 or less gives 1.
std::int32_t PersonalShop::ListingCount(std::int32_t typed, std::int32_t held) {
    return typed <= 0 ? 1 : std::max(1, std::min({typed, held, MaxListingCount}));
}

// Accepts whole prices from 1 to MaxPrice. Unlike a count, a bad price is refused and not
// adjusted, so the player cannot list an item at a price they did not type.
std::optional<std::int64_t> PersonalShop::ReadPrice(std::string_view typed) {
    const auto price = Text::TryParseLong(typed);
    if (!price || *price < 1 || *price > MaxPrice) return std::nullopt;
    return price;
}

bool PersonalShop::PageReady() const {
    const ElementRef& page = app_.gameWindows->Page();
    return app_.inWorld && page && page->IsAttached();
}

// An open shop already has its state here, so its window is simply shown again. Otherwise the
// server is asked first, and the setup window opens when "ishop" arrives. Neither happens during
// an exchange.
void PersonalShop::RequestPersonalShop() {
    if (!app_.inWorld || app_.exchange->exchangePeer != 0) return;
    if (personalShopOpen) {
        OpenPersonalShop();
    } else {
        app_.SendWindowPacket("m_shop 2");
    }
}

// Follows the shop through its states from the server's packets. Returning false leaves a packet
// to other handlers, even in cases where it was used here.
bool PersonalShop::HandlePersonalShopPacket(const GamePacket& fields) {
    const std::string& header = fields.Header();
    const std::size_t count = fields.Count();
    // Packets about other players' shops have the same headers, so type 1 and the player's own id
    // must both match. The count test also covers the fields read up to index 4.
    const bool own = count > 4 && fields[1] == "1" && app_.playerId > 0 && fields.TryInt(2) == app_.playerId;
    if (header == "ishop") {
        // A new setup begins with empty cells and no name, so it must not run over a shop that is
        // already open.
        if (!PageReady() || personalShopOpen) return false;
        shopListings = {};
        personalShopName = "";
        app_.npc->CloseNpcPanel();
        OpenPersonalShop();
        return true;
    }
    if (header == "infoi") {
        // These refusals matter just while an opening is pending. The setup is then dropped at
        // once, without waiting for the timeout.
        if (count > 1 && personalShopSubmitting &&
            (fields[1] == "SHOP_NOT_ALLOWED_HERE" || fields[1] == "SHOP_TOO_CLOSE_TO_PORTAL")) {
            // The notices show the server's own message.
            ClosePersonalShopState();
        }
        return false;
    }
    if (header == "pshopst") {
        if (count != 2 || (fields[1] != "1" && fields[1] != "0")) return false;
        if (fields[1] == "0") {
            ClosePersonalShopState();
            return true;
        }
        // The server has confirmed the shop. Clearing personalShopSubmitting also tells
        // AwaitSubmission that there is nothing left to report.
        personalShopOpen = true;
        personalShopSubmitting = false;
        if (PageReady()) OpenPersonalShop();
        return true;
    }
    if (header == "shop") {
        if (!own) return false;
        if (fields[3] == "0") {
            ClosePersonalShopState();
        } else if (fields[3] == "1" && count > 5) {
            personalShopOpen = true;
            personalShopSubmitting = false;
            // The name starts where the sign over the owner reads its title (ShopSigns), so the window and the
            // sign name the shop alike.
            personalShopName =
                MobileChatText::CleanChatText(MobileChatText::DecodeChatText(fields.Join(5)), ReportedNameLength);
            if (Shown()) DrawPersonalShop();
        }
        // Left unclaimed so that other users of this packet still receive it.
        return false;
    }
    if (header == "n_inv") {
        if (!own) return false;
        // The packet carries the whole stock, so old entries are cleared and a cell missing from
        // it becomes empty. The stock is kept up to date even while the window is hidden.
        shopStock.clear();
        for (std::size_t i = 5; i < count; ++i) {
            if (const auto entry = TryReadPersonalShopEntry(fields[i])) shopStock[entry->first] = entry->second;
        }
        if (Shown() && personalShopOpen) DrawPersonalShop();
        return true;
    }
    if (header == "shop_end") {
        // Value 0 during a pending submission means the opening failed; at other times it is left
        // to other handlers.
        if (count != 2 || fields[1] != "0" || !personalShopSubmitting) return false;
        ClosePersonalShopState();
        app_.notices->ShowTransient(
            MobileLanguage::Text("The channel could not open the shop.", "Le canal n'a pas pu ouvrir la boutique."), 1);
        return true;
    }
    // Reports a sale. "sell_list 5400 3.2.7" sets the takings to 5400 and leaves 7 units at slot
    // 3; the middle number is not read.
    if (header == "sell_list") {
        const auto takings = count == 3 ? Text::TryParseLong(fields[1]) : std::nullopt;
        if (!takings || *takings < 0) return false;
        const std::vector<std::string> parts = Text::Split(fields[2], '.');
        const auto slot = parts.size() == 3 ? Text::TryParseInt(parts[0]) : std::nullopt;
        const auto left = parts.size() == 3 ? Text::TryParseInt(parts[2]) : std::nullopt;
        if (!slot || *slot < 0 || *slot >= static_cast<std::int32_t>(ShopListingCount) || !left || *left < 0 ||
            *left > MaxListingCount) {
            return true;
        }
        // This is the running total from the server, so it replaces the old value and is not added
        // to it.
        personalShopSold = *takings;
        // A sold-out entry is erased, so its cell is drawn empty. A slot that is not in the stock
        // is ignored.
        if (*left == 0) {
            shopStock.erase(*slot);
        } else if (const auto found = shopStock.find(*slot); found != shopStock.end()) {
            found->second.Count = *left;
        }
        if (Shown() && personalShopOpen) DrawPersonalShop();
        return true;
    }
    return false;
}

// Shows the shop window with the inventory beside it. Both get the same close handler, so closing
// either one follows the same rules.
void PersonalShop::OpenPersonalShop() {
    app_.npc->CloseNpcPanel();
    const ElementRef body =
        app_.gameWindows->OpenWindow(GameMenuPanel::PersonalShop, MobileLanguage::Text("My shop", "Ma boutique"),
                                     WindowWidth, [this] { ClosePersonalShopFromUi(); });
    if (!body) return;
    ElementRef window = body->Parent()->Shared();
    if (auto sheet = MobileUi::LoadStyleSheet(Npc::StyleSheetPath)) window->AddStyleSheet(std::move(sheet));
    auto [first, second] = MobileGameWindows::PairShop(*app_.gameWindows->Overlay(), window);
    second->Add(app_.BuildInventoryWindow([this] { ClosePersonalShopFromUi(); }, first));
    // Set once the new window exists, so that DrawPersonalShop fills this body.
    personalShopBody = body;
    DrawPersonalShop();
}

// Rebuilds the whole body; there are no partial updates. Calling it without a window is harmless,
// as it returns before drawing.
void PersonalShop::DrawPersonalShop() {
    // A redraw also follows a price being set or a listing removed, so the typed name is saved
    // before the field is thrown away.
    if (personalShopNameInput) personalShopName = personalShopNameInput->Value();
    if (!personalShopBody) return;
    personalShopBody->Clear();
    // Once the shop is open there is no field, and the empty pointer keeps the next redraw from
    // reading a name out of the old one.
    personalShopNameInput.reset();
    if (personalShopOpen) {
        personalShopBody->Add(Npc::NpcLabel(personalShopName.value_or(""), "game-pane-title"));
    } else {
        personalShopNameInput = MobileUi::Field(
            *personalShopBody, MobileLanguage::Text("Shop name", "Nom de la boutique"), personalShopName.value_or(""));
        personalShopNameInput->SetMaxLength(NameBytes);
    }
    auto stock = Npc::CreateShopStock();
    for (std::size_t slot = 0; slot < ShopListingCount; ++slot) {
        const auto key = static_cast<std::int32_t>(slot);
        if (personalShopOpen) {
            const auto found = shopStock.find(key);
            if (found == shopStock.end()) {
                stock->Content().Add(Npc::ShopStockCell(nullptr, "", 0, 0, nullptr));
                continue;
            }
            // The handler works on a copy, because a later packet can change or erase the map
            // entry while the cell is still on screen.
            const StockEntry entry = found->second;
            stock->Content().Add(Npc::ShopStockCell(
                MobileItems::IconOf(entry.Vnum), PriceTooltip(MobileItems::NameOf(entry.Vnum), entry.Price),
                entry.Count, entry.Upgrade,
                [this, entry] { ShowPersonalShopListing(entry.Vnum, entry.Count, entry.Price); }));
        } else if (const auto& listing = shopListings[slot]) {
            const Listing set = *listing;
            stock->Content().Add(Npc::ShopStockCell(
                MobileItems::IconOf(set.Item.Vnum), PriceTooltip(MobileItems::NameOf(set.Item.Vnum), set.Price),
                set.Count, set.Item.Upgrade,
                [this, slot, set] { EditPersonalShopListing(slot, set.Item, set.Count, set.Price); }));
        } else {
            // An empty cell can be clicked during setup, unlike one in an open shop, because it
            // leads to the item chooser.
            auto cell = Npc::ShopStockCell(nullptr, "", 0, 0, [this, slot] { ChoosePersonalShopItem(slot); });
            cell->SetTooltip(MobileLanguage::Text("Add item", "Ajouter un objet"));
            stock->Content().Add(std::move(cell));
        }
    }
    personalShopBody->Add(std::move(stock));
    // The details pane scrolls: when the window runs short it gives way, and a form taller than what is left
    // (an item's price and its "Set price") stays reachable instead of running under the buttons below.
    auto detailsPane = MobileUi::VerticalScroll();
    personalShopDetails = MobileUi::Element("npc-commerce-detail");
    detailsPane->Content().Add(personalShopDetails);
    // The pointer is taken before the pane is moved into the body. It serves just to recognise the
    // pane in the loop at the end.
    const ui::Element* shrinking = detailsPane.get();
    personalShopBody->Add(std::move(detailsPane));
    if (personalShopOpen) {
        personalShopBody->Add(Npc::NpcLabel(Text::Format("{0} {1} G", MobileLanguage::Text("Takings", "Recettes"),
                                                         MobileLanguage::Number(personalShopSold)),
                                            "npc-balance"));
        personalShopBody->Add(MobileUi::Action(MobileLanguage::Text("Close shop", "Fermer la boutique"),
                                               [this] { ClosePersonalShopFromUi(); }));
    } else {
        auto open = MobileUi::Action(
            MobileLanguage::Text("Open shop", "Ouvrir la boutique"), [this] { SubmitPersonalShop(); }, "primary");
        // There must be at least one listing, and a pending submission disables the button so the
        // same shop is not sent twice.
        open->SetEnabled(!personalShopSubmitting &&
                         std::ranges::any_of(shopListings, [](const auto& listing) { return listing.has_value(); }));
        personalShopBody->Add(std::move(open));
    }
    // Only the details pane gives way when the window runs short; the other parts keep their size.
    for (std::size_t i = 0; i < personalShopBody->ChildCount(); ++i) {
        ui::Element& part = personalShopBody->ChildAt(i);
        part.Style().SetFlexShrink(&part == shrinking ? 1 : 0);
    }
}

void PersonalShop::ShowPersonalShopListing(std::int32_t vnum, std::int32_t count, std::int64_t price) {
    if (!personalShopDetails) return;
    personalShopDetails->Clear();
    personalShopDetails->Add(
        Npc::NpcLabel(Text::Format("{0} ×{1} · {2} G", MobileItems::NameOf(vnum), count, MobileLanguage::Number(price)),
                      "npc-balance"));
}

// Lists carried items that can go into this cell. An edit is refused while a submission is
// pending, because the listings have already been sent.
void PersonalShop::ChoosePersonalShopItem(std::size_t slot) {
    if (personalShopSubmitting || !app_.gameInventory || !personalShopDetails) return;
    personalShopDetails->Clear();
    auto list = MobileUi::VerticalScroll();
    list->Style().SetMaxHeight(ui::Length::Px(ChooserHeight));
    list->Style().SetFlexShrink(1);
    for (const MobileInventory::ItemSlot& item : app_.gameInventory->UnprotectedCarriedItems()) {
        // Items are told apart by bag and slot, not by vnum, so two stacks of the same item can be
        // listed separately but one stack cannot appear in two cells.
        const bool listed = std::ranges::any_of(shopListings, [&item](const std::optional<Listing>& listing) {
            return listing && listing->Item.Bag == item.Bag && listing->Item.Slot == item.Slot;
        });
        if (listed || !MobileItems::CanTrade(item.Vnum)) continue;
        list->Content().Add(NpcCommerceRow(
            item.Vnum, MobileItems::NameOf(item.Vnum), Text::Format("×{0}", item.Quantity),
            [this, slot, item] { EditPersonalShopListing(slot, item, 1, 1); }, false));
    }
    personalShopDetails->Add(std::move(list));
}

// Used both for a new listing and to change one; shopListings[slot] stays as it was until "Set
// price" succeeds.
void PersonalShop::EditPersonalShopListing(std::size_t slot, const MobileInventory::ItemSlot& item, std::int32_t count,
                                           std::int64_t price) {
    if (personalShopSubmitting || !personalShopDetails || slot >= ShopListingCount) return;
    personalShopDetails->Clear();
    personalShopDetails->Add(Npc::NpcLabel(MobileItems::NameOf(item.Vnum), "game-pane-title"));
    std::shared_ptr<ui::IntegerField> quantity;
    // A single piece has no quantity field, and the handler below then reads the count as 1.
    if (item.Quantity > 1) {
        quantity = std::make_shared<ui::IntegerField>(MobileLanguage::Text("Quantity", "Quantité"), count);
        personalShopDetails->Add(quantity);
    }
    // Prices run to 64 bits on the wire, so the field is read as one and never wraps.
    const auto priceField =
        MobileUi::Field(*personalShopDetails, MobileLanguage::Text("Price per unit", "Prix par unité"),
                        Text::Format("{0}", price), ui::KeyboardKind::Number);
    personalShopDetails->Add(MobileUi::Action(
        MobileLanguage::Text("Set price", "Fixer le prix"),
        [this, slot, item, quantity = std::weak_ptr(quantity), priceField = std::weak_ptr(priceField)] {
            const auto typedPrice = priceField.lock();
            const auto read = typedPrice ? ReadPrice(typedPrice->Value()) : std::nullopt;
            // With a bad price, or an item that has changed in the bag, the form stays open and
            // the listing is left as it was.
            if (!app_.gameInventory || !app_.gameInventory->IsAvailableUnprotected(item) || !read) return;
            const auto shown = quantity.lock();
            // Storing into the cell replaces a listing already there, so changing one does not
            // need it removed first.
            shopListings[slot] = Listing{item, ListingCount(shown ? shown->IntValue() : 1, item.Quantity), *read};
            DrawPersonalShop();
        }));
    if (shopListings[slot]) {
        personalShopDetails->Add(
            MobileUi::Action(MobileLanguage::Text("Remove listing", "Retirer la vente"), [this, slot] {
                shopListings[slot].reset();
                DrawPersonalShop();
            }));
    }
}

// Replaces whatever the details pane holds, including an unfinished form. A redraw creates a new
// pane, so a message has to be set after it.
void PersonalShop::SetPersonalShopMessage(const std::string& message) {
    if (!personalShopDetails) return;
    personalShopDetails->Clear();
    personalShopDetails->Add(MobileUi::PlainText(message, "notice-dialog-copy"));
}

// Checks the name and the listings again, builds the opening packet and starts the wait. Until the
// checks have passed, the submitting flag stays unset and the player can correct the setup.
void PersonalShop::SubmitPersonalShop() {
    if (personalShopSubmitting || !personalShopNameInput || !app_.gameInventory) return;
    const std::string name = MobileChatText::CleanChatText(personalShopNameInput->Value(), NameBytes);
    // The limit is in bytes, not letters: in UTF-8 an accented letter such as "é" takes two, so a
    // name can be too long with fewer than 20 letters.
    if (name.empty() || name.size() > NameBytes) {
        SetPersonalShopMessage(MobileLanguage::Text("Enter a shop name of up to 20 bytes.",
                                                    "Saisissez un nom de boutique de 20 octets maximum."));
        return;
    }
    if (std::ranges::none_of(shopListings, [](const auto& listing) { return listing.has_value(); })) return;
    shopStock.clear();
    std::string packet = "m_shop 0";
    for (std::size_t slot = 0; slot < ShopListingCount; ++slot) {
        const auto& listing = shopListings[slot];
        if (!listing) {
            // The packet has four numbers for every cell, and its position tells which cell it is.
            // Leaving out an empty cell would move the later listings forward.
            packet += " 0 0 0 0";
            continue;
        }
        // Items can move or be used up while the shop is being set up, and the packet refers to
        // bag and slot. One stale item stops the whole submission, and the half-filled stock is
        // cleared.
        if (!app_.gameInventory->IsAvailableUnprotected(listing->Item)) {
            shopStock.clear();
            app_.notices->ShowTransient(MobileLanguage::Text("The bag changed. Select the item again.",
                                                             "Le sac a changé. Sélectionnez à nouveau l'objet."),
                                        1);
            return;
        }
        // Ten units from bag 1, slot 6 at 250 each add " 1 6 10 250".
        packet +=
            Text::Format(" {0} {1} {2} {3}", listing->Item.Bag, listing->Item.Slot, listing->Count, listing->Price);
        // The stock is filled in now, so the window has something to show if the shop is confirmed
        // before its own catalogue arrives.
        shopStock[static_cast<std::int32_t>(slot)] =
            StockEntry{listing->Item.Vnum, listing->Count, listing->Item.Upgrade, listing->Price};
    }
    personalShopName = name;
    personalShopSold = 0;
    // Set before the redraw, so the "Open shop" button is drawn disabled.
    personalShopSubmitting = true;
    DrawPersonalShop();
    // The name goes last, so spaces in it cannot shift the listing numbers.
    SubmitPersonalShopToChannel(packet + " " + name);
}

void PersonalShop::SubmitPersonalShopToChannel(const std::string& packet) {
    std::shared_ptr<GameConnection> connection = app_.game;
    // The send is created before the connection is moved into the coroutine. Without a connection
    // the task stays empty and AwaitSubmission does not await it.
    Task<bool> sending = connection ? connection->Send(packet) : Task<bool>();
    Spawn(app_.GetEngine().GetMainLoop(), AwaitSubmission(std::move(sending), std::move(connection)),
          "PersonalShop::SubmitPersonalShopToChannel");
}

// Reports a submission that was not confirmed. A failed send is reported at once, a successful one
// after SubmitSeconds.
Task<void> PersonalShop::AwaitSubmission(Task<bool> sending, std::shared_ptr<GameConnection> connection) {
    bool sent = false;
    if (connection) sent = co_await std::move(sending);
    if (sent) co_await Delay(SubmitSeconds);
    // Does nothing if the game has changed connection or an answer has already cleared the flag.
    // Holding the shared pointer keeps the old connection's address from being reused, so the
    // comparison is reliable.
    if (connection != app_.game || !personalShopSubmitting) co_return;
    personalShopSubmitting = false;
    if (!Shown()) co_return;
    // The redraw enables the button again and makes a new details pane, so the message comes
    // second.
    DrawPersonalShop();
    SetPersonalShopMessage(MobileLanguage::Text("The channel did not confirm the shop. Try again.",
                                                "Le canal n'a pas confirmé l'ouverture. Réessayez."));
}

// Closing depends on the state: an open shop asks the server, a setup closes at once, and a
// pending submission ignores the request until it is settled.
void PersonalShop::ClosePersonalShopFromUi() {
    if (personalShopOpen) {
        // The window stays until the server confirms the shop closed.
        app_.SendWindowPacket("shopclose");
    } else if (!personalShopSubmitting) {
        app_.gameWindows->Close();
    }
}

// Ends the shop after word from the server. The state is cleared first, and another game window
// that happens to be showing is left open.
void PersonalShop::ClosePersonalShopState() {
    ResetPersonalShop();
    if (app_.gameWindows->Panel() == GameMenuPanel::PersonalShop) app_.gameWindows->Close();
}

// Drops just the window's controls. The open flag, stock, name and takings stay, so a shop that is
// still open can be shown again by RequestPersonalShop.
void PersonalShop::DismissPersonalShopWindow() {
    if (app_.gameInventory) app_.gameInventory->Close();
    // A shop being set up, neither open nor on its way, is given up on the server too.
    if (Shown() && !personalShopOpen && !personalShopSubmitting && app_.inWorld) app_.SendWindowPacket("m_shop 1");
    personalShopBody.reset();
    personalShopDetails.reset();
    personalShopNameInput.reset();
}

// Clears the shop itself as well as its controls, so the next setup starts without old listings,
// stock or takings. It sends nothing to the server and does not close the window.
void PersonalShop::ResetPersonalShop() {
    personalShopBody.reset();
    personalShopDetails.reset();
    personalShopNameInput.reset();
    personalShopOpen = false;
    personalShopSubmitting = false;
    personalShopSold = 0;
    personalShopName.reset();
    shopStock.clear();
    shopListings = {};
}

}  // namespace quorvel
