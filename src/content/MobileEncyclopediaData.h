#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/GamePacket.h"

namespace quorvel {

// What the server has told the client about monsters and items for the encyclopedia. The store never asks for
// anything: the window creates a pending record before it sends a request, and Receive fills only pending
// records, so late or duplicate answers change nothing.
class MobileEncyclopediaData {
public:
    struct IndexEntry {
        std::int32_t Icon = 0;
        std::int32_t Category = 0;
        std::string Name;
    };
    struct MonsterInfo {
        std::int32_t Level = 0;
        std::int32_t Portrait = 0;
        std::string Name;
    };
    struct Drop {
        std::int32_t Vnum = 0;
        std::int32_t Count = 0;
        std::int32_t Rate = 0;  // hundredths of a percent
    };
    struct Skill {
        std::int32_t Id = 0;  // 0 is the basic attack
        std::int32_t Kind = 0;
        std::string Name;
    };
    struct Location {
        std::int32_t Width = 0;
        std::int32_t Height = 0;
        std::set<std::pair<std::int32_t, std::int32_t>> Cells;
    };
    struct Monster {
        MonsterInfo Info;
        std::vector<Drop> Drops;
        std::vector<Skill> Skills;
        std::vector<std::string> BasicAttack;
        std::map<std::int32_t, Location> Locations;
        bool DropsReady = false;
        bool SkillsReady = false;
        bool LocationsReady = false;
        bool Pending = false;
        bool Failed = false;
    };
    struct Source {
        std::int32_t Monster = -1;
        std::int32_t Item = 0;
        std::int32_t Portrait = 0;
        std::string Kind;
        std::string Name;
        std::string Details;
    };
    struct Item {
        std::map<std::int32_t, Source> Sources;
        bool Begun = false;
        bool Ready = false;
        bool Pending = false;
        bool Failed = false;
    };
    struct Reward {
        std::int32_t Vnum = 0;  // 0 is an empty reward
        std::int32_t Count = 0;
        std::int32_t Weight = 0;
        std::int32_t Pool = 0;
    };
    class Box {
    public:
        static constexpr std::size_t MaxRewards = 4096;

        std::vector<Reward> Rewards;
        bool Pending = false;
        bool Ready = false;
        bool Rejected = false;

        // Ends the request: ready when valid, emptied when not; then Updated is raised.
        void Finish(bool valid);
        std::uint64_t AddUpdated(std::function<void()> handler);
        void RemoveUpdated(std::uint64_t subscription);

    private:
        std::map<std::uint64_t, std::function<void()>> updated_;
        std::uint64_t nextSubscription_ = 1;
    };
    struct SkillUsers {
        std::map<std::int32_t, std::string> Monsters;
        bool Ready = false;
        bool Failed = false;
    };
    enum class Change { None = 0, Index = 1, Monster = 2, Item = 3, SkillUsers = 4 };

    std::map<std::int32_t, IndexEntry> Index;
    std::map<std::int32_t, Monster> Monsters;
    std::map<std::int32_t, Item> Items;
    std::map<std::int32_t, Box> Boxes;
    std::map<std::int32_t, SkillUsers> UsersBySkill;

    // While the index is loading, the id after which the next page starts; -1 when no load is in progress.
    std::int32_t Cursor() const { return cursor_; }
    bool IndexReady() const { return indexReady_; }
    void StartIndex();
    void StopIndex() { cursor_ = -1; }

    // Parses one packet into the store. `id` is the packet's subject (the skill id for the skill-user packets)
    // and matters only when the change is not None.
    Change Receive(const GamePacket& fields, std::int32_t& id);

private:
    Change ReceiveSkillUsers(const GamePacket& fields, std::int32_t& id);
    Change ReceiveIndex(const GamePacket& fields, std::int32_t id);
    Change ReceiveItem(const GamePacket& fields, std::int32_t id);
    Change ReceiveMonster(const GamePacket& fields, std::int32_t id);
    void ReceiveBox(const GamePacket& fields, std::int32_t id);

    std::int32_t cursor_ = -1;
    bool indexReady_ = false;
};

}  // namespace quorvel
