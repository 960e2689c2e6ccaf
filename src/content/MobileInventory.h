#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "app/GamePacket.h"

namespace quorvel {

// The inventory model, kept from the server's inventory packets. The model's packets and item queries come with
// the inventory; until then it holds nothing and takes no question.
class MobileInventory {
public:
    struct ItemSlot {
        std::int32_t Bag = 0;
        std::int32_t Slot = 0;
        std::int32_t Vnum = 0;
        std::int32_t Quantity = 0;
        std::int32_t Rarity = 0;
        std::int32_t Upgrade = 0;
        std::int32_t Revision = 0;
    };
    using Send = std::function<void(const std::string&)>;
    using PlayerId = std::function<std::int32_t()>;
    using CreateShortcut = std::function<void(const ItemSlot&)>;
    using UseQuestion = std::function<void(std::string message, std::string packet, std::function<bool()> canAccept)>;

    MobileInventory(Send send, PlayerId playerId, CreateShortcut createShortcut)
        : send_(std::move(send)), playerId_(std::move(playerId)), createShortcut_(std::move(createShortcut)) {}

    void HandlePacket(const GamePacket& fields) {}
    bool ReadUseQuestion(const GamePacket& fields, const UseQuestion& open) { return false; }
    void Reset() {}

private:
    Send send_;
    PlayerId playerId_;
    CreateShortcut createShortcut_;
};

}  // namespace quorvel
