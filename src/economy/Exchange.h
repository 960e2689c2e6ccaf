#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/GamePacket.h"
#include "app/UiRefs.h"

namespace quorvel {

class MobileApp;

// Player-to-player trade: invitation, the two offers of 10 cells, lock and confirmation.
class Exchange {
public:
    enum class TradeStage { Edit, Locked, Confirmed };
    struct OfferCell {
        std::int32_t Bag = 0;
        std::int32_t Slot = 0;
        std::int32_t Vnum = 0;
        std::int32_t Quantity = 0;
    };
    // A cell of the other side's offer as the server shows it; Vnum 0 for an empty cell.
    struct PeerCell {
        std::int32_t Vnum = 0;
        std::int32_t Count = 0;
        std::int32_t Upgrade = 0;
        friend bool operator==(const PeerCell&, const PeerCell&) = default;
    };
    using PeerOffer = std::array<PeerCell, 10>;
    static constexpr std::size_t CellCount = 10;

    static constexpr std::string_view ArtRoot = "Quorvel/Exchange/";
    // A trade window button drawn with its art (pressed art while held, when there is one); without the art the
    // label is its text. Its click stays with it.
    static ButtonRef ExchangeArtButton(std::string_view artName, std::string label, std::function<void()> clicked);

    explicit Exchange(MobileApp& app) : app_(app) {}

    std::array<std::optional<OfferCell>, CellCount> exchangeOffer;
    PeerOffer exchangePeerOffer{};
    std::array<ButtonRef, CellCount> exchangeOwnCells;
    std::array<ElementRef, CellCount> exchangePeerCells;
    // Id of the player being traded with; 0 when not trading.
    std::int32_t exchangePeer = 0;
    std::int64_t exchangePeerGold = 0;
    bool exchangePeerLocked = false;
    TradeStage exchangeStage = TradeStage::Edit;
    ElementRef exchangeOverlay;

    // Claims a valid trade invitation (shown as "Trade"), the server's trade refusals while trading and three
    // trade messages; follows the trade's opening, the other side's offers and its end.
    bool HandleExchangePacket(const GamePacket& fields);
    // A trade with that player begins over the game page; one with another player ends here first. Nothing
    // changes for the player already traded with, or without the page.
    void OpenExchange(std::int32_t peer);
    void ResetExchange();

private:
    bool HandleExchangeNotice(const GamePacket& fields);
    void ReadPeerOffer(const GamePacket& fields, bool locked);

    MobileApp& app_;
};

}  // namespace quorvel
