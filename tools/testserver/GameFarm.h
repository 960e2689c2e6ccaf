#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "testserver/GameInventory.h"
#include "testserver/GameMiniland.h"

namespace quorvel::testserver {

// The family farm of the family miniland (map 3000): one farm per family, made with three residents the first
// time a member comes, kept while the stand-in runs. Its barn stands in the yard as miniland object BarnSlot.
// A member arriving gets the miniland's information ("mlinfo": the family owns it), the barn ("mlobjlst",
// "mlmodel"), the residents standing in the yard ("in 2 …", "farm_vitals") and the farm's snapshot
// ("farm_begin" … "farm_end", not marked open). Then, from a member on the map:
//   "useobj {BarnSlot}"                   -> the snapshot marked open;
//   "farm refresh"                         -> the snapshot;
//   "farm breed {id} {id}"                 (manager) two residents able to breed, one of each gender: both paired
//                                          for BreedingSeconds, after which a baby of the mother's kind joins
//                                          (while there is room) and the parents are free again;
//   "farm repair {slot} {durability}"      a worn structure at that durability: its materials, and RepairGold
//                                          gold for every ten points restored, are taken; it is whole again;
//   "deposit {bag} {slot} {count} {cell}"  food from bags 1 and 2 into a feed cell, empty or of the same food,
//                                          up to MaxFood;
//   "withdraw {cell} {count}"              (manager) food back to the bags;
//   "repos {from} {count} {to}"            (manager) food moved to an empty cell or onto the same food;
//   "u_i 2 {entity} {bag} {slot}"          (manager) a release item used up: the resident leaves ("out 2 …");
// each answered with the bags' changes ("ivn", "gold") and the snapshot, a refused command with "farm_ready".
// Every UpkeepSeconds the residents eat one food each from the first filled cells: a fed one grows loyal, a
// hungry one less so, and the fence wears. Managers are the family's head and assistants. Safe to call from the
// server's connection threads.
class GameFarm {
public:
    static constexpr std::int32_t BarnSlot = 40;
    static constexpr std::int32_t Barn = 3192, Fence = 3190, FenceSlot = 41;
    static constexpr std::int32_t ReleaseItem = 2088;
    static constexpr std::int32_t Lamb = 920, Hen = 921;
    static constexpr std::int32_t FullDurability = 10000;
    static constexpr std::int32_t RepairGold = 1;  // for every ten durability points
    static constexpr std::int32_t MaxFood = 99;
    static constexpr std::int32_t FoodCells = 10;
    static constexpr std::size_t Capacity = 10;
    static constexpr double BreedingSeconds = 600;
    static constexpr double UpkeepSeconds = 3600;
    // Where a member arrives, below the yard.
    static constexpr std::int32_t ArrivalX = 14;
    static constexpr std::int32_t ArrivalY = 20;

    struct Resident {
        std::string id;  // 32 hexadecimal digits
        std::int32_t vnum = 0;
        std::int32_t gender = 0;
        std::int32_t loyalty = 0;
        std::int32_t hp = 100;
        std::int32_t mp = 100;
        bool baby = false;
        std::string partner = "-";
        double breedingUntil = 0;
        std::int32_t entity = 0;
        std::int32_t x = 0;
        std::int32_t y = 0;
        bool CanBreed() const { return !baby && loyalty == 1000 && hp == 100 && mp == 100 && partner == "-"; }
    };
    struct Structure {
        std::int32_t vnum = 0;
        std::int32_t durability = FullDurability;
        std::vector<std::pair<std::int32_t, std::int32_t>> materials;  // what a repair takes
    };
    struct Food {
        std::int32_t vnum = 0;
        std::int32_t quantity = 0;
    };
    struct Farm {
        std::vector<Resident> residents;
        std::map<std::int32_t, Structure> structures;  // by slot
        std::map<std::int32_t, Food> food;             // by cell
        std::int32_t loyalty = 0;                      // stored loyalty
        double upkeepAt = 0;
        std::int32_t serial = 0;  // residents ever made, for their ids
    };
    // A member on the map, as the lobby knows it.
    struct Member {
        std::int32_t player = 0;
        std::int32_t family = 0;
        bool manager = false;
    };

    // The barn, as the map's furniture.
    static const std::vector<GameMiniland::Furniture>& Pieces();
    // Hours of feeding one food of that number gives; 0 for what is not food.
    static std::int32_t FeedValue(std::int32_t vnum);

    std::vector<std::string> Enter(const Member& member, double now);
    // The answer to a farm packet of a member on the map; none for a packet that is not the farm's.
    std::optional<std::vector<std::string>> Answer(GameInventory& inventory, const Member& member,
                                                   const std::string& packet, double now);
    // What tests look at.
    std::optional<Farm> Of(std::int32_t family) const;

private:
    Farm& FarmOf(std::int32_t family, double now);
    // Upkeeps and breedings that ended by `now`; the spawns of the babies born.
    std::vector<std::string> Advance(std::int32_t family, Farm& farm, double now);
    Resident& AddResident(std::int32_t family, Farm& farm, std::int32_t vnum, std::int32_t gender, std::int32_t loyalty,
                          bool baby);
    static std::vector<std::string> Snapshot(const Member& member, const Farm& farm, bool open, double now);
    static std::vector<std::string> Presence(const Resident& resident);
    std::optional<std::vector<std::string>> Command(GameInventory& inventory, const Member& member, Farm& farm,
                                                    const std::vector<std::string>& fields, double now);

    mutable std::mutex mutex_;
    std::map<std::int32_t, Farm> farms_;  // by family
    std::int32_t nextEntity_ = 60001;
};

}  // namespace quorvel::testserver
