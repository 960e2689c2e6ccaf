/*
 * Runs the trade window for NPC shops and shops kept by players: it asks the server for a
 * catalogue, turns the reply into offers, draws them as a grid and sends buy and sell requests.
 * SendNpcOperation marks one operation as pending; HandleNpcCommercePacket ends it when a matching
 * packet arrives, and AwaitNpcOperation ends it after a delay. RenderNpcShop rebuilds the panel
 * from npcOffers, npcShopType and npcSelling, so these must be current before it runs. Picking a
 * cell fills the details area through SetNpcQuantity, whose confirm button sends the trade.
 * npcInteractionId names the shop's owner and must be set before RequestShop.
 */
#include <boost/asio/awaitable.hpp>

#include <algorithm>
#include <utility>

#include "app/MobileApp.h"
#include "app/MobileLanguage.h"
#include "app/MobileLocalizedContent.h"
#include "app/MobileNotices.h"
#include "app/MobileUi.h"
#include "content/MobileContentAssets.h"
#include "content/MobileInventory.h"
#include "content/MobileItems.h"
#include "economy/Exchange.h"
#include "economy/Npc.h"
#include "economy/PlacedElements.h"
#include "net/GameConnection.h"
#include "platform/async/Delay.h"
#include "platform/async/Spawn.h"
#include "platform/core/Text.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/IntegerField.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ScrollView.h"
#include "world/MobileWorld.h"

namespace quorvel {

namespace {

constexpr std::string_view ShopWait = "Opening shop…";
constexpr std::string_view TradeWait = "Waiting for the shop…";
// The shop tab an NPC sign opens when no conversation names one.
constexpr std::int32_t SignShopTab = 100;

std::string PriceTooltip(const std::string& name, std::int64_t price) {
    return Text::Format("{0} · {1:N0} G", name, price);
}

// One item entry of "n_inv": kind.slot.vnum[.quantity].price, or a kind-0 entry of 6 parts priced in its last.
std::optional<Npc::ShopOffer> ReadItemEntry(const std::string& entry, std::int32_t shopType) {
    // For example, "1.3.2024.10.150" gives slot 3, vnum 2024 and price 150, while
    // "0.4.120.0.7.9000" takes its price, 9000, from the sixth part. An entry with fewer than five
    // parts is dropped, as is one whose kind, slot, vnum or price does not parse or is out of
    // range.
    const std::vector<std::string> parts = Text::Split(entry, '.');
    if (parts.size() < 5) return std::nullopt;
    const auto kind = Text::TryParseInt(parts[0]);
    const auto slot = Text::TryParseInt(parts[1]);
    const auto vnum = Text::TryParseInt(parts[2]);
    if (!kind || *kind < 0 || !slot || *slot < 0 || !vnum || *vnum < 1) return std::nullopt;
    const auto price = Text::TryParseLong(parts[*kind == 0 && parts.size() > 5 ? 5 : 4]);
    if (!price || *price < 0 || *price > Npc::MaxPrice) return std::nullopt;
    std::int32_t max = Npc::NpcPurchaseLimit;
    // An NPC sells up to one common limit, but a player's shop sells what its owner put up: one
    // piece for kind 0, otherwise the listed quantity held between 1 and PlayerShopLimit. A
    // quantity that does not parse counts as 1 and does not drop the offer.
    if (shopType == Npc::PlayerShop) {
        max = *kind == 0 ? 1 : std::clamp(Text::TryParseInt(parts[3]).value_or(1), 1, Npc::PlayerShopLimit);
    }
    return Npc::ShopOffer{*slot, *vnum, max, *price, false};
}

}  // namespace

// Entries start at field 5; the fields before it describe the shop itself, such as its type and
// owner id. A bad entry is skipped on its own, so the rest of the catalogue still shows.
std::vector<Npc::ShopOffer> Npc::ReadShopOffers(const GamePacket& fields, std::int32_t shopType, bool skillShop) {
    std::vector<ShopOffer> offers;
    for (std::size_t i = 5; i < fields.Count(); ++i) {
        const std::string& entry = fields[i];
        // In a skill shop an entry without a dot is a bare skill number: "240" becomes an offer
        // with slot 240, vnum 240, quantity 1 and price 0. Because the slot repeats the number,
        // the buy packet names the skill without a special case. Entries with a dot are still read
        // as items.
        if (skillShop && entry.find('.') == std::string::npos) {
            if (const auto skill = Text::TryParseInt(entry); skill && *skill > 0)
                offers.push_back({*skill, *skill, 1, 0, true});
            continue;
        }
        if (const auto offer = ReadItemEntry(entry, shopType)) offers.push_back(*offer);
    }
    return offers;
}

// Skills have no grid position, so their number decides the size. Items keep the slot the server
// gave them, gaps included, so the highest slot decides: offers at slots 0, 3 and 27 give 28
// before the clamp.
std::int32_t Npc::ShopCellCount(const std::vector<ShopOffer>& offers, bool skillShop) {
    std::int64_t count = 0;
    if (skillShop) {
        count = static_cast<std::int64_t>(offers.size());
    } else {
        // The sum is done in 64 bits because a slot can be as large as a 32-bit integer holds, and
        // adding 1 to that would overflow. The clamp then keeps a huge slot from producing a huge
        // grid.
        for (const ShopOffer& offer : offers) count = std::max<std::int64_t>(count, std::int64_t{offer.Slot} + 1);
    }
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(count, MinShopCells, MaxShopCells));
}

// With a max of 5, typed values of 0, 3 and 12 give 1, 3 and 5. The max must be at least 1, which
// holds for parsed offers and for PickShopSale.
std::int32_t Npc::ClampQuantity(std::int32_t value, std::int32_t max) {
    return value <= 0 ? 1 : std::min(value, max);
}

// Does nothing while another operation is pending, so a quick second tap on a shop tab cannot mix
// two catalogues. The panel is shown before the request goes out because SendNpcOperation refuses
// to send without a notice label.
void Npc::RequestShop(std::int32_t shopType, std::int32_t tab, std::int32_t argument) {
    if (npcOperation != NpcOperation::None) return;
    if (!ShowNpcPanel(NpcShopTitle(shopType), true)) return;
    npcShopType = shopType;
    npcShopTab = tab;
    npcSelling = false;
    // The old offers go before the request is sent, so a purchase form left from the previous
    // catalogue no longer finds its offer.
    npcOffers.clear();
    const std::string packet = shopType == PlayerShop
                                   ? Text::Format("npc_req 1 {0}", npcInteractionId)
                                   : Text::Format("shopping {0} {1} 0 {2}", tab, argument, npcInteractionId);
    SendNpcOperation(packet, NpcOperation::Shop, std::string(ShopWait));
}

// Opens a shop from the sign over its owner, without the player going through a conversation. For
// an NPC it searches the conversation for a "shopping" command to learn the tab and argument, and
// falls back to SignShopTab when none is found. It is refused when the player is defeated or in an
// exchange.
void Npc::OpenShopFromBanner(std::int32_t type, std::int32_t ownerId) {
    if (!app_.inWorld || !app_.world || app_.world->PlayerDefeated() || ownerId == 0 ||
        (type != PlayerShop && type != NpcShop) || app_.exchange->exchangePeer != 0) {
        return;
    }
    // The panel is closed first and the id set afterwards, so whatever closing does to the panel's
    // state, the request below still names this owner.
    CloseNpcPanel();
    npcInteractionId = ownerId;
    if (type == PlayerShop) return RequestShop(PlayerShop, 0, 0);
    // An owner without a recorded dialog is looked up as dialog 0.
    const auto dialog = npcSpawnDialogs.find(ownerId);
    if (auto conversation = LoadNpcConversation(dialog == npcSpawnDialogs.end() ? 0 : dialog->second)) {
        for (const auto& [number, page] : conversation->Pages) {
            for (const NpcConversation::Line& line : page) {
                std::string command;
                std::int32_t tab = 0;
                std::int32_t argument = 0;
                // The first matching line in page order decides which tab opens.
                if (line.Command && NpcConversation::TryNpcCommand(*line.Command, command, tab, argument) &&
                    command == "shopping") {
                    // The conversation stays, so the shop shows its way back to it.
                    npcDialogue = std::move(conversation);
                    // tab and argument are copies, so they outlive the move above. The loops must
                    // end here, since they walk the conversation that has just been moved away.
                    return RequestShop(NpcShop, tab, argument);
                }
            }
        }
    }
    RequestShop(NpcShop, SignShopTab, 0);
}

std::string Npc::NpcShopTitle(std::int32_t shopType) const {
    return NpcName(shopType == PlayerShop ? 1 : 2, npcInteractionId, "Shop");
}

// Holds the rule that one operation runs at a time: a call made while one is pending is dropped
// without a message. The confirm button is disabled until FinishNpcOperation enables it again.
void Npc::SendNpcOperation(const std::string& packet, NpcOperation operation, const std::string& notice) {
    if (npcOperation != NpcOperation::None || !npcNotice || !app_.game || app_.exchange->exchangePeer != 0) return;
    // The new number marks this operation, so the timer of an earlier one can tell that it is out
    // of date.
    const std::int32_t sequence = ++npcOperationSequence;
    npcOperation = operation;
    npcNotice->SetText(notice);
    if (npcDetail) npcDetail->second->SetEnabled(false);
    Task<bool> sending = app_.game->Send(packet);
    Spawn(app_.GetEngine().GetMainLoop(), AwaitNpcOperation(std::move(sending), sequence), "Npc::SendNpcOperation");
}

// Gives up on an operation the server does not answer. A reply does not cancel this coroutine; it
// goes on waiting and then finds that its operation is over.
Task<void> Npc::AwaitNpcOperation(Task<bool> sending, std::int32_t sequence) {
    const bool sent = co_await std::move(sending);
    // Both tests are needed. Say operation 7 is answered and operation 8 starts before 7's delay
    // ends: something is pending again, but the sequence is 8, so 7's timer leaves it alone.
    const auto current = [this, sequence] {
        return npcOperationSequence == sequence && npcOperation != NpcOperation::None;
    };
    if (sent) {
        co_await Delay(OperationSeconds);
        if (current()) FinishNpcOperation("The server did not confirm this action.");
    } else if (current()) {
        FinishNpcOperation("Could not reach the channel.");
    }
}

// Also used just to show a message when nothing is pending, as when a picked offer has gone. An
// empty message clears the notice.
void Npc::FinishNpcOperation(const std::string& message) {
    npcOperation = NpcOperation::None;
    if (npcNotice) npcNotice->SetText(message);
    if (npcDetail) npcDetail->second->SetEnabled(true);
}

void Npc::ClearNpcCommerce() {
    npcOperation = NpcOperation::None;
    // Moving the number on cuts off a timer still waiting for the dropped operation, even if a new
    // one starts before it fires.
    ++npcOperationSequence;
    npcOffers.clear();
    npcShopType = 0;
    npcShopTab = 0;
    npcBalance.reset();
    npcDetail.reset();
    npcSelling = false;
    npcSkillShop = false;
}

// Returns true when a packet has been dealt with here. Catalogues and gold changes return false
// even though they are used, and HandleCraftPacket sees each packet first.
bool Npc::HandleNpcCommercePacket(const GamePacket& fields) {
    HandleCraftPacket(fields);
    const std::string& header = fields.Header();
    const bool open = npcNotice != nullptr;
    if (header == "gold") {
        if (npcBalance) UpdateNpcBalance();
    } else if (header == "msgi") {
        // A learned skill is confirmed by this message, so it ends a pending purchase. While no
        // purchase is pending, the message is left unclaimed.
        if (fields.Count() > 2 && open && npcOperation == NpcOperation::Buy && fields[2] == "SKILL_LEARNED") {
            FinishNpcOperation(NpcMessage(fields, 2));
            return true;
        }
    } else if (header == "shop") {
        // The player's shop on view has been closed by its owner: type 1, the owner id we are
        // dealing with, and state 0. Other shops closing nearby do not match the id and leave the
        // panel alone.
        if (fields.Count() > 4 && fields[1] == "1" && fields[3] == "0" && npcShopType == PlayerShop &&
            npcInteractionId != 0 && fields.TryInt(2) == npcInteractionId) {
            CloseNpcPanel();
            return true;
        }
    } else if (header == "infoi") {
        if (fields.Count() > 1 && open && npcOperation != NpcOperation::None && fields[1] == "ITEM_PROTECTED") {
            FinishNpcOperation(NpcMessage(fields, 1));
            return true;
        }
    } else if (header == "n_inv") {
        const auto owner = fields.TryInt(2);
        const bool typed = fields[1] == "1" || fields[1] == "2";
        // A catalogue must be of the type that was asked for, or arrive when no shop type is set
        // and no panel is up. The owner check below applies in both cases, so a catalogue from
        // some other shop is ignored.
        const bool matches = Text::ParseInt(fields[1]) == npcShopType || (npcShopType == 0 && !npcOverlay);
        if (fields.Count() > 4 && typed && matches && owner && *owner != 0 && *owner == npcInteractionId) {
            npcShopType = Text::ParseInt(fields[1]);
            ReadNpcShop(fields);
        }
    } else if (header == "s_memoi") {
        if (fields.Count() >= 3 && open && npcOperation != NpcOperation::None) {
            // After a sale the bag has changed, so the sell grid is drawn again. This comes before
            // the message is set, so the text goes to the notice of the redrawn panel, and the
            // form for the sold item is gone.
            if (npcSelling && fields[2] == "SELL_ITEM_VALIDE") RenderNpcShop(true);
            FinishNpcOperation(NpcMessage(fields, 2));
            return true;
        }
    } else if (header == "shop_end") {
        // The value 1 is the one handled for this panel; PersonalShop handles the value 0.
        if (fields.Count() == 2 && fields[1] == "1" && npcShopType != 0 && npcOverlay) {
            CloseNpcPanel();
            return true;
        }
    }
    return false;
}

void Npc::ReadNpcShop(const GamePacket& fields) {
    // In an NPC shop, a 0 or 1 in field 4 marks a skill catalogue. This has to be settled before
    // the offers are read, because it changes how an entry without a dot is understood.
    npcSkillShop = npcShopType == NpcShop && (fields[4] == "0" || fields[4] == "1");
    npcOffers = ReadShopOffers(fields, npcShopType, npcSkillShop);
    // The catalogue is the answer to the request, so the wait ends before drawing; the cells
    // refuse picks while an operation is pending.
    FinishNpcOperation("");
    RenderNpcShop(npcSelling);
}

// Builds the panel anew, with the balance and tabs above, the stock grid below them and the
// details area last. Player shops and skill shops get no Buy and Sell tabs, since there the player
// can only buy.
void Npc::RenderNpcShop(bool selling) {
    if (!ShowNpcPanel(NpcShopTitle(npcShopType), true)) return;
    npcSelling = selling;
    // The old confirm button belongs to the form being replaced, so it must not be enabled or
    // disabled any more.
    npcDetail.reset();
    auto toolbar = MobileUi::Element("npc-commerce-toolbar");
    if (npcDialogue)
        toolbar->Add(MobileUi::Action(
            "Conversation", [this] { RenderNpcDialogue(); }, "npc-commerce-tab"));
    if (npcShopType == NpcShop && !npcSkillShop) {
        for (const bool sell : {false, true}) {
            auto tab = MobileUi::Action(
                sell ? MobileLanguage::Text("Sell", "Vendre") : MobileLanguage::Text("Buy", "Acheter"),
                [this, sell] { RenderNpcShop(sell); }, "npc-commerce-tab");
            tab->EnableClass("npc-commerce-tab-active", sell == selling);
            toolbar->Add(std::move(tab));
        }
    }
    npcBalance = NpcLabel("", "npc-balance");
    toolbar->Add(npcBalance);
    npcBody->Add(std::move(toolbar));
    UpdateNpcBalance();
    if (!selling && npcShopType == NpcShop) AddNpcShopTabs();

    auto stock = CreateShopStock();
    ui::Element& grid = stock->Content();
    ElementRef details = MobileUi::Element("npc-commerce-detail");
    if (selling) {
        if (app_.gameInventory) {
            const MobileInventory& inventory = *app_.gameInventory;
            for (const MobileInventory::ItemSlot& item : inventory.UnprotectedCarriedItems()) {
                std::int32_t price = 0;
                // Items without an NPC sale price are left out of the sell grid.
                if (!MobileItems::TryNpcSalePrice(item.Vnum, price)) continue;
                grid.Add(ShopStockCell(MobileItems::IconOf(item.Vnum),
                                       PriceTooltip(MobileItems::NameOf(item.Vnum), price), item.Quantity, item.Upgrade,
                                       [this, details, item, price] { PickShopSale(details, item, price); }));
            }
        }
    } else {
        const std::int32_t cells = ShopCellCount(npcOffers, npcSkillShop);
        for (std::int32_t i = 0; i < cells; ++i) {
            const ShopOffer* offer = nullptr;
            if (npcSkillShop) {
                // A skill shop of fewer than 20 skills still shows 20 cells.
                if (static_cast<std::size_t>(i) < npcOffers.size()) offer = &npcOffers[static_cast<std::size_t>(i)];
            } else {
                // The cell number is the server's slot, not the position in npcOffers. With offers
                // at slots 0 and 3, cells 1 and 2 stay empty.
                const auto found = std::find_if(npcOffers.begin(), npcOffers.end(),
                                                [i](const ShopOffer& o) { return !o.Skill && o.Slot == i; });
                if (found != npcOffers.end()) offer = &*found;
            }
            if (!offer || offer->Vnum <= 0) {
                grid.Add(ShopStockCell(nullptr, "", 0, 0, nullptr));
                continue;
            }
            std::string name;
            std::shared_ptr<const ui::Texture> icon;
            std::string tooltip;
            if (offer->Skill) {
                const NpcSkillEntry skill = NpcSkill(offer->Vnum);
                name = skill.Name.value_or(Text::Format("Skill {0}", offer->Vnum));
                icon = MobileContentAssets::LoadTexture(Text::Format("Quorvel/Combat/Icons/{0}", skill.Icon));
                tooltip = name;
            } else {
                name = MobileItems::NameOf(offer->Vnum);
                icon = MobileItems::IconOf(offer->Vnum);
                tooltip = PriceTooltip(name, offer->Price);
            }
            // A player's shop has limited stock, so its quantity is shown. For an NPC the 0 hides
            // the number, as MaxQuantity there is just the limit for one purchase.
            const std::int32_t count = npcShopType == PlayerShop ? offer->MaxQuantity : 0;
            grid.Add(
                ShopStockCell(std::move(icon), std::move(tooltip), count, 0,
                              [this, details, chosen = *offer, name] { PickShopPurchase(details, chosen, name); }));
        }
    }
    // Pads the sell grid when the bag holds few items. The buy grid already has at least
    // MinShopCells cells from ShopCellCount.
    while (grid.ChildCount() < static_cast<std::size_t>(MinShopCells))
        grid.Add(ShopStockCell(nullptr, "", 0, 0, nullptr));
    npcBody->Add(std::move(stock));
    npcBody->Add(details);
}

// The server's catalogue does not list the sibling tabs, so they come from the "shopping" commands
// in the conversation. Without a conversation there is no tab bar.
void Npc::AddNpcShopTabs() {
    if (!npcDialogue) return;
    std::vector<std::pair<std::int32_t, std::pair<std::string, std::int32_t>>> tabs;  // tab -> (label, argument)
    for (const auto& [number, page] : npcDialogue->Pages) {
        for (const NpcConversation::Line& line : page) {
            std::string command;
            std::int32_t tab = 0;
            std::int32_t argument = 0;
            if (!line.Command || !NpcConversation::TryNpcCommand(*line.Command, command, tab, argument) ||
                command != "shopping") {
                continue;
            }
            // When several lines lead to the same tab, the first one gives the label and argument.
            if (std::none_of(tabs.begin(), tabs.end(), [tab](const auto& t) { return t.first == tab; }))
                tabs.push_back({tab, {line.Text, argument}});
        }
    }
    // A single tab would offer nothing to switch to.
    if (tabs.size() < 2) return;
    auto bar = std::make_shared<ui::ScrollView>(ui::ScrollViewMode::Horizontal);
    bar->SetVerticalScrollerVisibility(ui::ScrollerVisibility::Hidden);
    bar->SetHorizontalScrollerVisibility(ui::ScrollerVisibility::Hidden);
    bar->AddClass("npc-shop-tabs");
    bar->Content().Style().SetFlexDirection(ui::FlexDirection::Row);
    for (const auto& [tab, labelled] : tabs) {
        auto button = MobileUi::Action(
            labelled.first, [this, tab = tab, argument = labelled.second] { RequestShop(NpcShop, tab, argument); },
            "npc-commerce-tab");
        // The label is conversation text, so markup characters in it are shown as they are.
        button->SetRichText(false);
        button->EnableClass("npc-commerce-tab-active", tab == npcShopTab);
        bar->Content().Add(std::move(button));
    }
    npcBody->Add(std::move(bar));
}

void Npc::UpdateNpcBalance() {
    if (!npcBalance) return;
    const std::int64_t gold = app_.gameInventory ? app_.gameInventory->Gold() : 0;
    npcBalance->SetText(Text::Format("Gold  {0:N0}", gold));
}

std::shared_ptr<ui::ScrollView> Npc::CreateShopStock() {
    auto stock = MobileUi::VerticalScroll();
    stock->AddClass("npc-shop-stock");
    stock->Content().AddClass("npc-shop-stock-grid");
    return stock;
}

// Shared by this panel and the PersonalShop window. An upgrade takes the place of the count:
// upgrade 7 shows "+7" whatever the count, count 5 shows "5", and a count of 1 or 0 shows nothing.
ButtonRef Npc::ShopStockCell(std::shared_ptr<const ui::Texture> icon, std::string tooltip, std::int32_t count,
                             std::int32_t upgrade, std::function<void()> select) {
    auto cell = std::make_shared<ui::Button>("", select);
    cell->AddClass("npc-shop-slot");
    cell->SetTooltip(std::move(tooltip));
    // A cell without a handler lets pointer input pass, so empty cells do not react like buttons.
    if (!select) cell->SetPickingMode(ui::PickingMode::Ignore);
    if (icon) PlacedElements::TargetImage(*cell, std::move(icon), 3, 3, 36, 36);
    if (upgrade > 0 || count > 1) {
        const LabelRef label = PlacedElements::TargetLabel(*cell, 4, 25, 35, 15, "npc-shop-slot-count");
        label->SetText(upgrade > 0 ? Text::Format("+{0}", upgrade) : Text::Format("{0}", count));
    }
    return cell;
}

Npc::NpcSkillEntry Npc::NpcSkill(std::int32_t vnum) {
    if (!npcSkills) {
        // The table is created before loading, so a file that fails to load gives an empty table
        // and is not tried again on the next call.
        npcSkills.emplace();
        if (const auto text = MobileContentAssets::LoadBuiltIn(SkillTablePath, AssetType::Text)) {
            for (std::string line : Text::Split(*text, '\n')) {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                const std::vector<std::string> columns = Text::Split(line, '\t');
                // A usable row has exactly three tab-separated columns: number, icon and name.
                // Other rows are skipped, and a repeated number keeps its last row.
                if (columns.size() != 3) continue;
                const auto number = Text::TryParseInt(columns[0]);
                const auto icon = Text::TryParseInt(columns[1]);
                if (number && icon) (*npcSkills)[*number] = {*icon, columns[2]};
            }
        }
    }
    NpcSkillEntry entry;
    if (const auto found = npcSkills->find(vnum); found != npcSkills->end()) entry = found->second;
    // A localized name wins over the one in the table. With neither, Name stays empty and
    // RenderNpcShop shows "Skill" with the number.
    if (auto localized = MobileLocalizedContent::SkillName(vnum)) entry.Name = std::move(localized);
    return entry;
}

void Npc::PickShopPurchase(const ElementRef& details, const ShopOffer& offer, const std::string& name) {
    if (npcOperation != NpcOperation::None) return;
    // Skill offers carry price 0 because the catalogue entry has none, so no total is shown
    // instead of a misleading "0 G".
    const std::optional<std::int64_t> price = offer.Skill ? std::nullopt : std::optional(offer.Price);
    SetNpcQuantity(
        details, name, offer.MaxQuantity, price, offer.Skill ? "Learn" : "Buy", [this, offer](std::int32_t quantity) {
            // The form can outlive the catalogue it came from, so the whole offer is compared
            // again on confirm. A changed price or quantity counts as a different offer, and the
            // player is not charged on terms they did not see.
            if (std::find(npcOffers.begin(), npcOffers.end(), offer) == npcOffers.end()) {
                FinishNpcOperation("The offer changed. Select it again.");
                return;
            }
            SendNpcOperation(Text::Format("buy {0} {1} {2} {3}", npcShopType, npcInteractionId, offer.Slot, quantity),
                             NpcOperation::Buy, std::string(TradeWait));
        });
}

void Npc::PickShopSale(const ElementRef& details, const MobileInventory::ItemSlot& item, std::int32_t price) {
    if (npcOperation != NpcOperation::None) return;
    // One sale is limited to 255 units: a stack of 900 offers up to 255, and a quantity of 0 is
    // raised to 1 to keep ClampQuantity's max valid.
    SetNpcQuantity(details, MobileItems::NameOf(item.Vnum), std::max(1, std::min(item.Quantity, 255)),
                   std::int64_t{price}, "Sell", [this, item](std::int32_t quantity) {
                       // The bag may have changed since the pick, and the packet names just a bag
                       // and slot, so without this check a different item could be sold.
                       if (!app_.gameInventory || !app_.gameInventory->IsAvailableUnprotected(item)) {
                           FinishNpcOperation("This item changed. Select it again.");
                           return;
                       }
                       SendNpcOperation(
                           Text::Format("sell 2 {0} {1} {2} {3}", npcInteractionId, item.Bag, item.Slot, quantity),
                           NpcOperation::Sell, std::string(TradeWait));
                   });
}

// Fills the details area with a name, an optional quantity field, an optional total and a confirm
// button. With a max of 1 there is no field and submit receives 1.
void Npc::SetNpcQuantity(const ElementRef& details, const std::string& name, std::int32_t max,
                         std::optional<std::int64_t> price, const std::string& action,
                         std::function<void(std::int32_t)> submit) {
    details->Clear();
    details->Add(NpcLabel(name, "game-pane-title"));
    std::shared_ptr<ui::IntegerField> field;
    if (max > 1) {
        field = std::make_shared<ui::IntegerField>("Quantity", 1);
        field->AddClass("npc-quantity");
        details->Add(field);
    }
    // The handlers hold weak pointers, so they do not keep controls alive after the form is
    // replaced. A field that is gone counts as 1.
    const auto quantity = [field = std::weak_ptr(field), max] {
        const auto shown = field.lock();
        return ClampQuantity(shown ? shown->IntValue() : 1, max);
    };
    if (price) {
        LabelRef total = NpcLabel(Text::Format("{0:N0} G", *price), "npc-total");
        if (field) {
            // The total uses the same clamp as the purchase. At 150 a unit with a max of 10,
            // typing 12 shows 1,500 G and confirming sends 10, though the field still reads 12.
            field->SetIntValueChanged([total = std::weak_ptr(total), unit = *price, max](int value) {
                if (const auto shown = total.lock())
                    shown->SetText(Text::Format("{0:N0} G", unit * ClampQuantity(value, max)));
            });
        }
        details->Add(total);
    }
    auto confirm = MobileUi::Action(
        action, [quantity, submit = std::move(submit)] { submit(quantity()); }, "npc-commerce-confirm");
    details->Add(confirm);
    // Kept so that SendNpcOperation and FinishNpcOperation can switch the button off and on.
    npcDetail = std::pair(details, std::move(confirm));
}

// Tries the localized notice first, then the fixed texts by key, then a general refusal, so the
// player gets a message even for an unknown key.
std::string Npc::NpcMessage(const GamePacket& fields, std::size_t key) {
    std::string text = MobileNotices::LocalizedNotice(fields, key);
    if (!text.empty()) return text;
    static const std::pair<std::string_view, std::string_view> Fixed[] = {
        {"NPC_TOO_FAR", "Move closer to the shop."},
        {"DIGNITY_NO_SHOP", "Your dignity is too low to use this shop."},
        {"INVALID_QUANTITY", "The selected quantity is unavailable."},
        {"NOT_ENOUGH_PLACE", "There is no room in your inventory."},
        {"NPC_SHOP_NOT_FOUND", "This shop is unavailable."},
        {"STALE_SHOP_CATALOG", "The offer has changed. Reopen the shop."},
        {"DIGNITY_REOPEN_SHOP", "Your dignity changed. Reopen the shop to see current prices."},
        {"SHOP_ITEM_NOT_FOUND", "The offer has changed. Reopen the shop."},
    };
    for (const auto& [name, fixed] : Fixed) {
        if (fields[key] == name) return std::string(fixed);
    }
    return "The server refused this action.";
}

}  // namespace quorvel
