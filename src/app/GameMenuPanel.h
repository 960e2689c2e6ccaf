/*
 * Names the game windows with explicit 32-bit numbers, so a single value can say which window is
 * open and the app can be told by that value which one has closed. None is 0, so a
 * value-initialised variable reads as no window open.
 */
#pragma once

#include <cstdint>

namespace quorvel {

// Which game window is open.
enum class GameMenuPanel : std::int32_t {
    None = 0,
    Menu = 1,
    Inventory = 2,
    Skills = 3,
    Equipment = 4,
    Quests = 5,
    Party = 6,
    Family = 7,
    Friends = 8,
    FriendRequest = 9,
    Community = 10,
    Encyclopedia = 11,
    Deliveries = 12,
    Settings = 13,
    TimespaceEntry = 14,
    TimespaceConfirmation = 15,
    TimespaceResult = 16,
    RaidPrompt = 17,
    RaidExit = 18,
    RaidResult = 19,
    Miniland = 20,
    MinilandIntro = 21,
    MinilandBuilding = 22,
    FamilyFarm = 23,
    WarehouseHistory = 24,
    DuelLobby = 25,
    DuelExit = 26,
    DuelResult = 27,
    FamilyArenaLobby = 28,
    FamilyArenaResult = 29,
    BuffDetails = 30,
    SpecialistUpgrade = 31,
    SpecialistSeal = 32,
    EquipmentUpgrade = 33,
    Warehouse = 34,
    PersonalShop = 35,
    CompanionControls = 36,
};

}  // namespace quorvel
