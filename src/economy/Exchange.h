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
    static constexpr std::size_t CellCount = 10;

    static constexpr std::string_view ArtRoot = "Quorvel/Exchange/";
    // A trade window button drawn with its art (pressed art while held, when there is one); without the art the
    // label is its text. Its click stays with it.
    static ButtonRef ExchangeArtButton(std::string_view artName, std::string label, std::function<void()> clicked);

    explicit Exchange(MobileApp& app) : app_(app) {}

    std::array<std::optional<OfferCell>, CellCount> exchangeOffer;
    std::array<OfferCell, CellCount> exchangePeerOffer{};
    std::array<ButtonRef, CellCount> exchangeOwnCells;
    std::array<ElementRef, CellCount> exchangePeerCells;
    // Id of the player being traded with; 0 when not trading.
    std::int32_t exchangePeer = 0;
    std::int64_t exchangePeerGold = 0;
    bool exchangePeerLocked = false;
    TradeStage exchangeStage = TradeStage::Edit;
    ElementRef exchangeOverlay;

    // Invitations and trade notices are claimed once the trade window exists.
    bool HandleExchangePacket(const GamePacket& fields) { return false; }
    void ResetExchange();

private:
    MobileApp& app_;
};

}  // namespace quorvel
