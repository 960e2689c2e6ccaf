#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "app/GamePacket.h"
#include "app/UiRefs.h"
#include "world/Cell.h"

namespace quorvel {

class MobileApp;

// Time-spaces: entry, rooms and doors, the clocks and the time-space HUD.
class Timespaces {
public:
    struct Room {
        std::int32_t State = 0;
    };
    // An operation of the time-space expected from the server within its deadline.
    struct PendingOperation {
        std::string Action;
        double ExpiresAt = 0;
        std::function<void()> Recover;
        bool AskMentor = false;
    };
    static constexpr double OperationSeconds = 10;

    explicit Timespaces(MobileApp& app) : app_(app) {}

    std::int32_t timespaceId = 0;
    std::map<std::int32_t, Room> timespaceRooms;
    std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> timespaceEdges;
    std::string timespaceGoal;
    std::string timespaceRoomNote;
    std::int32_t timespacePoints = 0;
    std::int32_t timespaceLives = 0;
    std::optional<PendingOperation> timespaceOperation;
    std::optional<Cell> timespaceEntryCell;
    ElementRef timespaceResult;
    ButtonRef timespaceMentorEntry;

    void BuildTimespaceHud(const ElementRef& page) {}
    void ExpectTimespaceOperation(std::string action, std::function<void()> recover, bool askMentor);
    void HandleTimespacePacket(const GamePacket& fields) {}
    void InspectTimespaceStone(Cell cell);
    void ResetTimespace();
    void UpdateTimespaceClocks(double now) {}

private:
    MobileApp& app_;
};

}  // namespace quorvel
