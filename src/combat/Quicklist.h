#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "app/GamePacket.h"
#include "combat/MobileShortcut.h"

namespace quorvel {

class MobileApp;

// The server-stored quicklist: 3 sets of 15 shortcuts, the edit in flight, and activation of a slot.
class Quicklist {
public:
    static constexpr int SlotsPerSet = 15;
    static constexpr int SetCount = 3;

    explicit Quicklist(MobileApp& app) : app_(app) {}

    std::array<MobileShortcut, SlotsPerSet * SetCount> shortcuts{};
    std::int32_t bank = 0;
    std::map<std::pair<std::int32_t, std::int32_t>, MobileShortcut> pendingQuicklistChanges;
    double quicklistEditExpires = 0;

    void ChangeSkillBank(std::int32_t direction);
    void OpenQuicklistUseQuestion(std::string message, std::string packet, std::function<bool()> canAccept);
    void ReadQuicklistPacket(const GamePacket& fields);
    void ResetQuicklistEditing();
    void UpdateQuicklistEditing(double now);
    void UseSkillShortcut(std::int32_t slot);

private:
    MobileApp& app_;
};

}  // namespace quorvel
