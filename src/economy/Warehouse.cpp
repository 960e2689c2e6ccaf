/*
 * Mirrors the warehouse stock from server packets, draws it as a grid of cells and turns taps into
 * deposit, withdraw and move requests. Nothing here changes the stock ahead of the server: a
 * request is sent, and the cells change when "stash" or "stash_all" arrives. A pending deposit or
 * a pending move, at most one of them, decides what the next tap on a cell means. The second half
 * shows the family warehouse history, page by page, where each answer is matched to the request on
 * its way and names the next older page, 0 meaning none.
 */
#include "economy/Warehouse.h"

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileLanguage.h"
#include "app/MobileUi.h"
#include "content/MobileContentAssets.h"
#include "content/MobileItems.h"
#include "economy/Npc.h"
#include "economy/PersonalShop.h"
#include "economy/PlacedElements.h"
#include "platform/core/Text.h"
#include "platform/ui/InlineStyle.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/IntegerField.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ScrollView.h"
#include "play/Journeys.h"
#include "world/MobileWorld.h"

namespace quorvel {

namespace {

constexpr float CellSize = 43;

// The history list tells every change of its offset, so reaching its end can ask for the next older page.
class HistoryScroll : public ui::ScrollView {
public:
    explicit HistoryScroll(std::function<void(float offset, float highest)> changed) : changed_(std::move(changed)) {}

protected:
    // Passes the highest offset along with the current one, since both change as rows are added
    // and the end can't be told from one alone.
    void ScrollChanged() override {
        if (changed_) changed_(ScrollOffset().y, MaxScrollOffset().y);
    }

private:
    std::function<void(float, float)> changed_;
};

std::optional<int> TwoDigits(std::string_view text, std::size_t at) {
    // Checked before substr, so a position near the end of a short text gives no value instead of
    // an exception or a single digit.
    if (at + 2 > text.size()) return std::nullopt;
    const auto value = Text::TryParseDigits(text.substr(at, 2));
    return value ? std::optional<int>(static_cast<int>(*value)) : std::nullopt;
}

// "yyyy-MM-ddTHH:mm:ss" then "Z" or "+HH:mm"/"-HH:mm", as the server's clock wrote it; shown without the zone.
std::optional<std::string> ReadServerTime(std::string_view text) {
    // 20 characters is the form ending in "Z", 25 the one with a zone offset. With the length
    // settled, the fixed positions below can be indexed directly.
    if (text.size() != 20 && text.size() != 25) return std::nullopt;
    for (const auto& [at, mark] : {std::pair<std::size_t, char>{4, '-'}, {7, '-'}, {10, 'T'}, {13, ':'}, {16, ':'}}) {
        if (text[at] != mark) return std::nullopt;
    }
    const auto year = Text::TryParseDigits(text.substr(0, 4));
    const auto month = TwoDigits(text, 5);
    const auto day = TwoDigits(text, 8);
    const auto hour = TwoDigits(text, 11);
    const auto minute = TwoDigits(text, 14);
    const auto second = TwoDigits(text, 17);
    // Month and day are left to the calendar check below. A leap second, 60, is refused here.
    if (!year || !month || !day || !hour || !minute || !second || *year == 0 || *hour > 23 || *minute > 59 ||
        *second > 59) {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year(static_cast<int>(*year)),
                                           std::chrono::month(static_cast<unsigned>(*month)),
                                           std::chrono::day(static_cast<unsigned>(*day))};
    // Refuses month 13 or a 31st in a month of 30 days, which the digit checks let through.
    if (!date.ok()) return std::nullopt;
    if (text.size() == 20) {
        if (text[19] != 'Z') return std::nullopt;
    } else {
        const auto zoneHours = TwoDigits(text, 20);
        const auto zoneMinutes = TwoDigits(text, 23);
        // Offsets reach 14 hours either way: "+05:30" is 330 minutes and passes, "+14:00" is 840
        // and just passes, "+14:01" is refused.
        if ((text[19] != '+' && text[19] != '-') || text[22] != ':' || !zoneHours || !zoneMinutes ||
            *zoneMinutes > 59 || *zoneHours * 60 + *zoneMinutes > 14 * 60) {
            return std::nullopt;
        }
    }
    // The first 19 characters are date and time without the zone. Nothing is converted, so the
    // hour shown is the server's own, and index 10 is the "T" that becomes a space.
    std::string shown(text.substr(0, 19));
    shown[10] = ' ';
    return shown;
}

std::optional<std::int32_t> NonZeroUShort(std::string_view text) {
    const auto value = Text::TryParseUInt(text);
    // Larger values are refused rather than cut down: 65536 would otherwise turn into 0 in 16
    // bits.
    if (!value || *value == 0 || *value > 65535) return std::nullopt;
    return static_cast<std::int32_t>(*value);
}

}  // namespace

// Reads "slot.vnum.type.amount…", at least five parts. The type decides what the amount means and
// where the upgrade is found; a token that breaks a rule gives no value. The capacity bounds the
// slot, so it must be the current one.
std::optional<Warehouse::SlotToken> Warehouse::TryReadWarehouseSlot(std::string_view token, std::int32_t capacity) {
    const std::vector<std::string> parts = Text::Split(token, '.');
    if (parts.size() < 5) return std::nullopt;
    const auto slot = Text::TryParseInt(parts[0]);
    const auto vnum = Text::TryParseInt(parts[1]);
    if (!slot || *slot < 0 || *slot >= capacity || !vnum || *vnum == 0 || *vnum < -1) return std::nullopt;
    // A vnum of -1 marks an emptied slot. It returns before type and amount are read, so those
    // parts may hold anything.
    if (*vnum == -1) return SlotToken{*slot, {-1, 0, 0}};
    const auto type = Text::TryParseInt(parts[2]);
    const auto amount = Text::TryParseInt(parts[3]);
    if (!type || !amount) return std::nullopt;
    // For type 6 the fourth part is the upgrade and the count is 1: "4.900.6.7.0" is one item of
    // vnum 900 at +7 in slot 4. This stands before the amount check, because an upgrade of 0 is
    // valid.
    if (*type == 6) return SlotToken{*slot, {*vnum, 1, *amount}};
    std::int32_t upgrade = 0;
    // Type 0 needs exactly seven parts, with the upgrade in the sixth: "4.900.0.1.0.8.0" gives a
    // count of 1 and +8. Other types keep upgrade 0 and use the amount as a stack size.
    if (*type == 0) {
        const auto read = parts.size() == 7 ? Text::TryParseInt(parts[5]) : std::nullopt;
        if (!read) return std::nullopt;
        upgrade = *read;
    }
    if (*amount <= 0) return std::nullopt;
    return SlotToken{*slot, {*vnum, *amount, upgrade}};
}

// Applies one token to the stock. An unreadable one leaves its slot as it was, so a bad entry
// doesn't cost the rest of the packet.
void Warehouse::ReadWarehouseSlot(std::string_view token) {
    const auto read = TryReadWarehouseSlot(token, warehouseCapacity);
    if (!read) return;
    if (read->Item.Vnum == -1) {
        warehouseStock.erase(read->Slot);
    } else {
        warehouseStock[read->Slot] = read->Item;
    }
}

void Warehouse::HandleWarehousePacket(const GamePacket& fields) {
    if (fields.Is("stash_all")) {
        const auto capacity = fields.TryInt(1);
        // Checked before anything is cleared: a packet with a missing or out-of-range capacity
        // leaves the known stock untouched.
        if (fields.Count() < 2 || !capacity || *capacity < 0 || *capacity > MaxCapacity) return;
        warehouseStock.clear();
        // Must be set before the tokens are read, since ReadWarehouseSlot refuses slots at or
        // above it.
        warehouseCapacity = *capacity;
        for (std::size_t i = 2; i < fields.Count(); ++i) ReadWarehouseSlot(fields[i]);
        if (warehouseCapacity > 0) {
            // The stock is stored even when the window can't open, so outside the world or without
            // an attached page the packet still counts. A capacity of 0 closes an open warehouse
            // instead.
            const ElementRef& page = app_.gameWindows->Page();
            if (page && page->IsAttached() && app_.inWorld) OpenWarehouse();
        } else if (app_.gameWindows->Panel() == GameMenuPanel::Warehouse) {
            app_.gameWindows->Close();
        }
    } else if (fields.Is("stash") && fields.Count() == 2) {
        // A single changed slot: the grid is redrawn if it is open, but this packet never opens
        // the window.
        ReadWarehouseSlot(fields[1]);
        RefreshWarehouse();
    }
}

void Warehouse::OpenWarehouse() {
    app_.npc->CloseNpcPanel();
    const ElementRef body =
        app_.gameWindows->OpenWindow(GameMenuPanel::Warehouse, MobileLanguage::Text("Warehouse", "Entrepôt"), 490);
    if (!body) return;
    body->Parent()->AddClass("warehouse-window");
    auto grid = MobileUi::VerticalScroll();
    grid->AddClass("warehouse-stock");
    grid->Style().SetMaxHeight(ui::Length::Px(224));
    grid->Style().SetFlexShrink(0);
    grid->Content().Style().SetFlexDirection(ui::FlexDirection::Row);
    grid->Content().Style().SetFlexWrap(ui::FlexWrap::Wrap);
    // Holding the scroll view's content lets RefreshWarehouse replace the cells while the scroll
    // view itself stays in place.
    warehouseStockView = grid->Content().Shared();
    body->Add(std::move(grid));
    warehouseDetails = MobileUi::Element("warehouse-details");
    body->Add(warehouseDetails);
    RefreshWarehouse();
}

// Rebuilds the cells from the stock; without an open window it does nothing, so packet handlers
// can call it freely. Callers that start a deposit or a move must set the pending choice first,
// because it decides which cells can be tapped.
void Warehouse::RefreshWarehouse() {
    if (!warehouseStockView) return;
    warehouseStockView->Clear();
    const bool waiting = warehouseDepositItem || warehouseMove;
    const auto slotArt = MobileContentAssets::LoadTexture(std::string(MobileInventory::ArtPath) + "slot");
    for (std::int32_t slot = 0; slot < warehouseCapacity; ++slot) {
        auto cell = std::make_shared<ui::Button>("", [this, slot] { SelectWarehouseSlot(slot); });
        cell->AddClass("exchange-cell");
        cell->Style().SetWidth(ui::Length::Px(CellSize));
        cell->Style().SetHeight(ui::Length::Px(CellSize));
        if (slotArt) cell->Style().SetBackgroundImage(slotArt);
        if (const auto found = warehouseStock.find(slot); found != warehouseStock.end()) {
            const StoredItem& item = found->second;
            cell->SetTooltip(MobileItems::NameOf(item.Vnum));
            // The icon box runs from 4 to 38 within the 43 pixel cell; the caption below overlaps
            // its lower part.
            PlacedElements::TargetImage(*cell, MobileItems::IconOf(item.Vnum), 4, 4, 34, 34);
            // The upgrade wins over the count: +7 shows "+7", a plain stack of 12 shows "12", and
            // a single item without upgrade shows no caption.
            if (item.Upgrade > 0 || item.Count >= 2) {
                PlacedElements::TargetLabel(*cell, 2, 25, 38, 16, "")
                    ->SetText(item.Upgrade > 0 ? Text::Format("+{0}", item.Upgrade) : Text::Format("{0}", item.Count));
            }
        } else {
            cell->SetTooltip(MobileLanguage::Text("Empty slot", "Emplacement vide"));
            // An empty slot can be tapped only as the target of a pending deposit or move.
            cell->SetEnabled(waiting);
        }
        warehouseStockView->Add(std::move(cell));
    }
    // While a choice is pending, the details hold its prompt or quantity form, which must survive
    // a "stash" arriving meanwhile. Otherwise they go back to the deposit button, replacing an
    // open withdraw form or item list.
    if (waiting || !warehouseDetails) return;
    warehouseDetails->Clear();
    warehouseDetails->Add(MobileUi::Action(MobileLanguage::Text("Deposit an item", "Déposer un objet"),
                                           [this] { ChooseWarehouseDeposit(); }));
}

void Warehouse::ChooseWarehouseDeposit() {
    if (!warehouseDetails) return;
    warehouseDetails->Clear();
    auto list = MobileUi::VerticalScroll();
    list->Style().SetMaxHeight(ui::Length::Px(205));
    list->Style().SetFlexShrink(0);
    if (app_.gameInventory) {
        for (const MobileInventory::ItemSlot& item : app_.gameInventory->UnprotectedCarriedItems()) {
            // Each row keeps its own copy of the item, as the inventory may change while the list
            // is open.
            list->Content().Add(app_.personalShop->NpcCommerceRow(
                item.Vnum, Text::Format("{0} ×{1}", MobileItems::NameOf(item.Vnum), item.Quantity), "",
                [this, item] { BeginWarehouseDeposit(item); }, false));
        }
    }
    warehouseDetails->Add(std::move(list));
}

void Warehouse::ShowWarehousePrompt(std::string_view text, std::string_view textFr) {
    // Runs before the prompt is built: it enables the empty cells for the choice the caller has
    // just set, and leaves the details alone while that choice is pending.
    RefreshWarehouse();
    if (!warehouseDetails) return;
    warehouseDetails->Clear();
    warehouseDetails->Add(MobileUi::PlainText(MobileLanguage::Text(text, textFr), "notice-dialog-copy"));
    warehouseDetails->Add(
        MobileUi::Action(MobileLanguage::Text("Cancel", "Annuler"), [this] { ClearWarehouseSelection(); }));
}

void Warehouse::BeginWarehouseDeposit(const MobileInventory::ItemSlot& item) {
    // The list may be older than the inventory, so the item is checked again before it becomes the
    // pending deposit.
    if (!app_.gameInventory || !app_.gameInventory->IsAvailableUnprotected(item)) return;
    // Dropping a pending move keeps the two choices exclusive; SelectWarehouseSlot would otherwise
    // take the deposit and leave the move waiting behind it.
    warehouseMove.reset();
    warehouseDepositItem = item;
    ShowWarehousePrompt("Choose the warehouse slot.", "Choisissez l'emplacement dans l'entrepôt.");
}

// One tap has three meanings, tried in this order: the target of a pending deposit, the target of
// a pending move, or, with neither pending, a stored item to withdraw or move.
void Warehouse::SelectWarehouseSlot(std::int32_t slot) {
    if (warehouseDepositItem) {
        const MobileInventory::ItemSlot item = *warehouseDepositItem;
        ShowWarehouseQuantity(
            MobileItems::NameOf(item.Vnum), item.Quantity,
            [this, item, slot](std::int32_t count) {
                // Checked once more when the button is pressed, since the item may have been used
                // or moved while the quantity was being typed.
                if (!app_.gameInventory || !app_.gameInventory->IsAvailableUnprotected(item)) return;
                app_.SendWindowPacket(Text::Format("deposit {0} {1} {2} {3}", item.Bag, item.Slot, count, slot));
            },
            "Deposit", "Déposer");
        return;
    }
    if (warehouseMove) {
        // Copied because ClearWarehouseSelection resets the member.
        const PendingMove move = *warehouseMove;
        const auto source = warehouseStock.find(move.From);
        // A tap on the source itself only ends the move.
        if (slot != move.From && source != warehouseStock.end() && source->second.Vnum == move.Vnum &&
            source->second.Count >= move.Count) {
            app_.SendGame(Text::Format("repos {0} {1} {2}", move.From, move.Count, slot));
        }
        ClearWarehouseSelection();
        return;
    }
    const auto found = warehouseStock.find(slot);
    if (found == warehouseStock.end()) return;
    const StoredItem stored = found->second;
    ShowWarehouseQuantity(
        MobileItems::NameOf(stored.Vnum), stored.Count,
        [this, slot, stored](std::int32_t count) {
            // The slot is looked up afresh and compared with the copy taken at the tap, so a
            // changed stack isn't withdrawn under the old item's name and limits.
            const auto now = warehouseStock.find(slot);
            if (now != warehouseStock.end() && now->second == stored) {
                app_.SendWindowPacket(Text::Format("withdraw {0} {1}", slot, count));
            }
        },
        "Withdraw", "Retirer",
        [this, slot, stored](std::int32_t count) {
            warehouseDepositItem.reset();
            // Set before the prompt is shown, whose refresh needs a pending choice to enable the
            // empty cells.
            warehouseMove = PendingMove{slot, stored.Vnum, count};
            ShowWarehousePrompt("Choose the destination slot.", "Choisissez l'emplacement de destination.");
        });
}

// Fills a panel with a quantity field and its actions. Without a panel it uses the warehouse
// details, and without a close action it clears the selection, so other windows can borrow the
// form by passing both. The Move button appears only when `move` is given.
void Warehouse::ShowWarehouseQuantity(const std::string& name, std::int32_t max, Submit submit, std::string_view action,
                                      std::string_view actionFr, Submit move, ElementRef panel,
                                      std::function<void()> close) {
    if (!panel) panel = warehouseDetails;
    if (!close) close = [this] { ClearWarehouseSelection(); };
    if (!panel) return;
    panel->Clear();
    panel->Add(MobileUi::PlainText(name, "notice-dialog-copy"));
    auto field = std::make_shared<ui::IntegerField>(MobileLanguage::Text("Quantity", "Quantité"), 1);
    panel->Add(field);
    // The weak pointer keeps the action from holding the field alive; a field that is gone counts
    // as 1.
    const auto count = [field = std::weak_ptr(field), max] {
        const auto shown = field.lock();
        const std::int32_t typed = shown ? shown->IntValue() : 1;
        // Typed 0 or less becomes 1, and 50 with a `max` of 30 becomes at most 30. The outer max
        // keeps the result at 1 even when `max` is 0.
        return typed <= 0 ? 1 : std::max(1, std::min({typed, max, MaxQuantity}));
    };
    panel->Add(MobileUi::Action(MobileLanguage::Text(action, actionFr), [count, submit, close] {
        // The count is read and sent before closing, because closing clears the panel that holds
        // the field.
        submit(count());
        close();
    }));
    if (move) {
        // Does not call close: the default one would reset the pending move that this action has
        // just set.
        panel->Add(MobileUi::Action(MobileLanguage::Text("Move", "Déplacer"), [count, move] { move(count()); }));
    }
    panel->Add(MobileUi::Action(MobileLanguage::Text("Cancel", "Annuler"), close));
}

// Both choices go before the refresh, which then disables the empty cells and brings back the
// deposit button.
void Warehouse::ClearWarehouseSelection() {
    warehouseDepositItem.reset();
    warehouseMove.reset();
    RefreshWarehouse();
}

// Drops the window's elements and pending choices but keeps stock and capacity. With the view
// gone, a later "stash" updates the data without drawing.
void Warehouse::CloseWarehouseWindow() {
    warehouseStockView.reset();
    warehouseDetails.reset();
    warehouseDepositItem.reset();
    warehouseMove.reset();
}

void Warehouse::ResetWarehouse() {
    CloseWarehouseWindow();
    warehouseStock.clear();
    warehouseCapacity = 0;
}

std::optional<Warehouse::WarehouseMovement> Warehouse::TryParseWarehouseMovement(std::string_view token) {
    // The seven parts are time, character, action, vnum, quantity, rarity and upgrade. Splitting
    // comes before unescaping, so an escaped bar inside a name doesn't add a part.
    const std::vector<std::string> parts = Text::Split(token, '|');
    if (parts.size() != 7) return std::nullopt;
    auto time = ReadServerTime(parts[0]);
    std::string character = Text::UrlUnescape(parts[1]);
    const auto vnum = NonZeroUShort(parts[3]);
    const auto quantity = NonZeroUShort(parts[4]);
    const auto rarity = Text::TryParseInt(parts[5]);
    const auto upgrade = Text::TryParseInt(parts[6]);
    // One unreadable part refuses the whole movement. Vnum and quantity must be 1 to 65535, while
    // rarity and upgrade may be any whole number.
    if (!time || character.empty() || (parts[2] != "deposit" && parts[2] != "withdraw") || !vnum || !quantity ||
        !rarity || !upgrade) {
        return std::nullopt;
    }
    return WarehouseMovement{std::move(*time), std::move(character), *vnum, *quantity, *rarity,
                             *upgrade,         parts[2] == "deposit"};
}

void Warehouse::HandleWarehouseHistoryPacket(const GamePacket& fields) {
    if (!fields.Is("fwhist") && !fields.Is("fwhist_error")) return;
    // History answers count only on the family map; elsewhere they are ignored, even if one is
    // still on its way when the player leaves.
    if (app_.journeys->worldMapId != MobileWorld::FamilyMinilandMap) return;
    if (fields.Is("fwhist")) {
        ReadHistoryPage(fields);
    } else if (fields.Count() == 1) {
        // Ends the wait so that Refresh or scrolling can ask again; rows already shown stay.
        warehouseHistoryLoading = false;
        if (warehouseHistoryStatus) {
            warehouseHistoryStatus->SetText(
                MobileLanguage::Text("History is unavailable.", "L'historique n'est pas disponible."));
        }
        if (warehouseHistoryRefresh) warehouseHistoryRefresh->SetEnabled(true);
    }
}

// Fields 1 to 3 are the npc, the position this page was asked for and the next older position;
// movements follow. The page is checked in full before the window changes, so a refused one leaves
// no half-drawn list.
void Warehouse::ReadHistoryPage(const GamePacket& fields) {
    const std::size_t count = fields.Count();
    if (count < 4 || count > 4 + WarehouseHistoryPageSize) return;
    const auto npc = Text::TryParseUInt(fields[1]);
    const auto requested = Text::TryParseULong(fields[2]);
    const auto next = Text::TryParseULong(fields[3]);
    if (!npc || *npc == 0 || !requested || !next || *next >= (std::uint64_t{1} << 63)) return;
    // A page that points back at itself, or that is empty yet claims older ones, would ask for itself forever.
    if (*next != 0 && (*next == *requested || count == 4)) return;
    const bool open = app_.gameWindows->Panel() == GameMenuPanel::WarehouseHistory;
    // An older page must answer the request on its way, for the same npc and position. Late or
    // repeated ones would otherwise add their rows twice.
    const bool answered =
        open && warehouseHistoryLoading && *npc == warehouseHistoryNpc && *requested == warehouseHistoryRequested;
    // Position 0 is the newest page and is accepted unasked, which is how the server can open the
    // window.
    if (*requested != 0 && !answered) return;
    std::vector<WarehouseMovement> movements;
    for (std::size_t i = 4; i < count; ++i) {
        auto movement = TryParseWarehouseMovement(fields[i]);
        if (!movement) return;
        movements.push_back(std::move(*movement));
    }
    if (!open) {
        const ElementRef& page = app_.gameWindows->Page();
        if (*requested != 0 || !page || !page->IsAttached()) return;
        BuildWarehouseHistory();
        // Building returns no result, so the missing list is the sign that the window didn't open.
        if (!warehouseHistoryRows) return;
    }
    // Remembered for later requests; RequestWarehouseHistory sends nothing while it is 0.
    warehouseHistoryNpc = *npc;
    // The newest page replaces the list and returns to the top; older pages are appended below
    // what is there.
    if (*requested == 0) {
        warehouseHistoryRows->Content().Clear();
        warehouseHistoryRows->SetScrollOffset({0, 0});
    }
    for (const WarehouseMovement& movement : movements) AddWarehouseHistoryRow(movement);
    // Lowered after the rows are in: while an answered request still counts as loading, a scroll
    // change caused by the new rows can't ask for the old position again.
    warehouseHistoryLoading = false;
    warehouseHistoryNext = *next;
    warehouseHistoryRefresh->SetEnabled(true);
    // Judged by the rows in the list, not by this page, and an empty text also takes away
    // "Loading…".
    warehouseHistoryStatus->SetText(warehouseHistoryRows->Content().ChildCount() > 0
                                        ? std::string()
                                        : MobileLanguage::Text("No movements.", "Aucun mouvement."));
}

void Warehouse::BuildWarehouseHistory() {
    app_.npc->CloseNpcPanel();
    const ElementRef body = app_.gameWindows->OpenWindow(
        GameMenuPanel::WarehouseHistory,
        MobileLanguage::Text("Family warehouse history", "Historique de l'entrepôt familial"), 620);
    if (!body) return;
    const ElementRef& page = app_.gameWindows->Page();
    if (auto sheet = MobileUi::LoadStyleSheet(HistoryStyleSheet); sheet && page) {
        const auto& sheets = page->StyleSheets();
        // The sheet belongs to the page, which outlives the window, so it is added only if absent
        // and doesn't pile up with each opening.
        if (std::find(sheets.begin(), sheets.end(), sheet) == sheets.end()) page->AddStyleSheet(std::move(sheet));
    }
    auto header = MobileUi::Element("farm-history-row farm-history-header");
    const std::pair<std::string, float> columns[] = {{MobileLanguage::Text("Server time", "Heure serveur"), 155},
                                                     {MobileLanguage::Text("Character", "Personnage"), 105},
                                                     {MobileLanguage::Text("Action", "Action"), 91},
                                                     {MobileLanguage::Text("Item", "Objet"), 148},
                                                     {MobileLanguage::Text("Qty", "Qté"), 45}};
    // These widths are repeated in AddWarehouseHistoryRow and must be changed together, or titles
    // and values no longer line up. They add up to 544 of the window's 620.
    for (const auto& [title, width] : columns) AddHistoryCell(*header, title, width);
    body->Add(std::move(header));

    warehouseHistoryRows = std::make_shared<HistoryScroll>([this](float offset, float highest) {
        // A highest offset of 0 means the list fits without scrolling. A next position of 0 means
        // no older page, and repeated scroll events near the end are held back by the loading
        // flag.
        if (highest > 0 && offset >= highest - HistoryEndDistance && warehouseHistoryNext != 0) {
            RequestWarehouseHistory(warehouseHistoryNext);
        }
    });
    warehouseHistoryRows->SetHorizontalScrollerVisibility(ui::ScrollerVisibility::Hidden);
    warehouseHistoryRows->AddClass("farm-history-rows");
    body->Add(warehouseHistoryRows);
    warehouseHistoryStatus = MobileUi::PlainText("", "farm-history-status");
    body->Add(warehouseHistoryStatus);
    warehouseHistoryRefresh =
        MobileUi::Action(MobileLanguage::Text("Refresh", "Actualiser"), [this] { RequestWarehouseHistory(0); });
    body->Add(warehouseHistoryRefresh);
}

void Warehouse::AddWarehouseHistoryRow(const WarehouseMovement& movement) {
    if (!warehouseHistoryRows) return;
    auto row = MobileUi::Element("farm-history-row");
    AddHistoryCell(*row, movement.Time, 155);
    AddHistoryCell(*row, movement.Character, 105);
    const LabelRef action = AddHistoryCell(
        *row,
        movement.Deposited ? MobileLanguage::Text("Deposited", "Déposé") : MobileLanguage::Text("Withdrawn", "Retiré"),
        91);
    action->AddClass(movement.Deposited ? "farm-history-deposit" : "farm-history-withdraw");
    std::string item = MobileItems::NameOf(movement.Vnum);
    // Added when either value differs from 0, so rarity 5 without upgrade shows as "(R5 +0)".
    if (movement.Rarity != 0 || movement.Upgrade != 0) {
        item += Text::Format(" (R{0} +{1})", movement.Rarity, movement.Upgrade);
    }
    AddHistoryCell(*row, item, 148);
    AddHistoryCell(*row, Text::Format("{0}", movement.Quantity), 45);
    warehouseHistoryRows->Content().Add(std::move(row));
}

LabelRef Warehouse::AddHistoryCell(ui::Element& row, const std::string& value, float width) {
    auto cell = MobileUi::PlainText(value, "farm-history-cell");
    // Repeats the full text as a tooltip, as a long name may not fit the fixed width.
    cell->SetTooltip(value);
    cell->Style().SetWidth(ui::Length::Px(width));
    row.Add(cell);
    return cell;
}

// Asks for the page at `before`, 0 being the newest. One request is out at a time, and none
// without an open history window and a known npc.
void Warehouse::RequestWarehouseHistory(std::uint64_t before) {
    if (app_.gameWindows->Panel() != GameMenuPanel::WarehouseHistory || warehouseHistoryLoading ||
        warehouseHistoryNpc == 0) {
        return;
    }
    // Noted before sending, because ReadHistoryPage compares the answer with this position and the
    // loading flag.
    warehouseHistoryRequested = before;
    warehouseHistoryLoading = true;
    if (warehouseHistoryRefresh) warehouseHistoryRefresh->SetEnabled(false);
    if (warehouseHistoryStatus) warehouseHistoryStatus->SetText(MobileLanguage::Text("Loading…", "Chargement…"));
    app_.SendGame(Text::Format("fwhist {0} {1}", warehouseHistoryNpc, before));
}

// Forgets npc, positions and the loading flag along with the elements, so a request left
// unanswered doesn't block the next window.
void Warehouse::CloseWarehouseHistory() {
    warehouseHistoryNpc = 0;
    warehouseHistoryRequested = 0;
    warehouseHistoryNext = 0;
    warehouseHistoryLoading = false;
    warehouseHistoryRows.reset();
    warehouseHistoryStatus.reset();
    warehouseHistoryRefresh.reset();
}

}  // namespace quorvel
