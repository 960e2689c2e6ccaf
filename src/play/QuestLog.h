#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/GamePacket.h"

namespace quorvel {

class MobileApp;

// The quest log and the quest tracker.
class QuestLog {
public:
    struct LiveQuest {
        std::int32_t Id = 0;
        std::vector<std::int32_t> Progress;
    };

    explicit QuestLog(MobileApp& app) : app_(app) {}

    std::map<std::int32_t, LiveQuest> liveQuests;
    std::map<std::int32_t, std::vector<std::int32_t>> liveQuestRewards;
    std::int32_t selectedQuestSlot = -1;

    void BuildQuestTracker() {}
    // The journal comes with the quest log; until then the game menu's entry opens nothing.
    void OpenQuestLog() {}
    void HandleQuestLogPacket(const GamePacket& fields) {}
    void ResetQuestLog() {
        liveQuests.clear();
        liveQuestRewards.clear();
        selectedQuestSlot = -1;
    }

private:
    MobileApp& app_;
};

}  // namespace quorvel
