#include "testserver/GameMinilandFurnishing.h"

#include <algorithm>

#include "mapgen/MapGenerator.h"
#include "platform/core/Text.h"

namespace quorvel::testserver {

std::vector<std::int32_t> GameMinilandFurnishing::PieceSlots(const GameInventory& inventory, std::int32_t playerId) {
    std::vector<std::int32_t> slots;
    if (const auto bags = inventory.Of(playerId)) {
        for (const auto& [key, item] : bags->items) {
            if (key.first == 3 && item.quantity > 0) slots.push_back(key.second);
        }
    }
    return slots;
}

std::string GameMinilandFurnishing::Info(const Home& home) {
    // Fields 2, 4, 5, 7 and 9: points, visits, all visits, access and the introduction.
    return Text::Format("mlinfo 0 {0} 0 {1} {2} 0 {3} 0 {4}", StartingPoints, home.visits, home.visits * 3 + 9,
                        home.access, home.intro);
}

std::vector<std::string> GameMinilandFurnishing::PiecePackets(const Home& home, std::int32_t slot) {
    const auto at = home.placed.find(slot);
    if (at == home.placed.end()) {
        return {Text::Format("mlobjlst {0}.0.0.0.{1}.{2}.100.0.0", slot, PieceWidth, PieceHeight),
                Text::Format("mlmodel {0} 1", slot)};
    }
    const auto [x, y] = at->second;
    return {Text::Format("mlobjlst {0}.1.{1}.{2}.{3}.{4}.100.0.0", slot, x, y, PieceWidth, PieceHeight),
            Text::Format("mlmodel {0} 0 {1} {2} {3} {4} {5} 1000000 0 1 0 0", slot, PieceModel, x, y, PieceWidth,
                         PieceHeight)};
}

std::vector<std::string> GameMinilandFurnishing::Enter(const GameInventory& inventory, std::int32_t playerId) {
    Home& home = homes_[playerId];
    ++home.visits;
    std::vector<std::string> lines{Info(home)};
    for (const std::int32_t slot : PieceSlots(inventory, playerId)) {
        for (std::string& line : PiecePackets(home, slot)) lines.push_back(std::move(line));
    }
    return lines;
}

bool GameMinilandFurnishing::Fits(const GameWorld& world, const Home& home, std::int32_t slot, std::int32_t x,
                                  std::int32_t y) const {
    for (std::int32_t cy = y - PieceHeight + 1; cy <= y; ++cy) {
        for (std::int32_t cx = x; cx < x + PieceWidth; ++cx) {
            if (!world.Walkable(mapgen::MinilandMapId, cx, cy)) return false;
            for (const auto& [other, at] : home.placed) {
                if (other != slot && cx >= at.first && cx < at.first + PieceWidth && cy <= at.second &&
                    cy > at.second - PieceHeight) {
                    return false;
                }
            }
        }
    }
    return true;
}

std::vector<std::string> GameMinilandFurnishing::Answer(const GameWorld& world, const GameInventory& inventory,
                                                        std::int32_t playerId, const std::string& packet) {
    const auto at = world.Find(1, playerId);
    if (!at || at->mapId != mapgen::MinilandMapId) return {};
    const std::vector<std::string> fields = Text::SplitFields(packet);
    Home& home = homes_[playerId];
    const std::vector<std::int32_t> slots = PieceSlots(inventory, playerId);
    const auto ownSlot = [&slots](const std::string& field) -> std::optional<std::int32_t> {
        const auto slot = Text::TryParseInt(field);
        if (!slot || std::ranges::find(slots, *slot) == slots.end()) return std::nullopt;
        return slot;
    };
    if (fields.size() == 4 && fields[0] == "addobj") {
        const auto slot = ownSlot(fields[1]);
        const auto x = Text::TryParseInt(fields[2]), y = Text::TryParseInt(fields[3]);
        if (!slot || !x || !y || home.placed.contains(*slot) || !Fits(world, home, *slot, *x, *y)) return {};
        home.placed[*slot] = {*x, *y};
        return PiecePackets(home, *slot);
    }
    if (fields.size() == 2 && fields[0] == "rmvobj") {
        const auto slot = ownSlot(fields[1]);
        if (!slot || !home.placed.erase(*slot)) return {};
        return PiecePackets(home, *slot);
    }
    if (fields.size() >= 2 && fields[0] == "mledit" && fields[1] == "1") {
        home.intro = fields.size() >= 3 ? fields[2] : "";
        return {"mlintro " + home.intro};
    }
    if (fields.size() == 3 && fields[0] == "mledit" && fields[1] == "2") {
        const auto access = Text::TryParseInt(fields[2]);
        if (!access || *access < 0 || *access > 2) return {};
        home.access = *access;
        return {Info(home)};
    }
    return {};
}

}  // namespace quorvel::testserver
