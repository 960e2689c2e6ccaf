#include "testserver/GameWarehouses.h"

#include <optional>

#include "platform/core/Text.h"

namespace quorvel::testserver {

namespace {

using Slots = std::vector<GameInventory::SlotKey>;

}  // namespace

std::string GameWarehouses::Token(const std::map<std::int32_t, Stored>& cells, std::int32_t cell) {
    const auto found = cells.find(cell);
    if (found == cells.end()) return Text::Format("{0}.-1.0.0.0", cell);
    const Stored& stored = found->second;
    if (stored.bag == 0) return Text::Format("{0}.{1}.0.1.0.{2}.0", cell, stored.item.vnum, stored.item.upgrade);
    return Text::Format("{0}.{1}.{2}.{3}.0", cell, stored.item.vnum, stored.bag, stored.item.quantity);
}

std::string GameWarehouses::Open(std::int32_t player) {
    const std::lock_guard lock(mutex_);
    const auto& cells = stores_[player];
    std::string line = Text::Format("stash_all {0}", Capacity);
    for (const auto& [cell, stored] : cells) line += " " + Token(cells, cell);
    return line;
}

std::map<std::int32_t, GameWarehouses::Stored> GameWarehouses::Of(std::int32_t player) const {
    const std::lock_guard lock(mutex_);
    const auto found = stores_.find(player);
    return found == stores_.end() ? std::map<std::int32_t, Stored>{} : found->second;
}

std::vector<std::string> GameWarehouses::Answer(GameInventory& inventory, std::int32_t player,
                                                const std::string& packet) {
    const std::vector<std::string> fields = Text::SplitFields(packet);
    const auto number = [&fields](std::size_t index) {
        return index < fields.size() ? Text::TryParseInt(fields[index]) : std::nullopt;
    };
    const auto inRange = [](std::optional<std::int32_t> cell) { return cell && *cell >= 0 && *cell < Capacity; };
    const std::lock_guard lock(mutex_);
    auto& cells = stores_[player];
    if (fields.empty()) return {};
    if (fields[0] == "deposit" && fields.size() == 5 && inRange(number(4))) {
        const auto bag = number(1), slot = number(2), count = number(3);
        const std::int32_t cell = *number(4);
        if (!bag || !slot || !count || *count < 1) return {};
        std::optional<Stored> moved;
        auto lines = inventory.Transact(player, [&](GameInventory::Bags& bags) -> std::optional<Slots> {
            const auto held = bags.items.find({*bag, *slot});
            if (held == bags.items.end() || *bag > 2 || bags.locks.contains({*bag, *slot}) ||
                *count > held->second.quantity || (*bag == 0 && *count != 1)) {
                return std::nullopt;
            }
            const auto there = cells.find(cell);
            if (there != cells.end() && (*bag == 0 || there->second.item.vnum != held->second.vnum)) {
                return std::nullopt;
            }
            moved = Stored{*bag, held->second};
            moved->item.quantity = *count;
            held->second.quantity -= *count;
            if (held->second.quantity == 0) bags.items.erase(held);
            return Slots{{*bag, *slot}};
        });
        if (!lines) return {};
        auto [at, added] =
            cells.try_emplace(cell, Stored{moved->bag, {moved->item.vnum, 0, moved->item.rarity, moved->item.upgrade}});
        at->second.item.quantity += moved->item.quantity;
        lines->push_back("stash " + Token(cells, cell));
        return *lines;
    }
    if (fields[0] == "withdraw" && fields.size() == 3 && inRange(number(1)) && number(2)) {
        const std::int32_t cell = *number(1);
        const std::int32_t count = *number(2);
        const auto there = cells.find(cell);
        if (there == cells.end() || count < 1 || count > there->second.item.quantity) return {};
        std::vector<std::string> lines = inventory.Give(player, there->second.item.vnum, count);
        if (lines.empty()) return {};
        there->second.item.quantity -= count;
        if (there->second.item.quantity == 0) cells.erase(there);
        lines.push_back("stash " + Token(cells, cell));
        return lines;
    }
    if (fields[0] == "repos" && fields.size() == 4 && inRange(number(1)) && inRange(number(3)) && number(2)) {
        const std::int32_t from = *number(1);
        const std::int32_t count = *number(2);
        const std::int32_t to = *number(3);
        const auto source = cells.find(from);
        const auto target = cells.find(to);
        if (from == to || source == cells.end() || count < 1 || count > source->second.item.quantity ||
            (target != cells.end() &&
             (source->second.bag == 0 || target->second.item.vnum != source->second.item.vnum))) {
            return {};
        }
        Stored part = source->second;
        part.item.quantity = count;
        if (target == cells.end()) {
            cells[to] = part;
        } else {
            target->second.item.quantity += count;
        }
        source->second.item.quantity -= count;
        if (source->second.item.quantity == 0) cells.erase(source);
        return {"stash " + Token(cells, from), "stash " + Token(cells, to)};
    }
    return {};
}

}  // namespace quorvel::testserver
