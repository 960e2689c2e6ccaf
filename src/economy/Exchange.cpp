/*
 * Runs a trade from two sides: server packets enter through HandleExchangePacket and taps through
 * the button callbacks, and both change the same stage and offer fields, which RefreshExchange
 * then draws. A nonzero exchangePeer marks a running trade. OpenExchange clears the old state,
 * records the peer, builds the controls and only then refreshes, because the refresh uses every
 * control without checking it. While the stage is Edit the own offer goes out as previews;
 * locking, confirming and cancelling go through SendExchangeAction, whose pending stage is settled
 * by a later packet or undone by FallBack. ResetExchange drops controls and state together.
 */
#include "economy/Exchange.h"

#include <boost/asio/awaitable.hpp>

#include <algorithm>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileNotices.h"
#include "app/MobileUi.h"
#include "content/MobileContentAssets.h"
#include "content/MobileItems.h"
#include "economy/Npc.h"
#include "economy/PlacedElements.h"
#include "net/GameConnection.h"
#include "platform/async/Spawn.h"
#include "platform/core/Text.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Event.h"
#include "platform/ui/ScheduledItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/IntegerField.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ScrollView.h"
#include "platform/ui/controls/TextField.h"
#include "play/PlayerActions.h"
#include "play/StatusHud.h"
#include "play/TargetHud.h"
#include "social/MobileChatText.h"
#include "social/PlayerInvitation.h"

namespace quorvel {

namespace {

using Stage = Exchange::ExchangeStage;

// HandleExchangePacket picks entries by position: 0 locks the own side, 1 marks the confirmation
// as accepted and 2 brings the partner's name. Reordering the list changes what each message does.
constexpr std::string_view TradeMessages[] = {"EXCHANGE_OFFER_UPDATED", "EXCHANGE_WAITING_CONFIRMATION",
                                              "EXCHANGE_STARTED",       "YOU_ASK_FOR_EXCHANGE",
                                              "ALREADY_EXCHANGE",       "HAS_SHOP_OPENED"};
// Refusals of a lock request; the first keeps the lock the server already holds.
constexpr std::string_view LockRefusals[] = {"EXCHANGE_OFFER_ALREADY_LOCKED", "EXCHANGE_INVALID_OFFER",
                                             "EXCHANGE_ITEM_NOT_TRADABLE",    "EXCHANGE_PERSISTENCE_FAILED",
                                             "EXCHANGE_PARTNER_NOT_FOUND",    "ITEM_PROTECTED"};
constexpr std::string_view GoldNotice = "Enter an amount no higher than your available gold.";
constexpr std::string_view ChangedNotice = "An offered item changed. Remove it from the offer and choose it again.";

bool OneOf(std::string_view key, std::span<const std::string_view> keys) {
    return std::ranges::find(keys, key) != keys.end();
}

// One cell of the other side's offer: "index.kind.vnum.amount" and, for equipment (kind 0), ".upgrade".
bool ReadPeerCell(std::string_view token, Exchange::PeerOffer& offer) {
    // The token must be entirely valid before the offer is written. "3.0.1200.1.7" puts vnum 1200
    // with upgrade 7 into cell 3, and "4.1.2040.25" puts 25 pieces of vnum 2040 into cell 4.
    const std::vector<std::string> parts = Text::Split(token, '.');
    if (parts.size() < 4) return false;
    const auto index = Text::TryParseInt(parts[0]);
    const auto kind = Text::TryParseInt(parts[1]);
    const auto vnum = Text::TryParseInt(parts[2]);
    const auto amount = Text::TryParseInt(parts[3]);
    if (!index || *index < 0 || *index >= static_cast<std::int32_t>(Exchange::ExchangeSlots)) return false;
    if (!kind || *kind < 0 || *kind > 2 || !vnum || *vnum <= 0 || !amount) return false;
    // The count starts at 1 because equipment keeps it: its amount field must parse as a number
    // but is otherwise ignored.
    Exchange::PeerCell cell{*vnum, 1, 0};
    if (*kind == 0) {
        const auto upgrade = parts.size() == 5 ? Text::TryParseInt(parts[4]) : std::nullopt;
        if (!upgrade) return false;
        cell.Upgrade = *upgrade;
    } else {
        if (parts.size() != 4 || *amount < 1 || *amount > Exchange::MaxCount) return false;
        cell.Count = *amount;
    }
    // A later token with the same index replaces the earlier one; cells that no token names keep
    // Vnum 0 and so count as empty.
    offer[static_cast<std::size_t>(*index)] = cell;
    return true;
}

// When the art is missing the element keeps the background it had.
void SetArt(ui::Element& element, std::string_view asset) {
    if (auto texture = Exchange::ExchangeTexture(asset)) element.Style().SetBackgroundImage(std::move(texture));
}

}  // namespace

Exchange::Exchange(MobileApp& app) : app_(app) {}

Exchange::~Exchange() = default;

std::shared_ptr<const ui::Texture> Exchange::ExchangeTexture(std::string_view asset) {
    return MobileContentAssets::LoadTexture(std::string(ExchangeArt) + std::string(asset));
}

ButtonRef Exchange::ExchangeArtButton(std::string_view asset, std::string label, std::function<void()> click) {
    auto texture = ExchangeTexture(asset);
    // With art the button gets no text, so the label survives only as the tooltip; without art it
    // serves as both.
    auto button = MobileUi::Action(texture ? std::string() : label, std::move(click), "exchange-art-button");
    button->SetName(asset);
    button->SetTooltip(std::move(label));
    button->RegisterCallback<ui::ClickEvent>([](ui::ClickEvent& event) { event.StopPropagation(); });
    if (!texture) return button;
    button->Style().SetBackgroundImage(texture);
    if (auto pressed = ExchangeTexture(std::string(asset) + "-pressed")) {
        // The callbacks live on the button, so the raw pointer never outlives it.
        ui::Button* self = button.get();
        button->RegisterCallback<ui::PointerDownEvent>(
            [self, pressed](ui::PointerDownEvent&) { self->Style().SetBackgroundImage(pressed); });
        // A press can end with the pointer lifted or with the capture lost, for instance when
        // something else takes it over. Both restore the normal art, otherwise the button could
        // stay drawn as pressed; running both for one press does no harm.
        const auto release = [self, texture] { self->Style().SetBackgroundImage(texture); };
        button->RegisterCallback<ui::PointerUpEvent>([release](ui::PointerUpEvent&) { release(); });
        button->RegisterCallback<ui::PointerCaptureOutEvent>([release](ui::PointerCaptureOutEvent&) { release(); });
    }
    return button;
}

void Exchange::SetExchangeCell(ui::Element& cell, std::int32_t vnum, std::int32_t count, std::int32_t upgrade) {
    cell.Clear();
    SetArt(cell, "slot");
    if (vnum <= 0) {
        cell.SetTooltip("Empty slot");
        return;
    }
    cell.SetTooltip(MobileItems::NameOf(vnum));
    PlacedElements::TargetImage(cell, MobileItems::IconOf(vnum), 4, 4, 34, 34);
    // A single piece without upgrade needs no label. An upgrade takes precedence over the count:
    // upgrade 7 shows "+7", count 25 with upgrade 0 shows "25".
    if (count < 2 && upgrade <= 0) return;
    auto label = MobileUi::PlainText(upgrade > 0 ? Text::Format("+{0}", upgrade) : Text::Format("{0}", count),
                                     "exchange-cell-count");
    cell.Add(std::move(label));
}

void Exchange::ShowExchangeCell(ui::Element& cell, ShownCell& shown, std::int32_t vnum, std::int32_t count,
                                std::int32_t upgrade) {
    // Every empty cell is reduced to the same zero record, so a leftover count or upgrade cannot
    // cause a redraw. The initial vnum of -1 differs from that record, which is why a new cell is
    // drawn once even when it is empty.
    const ShownCell wanted = vnum > 0 ? ShownCell{vnum, count, upgrade} : ShownCell{0, 0, 0};
    if (wanted == shown) return;
    shown = wanted;
    SetExchangeCell(cell, vnum, count, upgrade);
}

// A packet with exactly four fields has no cells and yields an empty offer, not a failure; this is
// how the other side's last item disappears.
std::optional<Exchange::PeerOffer> Exchange::ReadPeerOffer(const GamePacket& fields) {
    PeerOffer offer{};
    for (std::size_t i = 4; i < fields.Count(); ++i) {
        if (!ReadPeerCell(fields[i], offer)) return std::nullopt;
    }
    return offer;
}

// Ten typed digits can exceed 32 bits, so length alone is not enough: "2147483647" is accepted and
// "2147483648" gives none. Callers must keep none, a bad entry, apart from 0, an offer without
// gold.
std::optional<std::int32_t> Exchange::ParseGold(std::string_view text) {
    if (text.empty()) return 0;
    const auto digits = Text::TryParseDigits(text);
    if (!digits || *digits > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return std::nullopt;
    return static_cast<std::int32_t>(*digits);
}

// The result tells whether the packet is used up here, not whether it had an effect: opening,
// offer and closing packets are acted on and still return false.
bool Exchange::HandleExchangePacket(const GamePacket& fields) {
    const std::string& header = fields.Header();
    if (header == "dlgi") {
        std::int32_t player = 0;
        if (fields.Count() < 5 || fields[3] != "EXCHANGE_REQUEST" ||
            !PlayerInvitation::TryPlayerInvitation(fields, "req_exc", 2, 5, player)) {
            return false;
        }
        app_.playerInvitation->ShowPlayerInvitation("Trade", MobileNotices::LocalizedNotice(fields, 3), fields[1],
                                                    fields[2]);
        return true;
    }
    if (header == "infoi") return fields.Count() >= 2 && HandleExchangeNotice(fields);
    if (header == "exc_list" || header == "exc_preview") {
        const auto peer = fields.TryInt(2);
        const auto gold = fields.TryInt(3);
        if (fields.Count() < 4 || fields[1] != "1" || !peer || *peer <= 0 || !gold) return false;
        // A gold value of -1 marks an opening instead of an offer. "exc_list 1 57 -1" opens a
        // trade with player 57, while "exc_preview 1 57 500 0.1.2040.3" sets that player's offer
        // to 500 gold and three pieces. As the peer id is above 0, the comparison with
        // exchangePeer also rejects offers while no trade is running.
        if (*gold == -1) {
            if (header == "exc_list" && fields.Count() == 4) OpenExchange(*peer);
        } else if (*peer == exchangePeer && *gold >= 0 && !exchangePeerLocked) {
            // From its lock on, the other side's offer stays as it was locked.
            SetPeerOffer(fields, *gold, header == "exc_list");
        }
        return false;
    }
    if (header == "exc_close") {
        // With no trade running a close packet is ignored, so no "Trade closed." notice appears
        // for a window the player never saw.
        if (fields.Count() != 2 || exchangePeer == 0 || (fields[1] != "1" && fields[1] != "0")) return false;
        const bool completed = fields[1] == "1";
        ResetExchange();
        app_.ShowPlayerNotice(completed ? "Trade completed." : "Trade closed.");
        return false;
    }
    if ((header == "msgi" || header == "modali") && fields.Count() >= 3) {
        const std::string& key = fields[2];
        if (!OneOf(key, TradeMessages)) return false;
        // Only the two stages before the lock may advance here. A late message must not pull a
        // trade that is already confirming or closing back to Locked.
        if (key == TradeMessages[0] && exchangePeer != 0 &&
            (exchangeStage == Stage::Edit || exchangeStage == Stage::LockPending)) {
            exchangeStage = Stage::Locked;
        } else if (key == TradeMessages[1] && exchangeStage == Stage::ConfirmPending) {
            // Requiring ConfirmPending keeps this message from overriding a cancel that was sent
            // in the meantime.
            exchangeStage = Stage::Confirmed;
        } else if (key == TradeMessages[2] && exchangePeerName && fields.Count() >= 4) {
            // The name arrives URL-escaped and replaces the provisional one set by
            // BuildExchangeWindow. The label exists only while a window is open, hence the pointer
            // test above.
            exchangePeerName->SetText(MobileChatText::ChatName(Text::UrlUnescape(fields[3])));
        }
        RefreshExchange();
        // The other three are for the generic notices to show.
        return key == TradeMessages[0] || key == TradeMessages[1] || key == TradeMessages[2];
    }
    return false;
}

// While a trade runs, every "EXCHANGE_" refusal lands in the trade window, even one that changes
// no stage. Outside a trade nothing is claimed and the packet goes on to the other handlers.
bool Exchange::HandleExchangeNotice(const GamePacket& fields) {
    const std::string& key = fields[1];
    if (exchangePeer == 0 || (!key.starts_with("EXCHANGE_") && key != "ITEM_PROTECTED")) return false;
    if (key == "EXCHANGE_NOT_OPEN") {
        // The generic notices show the server's message.
        ResetExchange();
        return false;
    }
    // EXCHANGE_PERSISTENCE_FAILED can answer a lock or a confirmation, so the pending stage
    // decides what was refused. A refused lock reopens the offer for editing; a refused
    // confirmation returns to Locked, from where it can be tried again.
    if (exchangeStage == Stage::LockPending && OneOf(key, LockRefusals)) {
        exchangeStage = key == LockRefusals[0] ? Stage::Locked : Stage::Edit;
    } else if (exchangeStage == Stage::ConfirmPending &&
               (key == "EXCHANGE_NOT_ENOUGH_GOLD" || key == "EXCHANGE_PERSISTENCE_FAILED")) {
        exchangeStage = Stage::Locked;
    }
    // The refresh comes after the stage change so that the buttons match the new stage while the
    // notice replaces the stage's own text.
    RefreshExchange(MobileNotices::LocalizedNotice(fields, 1));
    return true;
}

void Exchange::OpenExchange(std::int32_t peer) {
    // A repeated opening must not undo a trade's progress, and without the game page there is nothing to show.
    if (!app_.gameWindows || !app_.gameWindows->Page() || peer == exchangePeer) return;
    // This has to precede the assignment of exchangePeer because it sets that field to 0. It also
    // removes the window of a trade with someone else.
    ResetExchange();
    app_.npc->CloseNpcPanel();
    app_.playerInvitation->ClosePlayerInvitation();
    app_.npc->StopForWindow();
    // BuildExchangeWindow looks up the partner's name by this id, so it must be set before the
    // window is built.
    exchangePeer = peer;
    BuildExchangeWindow(*app_.gameWindows->Page());
    RefreshExchange();
    // ResetExchange refreshed the action bar while no trade was recorded; this second call lets it
    // see the running one.
    ShowPlayerActions();
}

LabelRef Exchange::TradeText(std::string text, std::string_view style, float x, float y, float width, float height) {
    auto label = MobileUi::Text(std::move(text), style);
    // Partner names are shown through this helper, so markup characters in them must appear as
    // plain text. The helper dereferences exchangeWindow and can only run once that exists.
    label->SetRichText(false);
    StatusHud::PositionStatusPart(*exchangeWindow, label, x, y, width, height);
    return label;
}

// Creates all controls in their fixed places but fills in no trade state; cells, lock art and
// button states stay unset until RefreshExchange runs. The finished overlay joins the page last.
void Exchange::BuildExchangeWindow(ui::Element& page) {
    exchangeOverlay = MobileUi::Element("game-menu-overlay");
    exchangeOverlay->SetName("exchange-overlay");
    if (auto sheet = MobileUi::LoadStyleSheet(StyleSheetPath)) exchangeOverlay->AddStyleSheet(std::move(sheet));
    exchangeWindow = MobileUi::Element("exchange-window");
    exchangeWindow->SetName("exchange-window");
    SetArt(*exchangeWindow, "frame");
    exchangeOverlay->Add(exchangeWindow);
    ui::Element& window = *exchangeWindow;

    auto title = std::make_shared<ui::Image>();
    title->SetTexture(ExchangeTexture("title"));
    StatusHud::PositionStatusPart(window, title, 4, 5, 43, 23);
    exchangeClose = ExchangeArtButton("close", "Cancel trade", [this] { CancelExchange(); });
    StatusHud::PositionStatusPart(window, exchangeClose, 238, 7, 20, 21);

    std::string name = "Other player";
    // The lookup uses the peer's id with the same 1 that precedes it in the offer packets. A
    // partner who is not among the known entities keeps the placeholder name until
    // EXCHANGE_STARTED brings the real one.
    if (const auto found = app_.targetHud->targetEntities.find({1, exchangePeer});
        found != app_.targetHud->targetEntities.end() && found->second) {
        name = found->second->Name;
    }
    exchangePeerName = TradeText(std::move(name), "exchange-name", 22, 35, 197, 22);
    // The cells below are new and blank. Records kept from an earlier window could match the
    // wanted content, and ShowExchangeCell would then skip drawing it.
    shownPeerCells_ = {};
    shownOwnCells_ = {};
    for (std::size_t i = 0; i < ExchangeSlots; ++i) {
        // Five cells fill a row, 44 apart, and the integer division picks the row. Slot 7 is
        // column 2 of the second row: x is 110, with y 103 for the peer's cell and 231 for the own
        // one.
        const float x = 22 + 44 * static_cast<float>(i % 5);
        const float row = 43 * static_cast<float>(i / 5);
        exchangePeerCells[i] = MobileUi::Element("exchange-cell");
        StatusHud::PositionStatusPart(window, exchangePeerCells[i], x, 60 + row, 42, 42);
        exchangeOwnCells[i] = std::make_shared<ui::Button>("", [this, i] { EditExchangeSlot(i); });
        exchangeOwnCells[i]->SetName(Text::Format("exchange-offer-{0}", static_cast<std::int32_t>(i)));
        exchangeOwnCells[i]->AddClass("exchange-cell");
        StatusHud::PositionStatusPart(window, exchangeOwnCells[i], x, 188 + row, 42, 42);
    }
    exchangePeerLock = std::make_shared<ui::Image>();
    StatusHud::PositionStatusPart(window, exchangePeerLock, 227, 151, 14, 17);
    exchangePeerGold = TradeText("", "exchange-gold-amount", 22, 151, 197, 22);
    TradeText("Your offer", "exchange-name", 22, 166, 197, 22);

    exchangeGold = std::make_shared<ui::TextField>("Gold", "0");
    exchangeGold->SetName("exchange-gold");
    exchangeGold->AddClass("exchange-gold-field");
    exchangeGold->SetMaxLength(GoldLength);
    exchangeGold->SetKeyboardKind(ui::KeyboardKind::Number);
    exchangeGold->SetValueChanged([this](const std::string&, const std::string&) { SchedulePreview(); });
    StatusHud::PositionStatusPart(window, exchangeGold, 22, 278, 180, 25);
    exchangeLock = ExchangeArtButton("lock", "Lock offer", [this] { LockExchange(); });
    StatusHud::PositionStatusPart(window, exchangeLock, 218, 275, 28, 31);
    exchangeTrade = ExchangeArtButton("trade", "Confirm trade", [this] { ConfirmExchange(); });
    auto caption = std::make_shared<ui::Image>();
    caption->SetTexture(ExchangeTexture("trade-caption"));
    // The caption lies on top of the trade button and would otherwise catch the taps meant for it.
    caption->SetPickingMode(ui::PickingMode::Ignore);
    StatusHud::PositionStatusPart(*exchangeTrade, caption, 30, 9, 62, 16);
    StatusHud::PositionStatusPart(window, exchangeTrade, 69, 308, 124, 33);
    exchangeNotice = TradeText("", "exchange-notice", 16, 350, 231, 76);
    page.Add(exchangeOverlay);
}

void Exchange::SchedulePreview() {
    // A burst of typing sends one preview, a quarter second after the last change.
    if (!exchangeGold) return;
    // A scheduled item is tied to the field it was made on, so it is reused only while that is the
    // current gold field. Postponing the same item instead of adding another is what merges the
    // changes.
    if (preview_ && &preview_->Owner() == exchangeGold.get()) {
        preview_->ExecuteLater(PreviewSeconds);
    } else {
        preview_ = exchangeGold->Schedule([this] { PublishExchangePreview(); }, PreviewSeconds);
    }
}

void Exchange::RefreshExchange(const std::optional<std::string>& notice) {
    // The controls are created and dropped together with the window, so this one test covers all
    // the uses below.
    if (!exchangeWindow) return;
    exchangePeerGold->SetText(Text::Format("Gold  {0:N0}", exchangePeerAmount));
    exchangePeerLock->SetTexture(ExchangeTexture(exchangePeerLocked ? "locked" : "lock"));
    const bool editing = exchangeStage == Stage::Edit;
    exchangeGold->SetEnabled(editing);
    exchangeLock->SetEnabled(editing);
    SetArt(*exchangeLock, editing ? "lock" : "locked");
    // Trading needs both locks: the peer's flag and the own stage. ConfirmExchange checks the same
    // pair again before sending.
    exchangeTrade->SetEnabled(exchangePeerLocked && exchangeStage == Stage::Locked);
    exchangeClose->SetEnabled(exchangeStage != Stage::ClosePending);
    for (std::size_t i = 0; i < ExchangeSlots; ++i) {
        const PeerCell& peer = exchangePeerOffer[i];
        ShowExchangeCell(*exchangePeerCells[i], shownPeerCells_[i], peer.Vnum, peer.Count, peer.Upgrade);
        exchangeOwnCells[i]->SetEnabled(editing);
        const auto& own = exchangeOffer[i];
        if (own) {
            ShowExchangeCell(*exchangeOwnCells[i], shownOwnCells_[i], own->Item.Vnum, own->Count, own->Item.Upgrade);
        } else {
            ShowExchangeCell(*exchangeOwnCells[i], shownOwnCells_[i], 0, 0, 0);
        }
    }
    std::string text;
    // A notice lasts only until the next refresh without one, which puts the stage's text back.
    if (notice) {
        text = *notice;
    } else {
        switch (exchangeStage) {
            case Stage::Edit:
                text = "Tap a cell to edit your offer, then lock it.";
                break;
            case Stage::LockPending:
                text = "Locking your offer…";
                break;
            case Stage::Locked:
                text = exchangePeerLocked ? "Both offers are locked. Review them before trading."
                                          : "Waiting for the other player to lock their offer.";
                break;
            case Stage::ConfirmPending:
            case Stage::Confirmed:
                text = "Waiting for the exchange to complete…";
                break;
            case Stage::ClosePending:
                text = "Closing trade…";
                break;
        }
    }
    exchangeNotice->SetText(std::move(text));
}

void Exchange::SetPeerOffer(const GamePacket& fields, std::int32_t amount, bool locked) {
    // The cells are parsed in full before any field changes, so a rejected packet leaves the
    // previous amount and lock as they were too.
    const auto offer = ReadPeerOffer(fields);
    // One bad cell drops the whole offer.
    if (!offer) return;
    exchangePeerOffer = *offer;
    exchangePeerAmount = amount;
    exchangePeerLocked = locked;
    RefreshExchange();
}

void Exchange::EditExchangeSlot(std::size_t slot) {
    if (exchangeStage != Stage::Edit || !app_.gameInventory || !exchangeOverlay || slot >= ExchangeSlots) return;
    CloseExchangePicker();
    exchangePicker = MobileUi::Element("game-menu-overlay");
    auto chooser = MobileUi::Element("window exchange-picker");
    exchangePicker->Add(chooser);
    exchangeOverlay->Add(exchangePicker);
    // A filled cell goes straight to its quantity, with the offered count entered; only an empty
    // one shows the item list.
    if (const auto& offered = exchangeOffer[slot]) {
        ShowExchangeQuantity(*chooser, slot, offered->Item, offered->Count);
        return;
    }
    chooser->Add(MobileUi::Text("Choose an item", "game-pane-title"));
    auto list = MobileUi::VerticalScroll(ui::ScrollerVisibility::AlwaysVisible);
    // Bag and slot identify a stack. Leaving out stacks already offered keeps two cells from
    // together promising more than the stack holds.
    const auto offeredAlready = [this](const MobileInventory::ItemSlot& item) {
        return std::ranges::any_of(exchangeOffer, [&item](const std::optional<OfferCell>& cell) {
            return cell && cell->Item.Bag == item.Bag && cell->Item.Slot == item.Slot;
        });
    };
    for (const MobileInventory::ItemSlot& item : app_.gameInventory->UnprotectedCarriedItems()) {
        if (offeredAlready(item)) continue;
        ui::Element* host = chooser.get();
        auto row = MobileUi::Action(
            Text::Format("{0}  ×{1}", MobileItems::NameOf(item.Vnum), item.Quantity),
            [this, host, slot, item] { ShowExchangeQuantity(*host, slot, item, 1); }, "exchange-picker-row");
        row->SetRichText(false);
        PlacedElements::TargetImage(*row, MobileItems::IconOf(item.Vnum), 3, 2, 28, 28);
        list->Content().Add(std::move(row));
    }
    chooser->Add(std::move(list));
    chooser->Add(MobileUi::Action("Back", [this] { CloseExchangePicker(); }));
}

void Exchange::ShowExchangeQuantity(ui::Element& chooser, std::size_t slot, const MobileInventory::ItemSlot& item,
                                    std::int32_t count) {
    chooser.Clear();
    auto title = MobileUi::Text(MobileItems::NameOf(item.Vnum), "game-pane-title");
    title->SetRichText(false);
    chooser.Add(std::move(title));
    auto field = std::make_shared<ui::IntegerField>(Text::Format("Quantity (1–{0})", item.Quantity), count);
    field->AddClass("exchange-quantity");
    chooser.Add(field);
    // The callback only observes the field and does not keep it alive; should the field be gone,
    // the quantity falls back to 1.
    chooser.Add(MobileUi::Action("Add to offer", [this, slot, item, field = std::weak_ptr(field)] {
        const auto shown = field.lock();
        const std::int32_t typed = shown ? shown->IntValue() : 1;
        // The typed number is brought into range instead of being refused. For a stack of 20,
        // typing 50 offers 20, 0 or -3 offers 1, and 7 stays 7.
        exchangeOffer[slot] = OfferCell{item, typed <= 0 ? 1 : std::min(typed, item.Quantity)};
        CloseExchangePicker();
        RefreshExchange();
        // Publishing comes last because a failed check shows its notice through RefreshExchange; a
        // plain refresh after it would wipe that notice at once.
        PublishExchangePreview();
    }));
    if (exchangeOffer[slot]) {
        chooser.Add(MobileUi::Action("Remove", [this, slot] {
            exchangeOffer[slot].reset();
            CloseExchangePicker();
            RefreshExchange();
            PublishExchangePreview();
        }));
    }
    chooser.Add(MobileUi::Action("Back", [this] { CloseExchangePicker(); }));
}

void Exchange::CloseExchangePicker() {
    // Both steps cope with no picker being open, so callers close it without asking first.
    if (exchangePicker) exchangePicker->RemoveFromHierarchy();
    exchangePicker.reset();
}

std::optional<std::string> Exchange::TryBuildExchangeOffer(std::string_view command) {
    // A missing field counts as 0 gold. The amount is compared with the gold held at this moment,
    // as it may have dropped since it was typed.
    const auto gold = ParseGold(exchangeGold ? std::string_view(exchangeGold->Value()) : std::string_view("0"));
    const std::int64_t held = app_.gameInventory ? app_.gameInventory->Gold() : 0;
    if (!gold || *gold > held) {
        RefreshExchange(std::string(GoldNotice));
        return std::nullopt;
    }
    std::string packet = Text::Format("{0} {1}", command, *gold);
    // Empty cells are skipped and positions in the grid are not sent. With 500 gold and 20 pieces
    // from bag 1, slot 4, a lock reads "exc_list 500 1 4 20".
    for (const auto& cell : exchangeOffer) {
        if (!cell) continue;
        // Items were recorded when they were chosen and may have been moved, used or protected
        // since, so each is checked again for every packet. One that fails stops the whole packet.
        if (!app_.gameInventory || !app_.gameInventory->IsAvailableUnprotected(cell->Item) || cell->Count > MaxCount) {
            RefreshExchange(std::string(ChangedNotice));
            return std::nullopt;
        }
        packet += Text::Format(" {0} {1} {2}", cell->Item.Bag, cell->Item.Slot, cell->Count);
    }
    return packet;
}

void Exchange::PublishExchangePreview() {
    // The delayed call from SchedulePreview can arrive after the offer was locked; the stage test
    // then drops it.
    if (exchangePeer == 0 || exchangeStage != Stage::Edit) return;
    auto packet = TryBuildExchangeOffer("exc_preview");
    // Only a changed packet is sent. An emptied gold field and "0" build the same text, so
    // switching between them sends nothing.
    if (!packet || packet == lastExchangePreview) return;
    lastExchangePreview = *packet;
    app_.SendGame(std::move(*packet));
}

void Exchange::LockExchange() {
    if (exchangeStage != Stage::Edit) return;
    // The packet is built from the current field and cells, not from the last preview, so gold
    // typed within the preview delay is included in the lock.
    if (auto packet = TryBuildExchangeOffer("exc_list")) SendExchangeAction(std::move(*packet), Stage::LockPending);
}

void Exchange::ConfirmExchange() {
    if (exchangeStage == Stage::Locked && exchangePeerLocked) SendExchangeAction("req_exc 3", Stage::ConfirmPending);
}

// Cancelling is possible from every stage except ClosePending, even after the confirmation. It
// only sends the request; the window stays until a packet ends the trade.
void Exchange::CancelExchange() {
    if (exchangePeer != 0 && exchangeStage != Stage::ClosePending) {
        SendExchangeAction("exc_close 0", Stage::ClosePending);
    }
}

void Exchange::SendExchangeAction(const std::string& packet, ExchangeStage pending) {
    const ExchangeStage before = exchangeStage;
    // The stage changes before anything is sent, so a second tap finds the pending stage and is
    // turned away by the caller's check.
    exchangeStage = pending;
    RefreshExchange();
    // Without a connection the fallback runs immediately; it needs the pending stage set above, as
    // it acts only when that is still current.
    if (!app_.game) {
        FallBack(exchangeWindow, before, pending);
        return;
    }
    Spawn(app_.GetEngine().GetMainLoop(), AwaitExchangeSend(app_.game->Send(packet), exchangeWindow, before, pending),
          "Exchange::SendExchangeAction");
}

// The window is taken by value so that the coroutine holds a reference across the wait. The
// element therefore stays alive, and a later window cannot compare equal to it by reusing its
// address.
Task<void> Exchange::AwaitExchangeSend(Task<bool> sending, ElementRef window, ExchangeStage before,
                                       ExchangeStage pending) {
    const bool sent = co_await std::move(sending);
    // On success the server's reply moves the stage on.
    if (!sent) FallBack(window, before, pending);
}

void Exchange::FallBack(const ElementRef& window, ExchangeStage before, ExchangeStage pending) {
    // A failure can be reported after the trade has moved on. If a lock fails to go out after the
    // player has pressed cancel, the stage is ClosePending, not LockPending, and must stay that
    // way.
    if (exchangeWindow != window || exchangeStage != pending) return;
    exchangeStage = before;
    RefreshExchange("Could not reach the channel.");
}

// Serves both the end of a trade and the start of the next, so it has to work with nothing open as
// well. New per-trade fields need clearing here, or they carry over to the next partner.
void Exchange::ResetExchange() {
    CloseExchangePicker();
    if (exchangeOverlay) exchangeOverlay->RemoveFromHierarchy();
    exchangeOverlay.reset();
    exchangeWindow.reset();
    exchangeGold.reset();
    exchangePeerName.reset();
    exchangePeerGold.reset();
    exchangeNotice.reset();
    exchangeLock.reset();
    exchangeTrade.reset();
    exchangeClose.reset();
    exchangePeerLock.reset();
    // The scheduled preview belongs to the gold field dropped above; without this the next trade
    // would begin with a stale item.
    preview_.reset();
    exchangeOwnCells = {};
    exchangePeerCells = {};
    exchangeOffer = {};
    exchangePeerOffer = {};
    exchangeStage = Stage::Edit;
    // The next trade's first preview may read exactly like this trade's last, and would be held
    // back as a repeat if the text were kept.
    lastExchangePreview.reset();
    exchangePeer = 0;
    exchangePeerAmount = 0;
    exchangePeerLocked = false;
    // This runs after exchangePeer is back to 0 so that the action bar is refreshed with the trade
    // already over.
    ShowPlayerActions();
}

void Exchange::ShowPlayerActions() {
    if (app_.playerActionBar && app_.targetHud)
        app_.playerActionBar->RefreshPlayerActions(app_.targetHud->selectedTarget.id > 0);
}

}  // namespace quorvel
