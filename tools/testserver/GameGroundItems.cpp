/*
 * Keeps the items lying on the maps in one table ordered by id and turns what happens to them into
 * packet text for the caller to send. Drop fills the table, Enter and Items read it, and a
 * completed pickup in Answer takes an entry out. A pickup needs two packets: the first notes the
 * item under the player in asked_, the second must name that same item. Methods that touch this
 * shared state hold mutex_ to their end and hand out copies.
 */
#include "testserver/GameGroundItems.h"

#include <cstdlib>

#include "platform/core/Text.h"
#include "testserver/GameInventory.h"

namespace quorvel::testserver {

std::optional<std::int32_t> GameGroundItems::LootOf(std::int32_t monsterVnum) {
    switch (monsterVnum) {
        case 1:
            return GameInventory::Jelly;
        case 2:
            return GameInventory::Tusk;
        case 3:
            return GameInventory::ManaPotion;
        default:
            return std::nullopt;
    }
}

GameGroundItems::Item GameGroundItems::Drop(std::int32_t mapId, std::int32_t x, std::int32_t y, std::int32_t vnum,
                                            std::int32_t amount) {
    const std::lock_guard lock(mutex_);
    // Ids count up and are not reused, so a late request for a taken item cannot hit a newer one.
    const Item item{next_++, vnum, amount, mapId, x, y};
    items_[item.id] = item;
    return item;
}

std::string GameGroundItems::DropPacket(const Item& item) {
    return Text::Format("drop {0} {1} {2} {3} {4} 0 0 0", item.vnum, item.id, item.x, item.y, item.amount);
}

std::vector<std::string> GameGroundItems::Enter(std::int32_t mapId) const {
    const std::lock_guard lock(mutex_);
    std::vector<std::string> packets;
    for (const auto& [id, item] : items_) {
        if (item.mapId != mapId) continue;
        packets.push_back(Text::Format("in 9 {0} {1} {2} {3} {4} 0 0 -1", item.vnum, id, item.x, item.y, item.amount));
    }
    return packets;
}

std::vector<std::string> GameGroundItems::Answer(std::int32_t playerId, const Position& at, const std::string& packet,
                                                 std::optional<Item>& taken) {
    const std::lock_guard lock(mutex_);
    // Runs under the lock Answer holds. Diagonals count: an item at 10,10 is near 11,11 but not
    // 12,10.
    const auto near = [&](std::int32_t id) {
        const auto found = items_.find(id);
        return found != items_.end() && found->second.mapId == at.mapId && std::abs(found->second.x - at.x) <= 1 &&
               std::abs(found->second.y - at.y) <= 1;
    };
    const auto fields = Text::SplitFields(packet);
    if (fields.size() == 4 && fields[0] == "get" && fields[1] == "1" && fields[2] == std::to_string(playerId)) {
        const auto id = Text::TryParseInt(fields[3]);
        if (!id || !near(*id)) return {};
        // One item per player: asking for another replaces the first.
        asked_[playerId] = *id;
        return {Text::Format("delay {0} 0 #get^1^{1}^{2}^1", PickupMilliseconds, playerId, *id)};
    }
    const auto parts = Text::Split(packet, '^');
    if (parts.size() == 5 && parts[0] == "#get" && parts[1] == "1" && parts[2] == std::to_string(playerId) &&
        parts[4] == "1") {
        const auto id = Text::TryParseInt(parts[3]);
        const auto asked = asked_.find(playerId);
        // During the delay the player may have walked off or another may have taken the item,
        // hence the second near test.
        if (!id || asked == asked_.end() || asked->second != *id || !near(*id)) return {};
        asked_.erase(asked);
        taken = items_.at(*id);
        items_.erase(*id);
        return {Text::Format("get 1 {0} {1} 0", playerId, *id)};
    }
    return {};
}

std::vector<GameGroundItems::Item> GameGroundItems::Items() const {
    const std::lock_guard lock(mutex_);
    std::vector<Item> all;
    for (const auto& [id, item] : items_) all.push_back(item);
    return all;
}

}  // namespace quorvel::testserver
