#include "economy/Exchange.h"

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileNotices.h"
#include "app/MobileUi.h"
#include "content/MobileContentAssets.h"
#include "platform/core/Text.h"
#include "platform/ui/Event.h"
#include "platform/ui/controls/Button.h"
#include "social/PlayerInvitation.h"

namespace quorvel {

ButtonRef Exchange::ExchangeArtButton(std::string_view artName, std::string label, std::function<void()> clicked) {
    const std::string art = std::string(ArtRoot) + std::string(artName);
    auto texture = MobileContentAssets::LoadTexture(art);
    auto button = MobileUi::Action(texture ? std::string() : label, std::move(clicked), "exchange-art-button");
    button->SetName(artName);
    button->SetTooltip(std::move(label));
    button->RegisterCallback<ui::ClickEvent>([](ui::ClickEvent& event) { event.StopPropagation(); });
    if (!texture) return button;
    button->Style().SetBackgroundImage(texture);
    if (auto pressed = MobileContentAssets::LoadTexture(art + "-pressed")) {
        // The callbacks live on the button, so the raw pointer never outlives it.
        ui::Button* self = button.get();
        button->RegisterCallback<ui::PointerDownEvent>(
            [self, pressed](ui::PointerDownEvent&) { self->Style().SetBackgroundImage(pressed); });
        const auto release = [self, texture] { self->Style().SetBackgroundImage(texture); };
        button->RegisterCallback<ui::PointerUpEvent>([release](ui::PointerUpEvent&) { release(); });
        button->RegisterCallback<ui::PointerCaptureOutEvent>([release](ui::PointerCaptureOutEvent&) { release(); });
    }
    return button;
}

namespace {

constexpr std::string_view TradeMessages[] = {"EXCHANGE_OFFER_UPDATED", "EXCHANGE_WAITING_CONFIRMATION",
                                              "EXCHANGE_STARTED"};

bool OneOf(std::string_view key, std::span<const std::string_view> keys) {
    return std::ranges::find(keys, key) != keys.end();
}

// One cell of the other side's offer: "index.kind.vnum.amount" and, for equipment (kind 0), ".upgrade".
bool ReadPeerCell(std::string_view token, Exchange::PeerOffer& offer) {
    const std::vector<std::string> parts = Text::Split(token, '.');
    if (parts.size() < 4) return false;
    const auto index = Text::TryParseInt(parts[0]);
    const auto kind = Text::TryParseInt(parts[1]);
    const auto vnum = Text::TryParseInt(parts[2]);
    const auto amount = Text::TryParseInt(parts[3]);
    if (!index || *index < 0 || *index >= static_cast<std::int32_t>(Exchange::CellCount)) return false;
    if (!kind || *kind < 0 || *kind > 2 || !vnum || *vnum <= 0 || !amount) return false;
    Exchange::PeerCell cell{*vnum, 1, 0};
    if (*kind == 0) {
        const auto upgrade = parts.size() == 5 ? Text::TryParseInt(parts[4]) : std::nullopt;
        if (!upgrade) return false;
        cell.Upgrade = *upgrade;
    } else {
        if (parts.size() != 4 || *amount < 1 || *amount > 32767) return false;
        cell.Count = *amount;
    }
    offer[static_cast<std::size_t>(*index)] = cell;
    return true;
}

}  // namespace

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
        if (*gold == -1) {
            if (header == "exc_list" && fields.Count() == 4) OpenExchange(*peer);
        } else if (*peer == exchangePeer && *gold >= 0 && !exchangePeerLocked) {
            // From its lock on, the other side's offer stays as it was locked.
            ReadPeerOffer(fields, header == "exc_list");
        }
        return false;
    }
    if (header == "exc_close") {
        if (fields.Count() != 2 || exchangePeer == 0 || (fields[1] != "1" && fields[1] != "0")) return false;
        const bool completed = fields[1] == "1";
        ResetExchange();
        app_.ShowPlayerNotice(completed ? "Trade completed." : "Trade closed.");
        return false;
    }
    if ((header == "msgi" || header == "modali") && fields.Count() >= 3) {
        // Other trade messages are for the generic notices to show.
        const std::string& key = fields[2];
        if (!OneOf(key, TradeMessages)) return false;
        if (key == TradeMessages[0] && exchangePeer != 0 && exchangeStage == TradeStage::Edit) {
            exchangeStage = TradeStage::Locked;
        }
        return true;
    }
    return false;
}

bool Exchange::HandleExchangeNotice(const GamePacket& fields) {
    const std::string& key = fields[1];
    if (exchangePeer == 0 || (!key.starts_with("EXCHANGE_") && key != "ITEM_PROTECTED")) return false;
    if (key == "EXCHANGE_NOT_OPEN") {
        // The generic notices show the server's message.
        ResetExchange();
        return false;
    }
    return true;
}

void Exchange::OpenExchange(std::int32_t peer) {
    // A repeated opening must not undo a trade's progress, and without the game page there is nothing to show.
    if (!app_.gameWindows || !app_.gameWindows->Page() || peer == exchangePeer) return;
    ResetExchange();
    exchangePeer = peer;
}

void Exchange::ReadPeerOffer(const GamePacket& fields, bool locked) {
    PeerOffer offer{};
    for (std::size_t i = 4; i < fields.Count(); ++i) {
        // One bad cell drops the whole offer.
        if (!ReadPeerCell(fields[i], offer)) return;
    }
    exchangePeerOffer = offer;
    exchangePeerGold = fields.Int(3);
    exchangePeerLocked = locked;
}

void Exchange::ResetExchange() {
    exchangeOverlay.reset();
    exchangeOwnCells = {};
    exchangePeerCells = {};
    exchangeOffer = {};
    exchangePeerOffer = {};
    exchangeStage = TradeStage::Edit;
    exchangePeer = 0;
    exchangePeerGold = 0;
    exchangePeerLocked = false;
}

}  // namespace quorvel
