#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/GamePacket.h"
#include "app/UiRefs.h"
#include "world/Cell.h"

namespace quorvel::ui {
class Painter;
struct Rect;
}  // namespace quorvel::ui

namespace quorvel {

class MobileApp;

// Time-spaces: the stone's entry window, the pending operations with their deadlines, rooms and doors on the
// radar, the clocks, objectives and score of the time-space HUD, and the result window with its reward draw.
class Timespaces {
public:
    // An operation of the time-space expected from the server within its deadline.
    struct PendingOperation {
        std::string Action;
        double ExpiresAt = 0;
        std::function<void()> Recover;
        bool AskMentor = false;
    };
    // A room of the radar grid, by (x, y).
    using RoomKey = std::pair<std::int32_t, std::int32_t>;
    // A door of a room: the room and its direction 0 to 3.
    using DoorKey = std::pair<RoomKey, std::int32_t>;

    static constexpr double OperationSeconds = 10;
    static constexpr std::int32_t MaxGridSide = 64;
    static constexpr float RadarCellPixels = 24;
    static constexpr std::string_view TimespaceArt = "Quorvel/Timespace/";
    static constexpr std::string_view TimespaceStyleSheet = "Quorvel/MobileTimespace";
    // Entering needs this map's content on the device.
    static constexpr std::int32_t MissionMapId = 4100;

    explicit Timespaces(MobileApp& app) : app_(app) {}

    std::int32_t timespaceId = 0;
    Cell timespaceSize{1, 1};
    Cell timespaceRoom;
    std::optional<Cell> timespaceEntryCell;
    std::map<RoomKey, std::int32_t> timespaceRooms;
    // True marks a door of portal type 1, 5 or 7.
    std::map<DoorKey, bool> timespaceEdges;
    std::int32_t timespacePoints = 0;
    std::optional<std::int32_t> timespaceLifeCount;
    double timespaceEndsAt = 0;
    double timespaceRoomEndsAt = 0;
    double eventEndsAt = 0;
    bool timespaceRadarOpen = false;
    std::string timespaceGoal;
    std::string timespaceRoomNote;
    std::optional<PendingOperation> timespaceOperation;
    bool timespaceExitAwaitingMapOut = false;

    ElementRef timespaceHud;
    ElementRef timespaceRadar;
    ElementRef eventClockHud;
    ElementRef timespaceResult;
    ButtonRef timespaceMentorEntry;
    ButtonRef timespaceMentorHelp;
    LabelRef timespaceClock;
    LabelRef timespaceRoomClock;
    LabelRef timespaceObjective;
    LabelRef timespaceScore;
    LabelRef timespaceLives;
    LabelRef eventClock;
    LabelRef eventTitle;

    void HandleTimespacePacket(const GamePacket& fields);
    void InspectTimespaceStone(Cell cell);

    // Pending operations.
    void ExpectTimespaceOperation(std::string action, std::function<void()> recover, bool askMentor);
    void SendTimespaceOperation(std::string action, const std::string& packet, std::function<void()> recover,
                                bool askMentor);
    void CompleteTimespaceOperation(std::string_view action);
    bool PendingTimespaceMentorRequest() const;

    // The entry window and the confirmations.
    void ShowTimespaceEntry(const GamePacket& fields);
    static std::string TimespaceLevelText(std::int32_t minimum, std::int32_t maximum);
    static void ApplyTimespaceEntryArt(ui::Element& window);
    // Reward rows of entries "{item}.….{amount}" with the amount in part `quantityPart`; a tap on one writes it
    // into `detail`. Nothing is added when no entry is usable.
    static void AddTimespaceRewards(ui::Element& root, std::string label, const GamePacket& fields, std::size_t start,
                                    std::size_t count, std::size_t quantityPart, const LabelRef& detail);
    void ShowTimespaceConfirmation(std::string message, std::string accept, std::optional<std::string> accepted,
                                   std::optional<std::string> declined, bool askMentor);
    void AnswerTimespaceConfirmation(const std::optional<std::string>& packet, bool askMentor);
    void ConfirmTimespaceExit();

    // Packets of the time-space.
    void ReadTimespaceRejection(const GamePacket& fields);
    void ApplyEventClock(const GamePacket& fields, double now);
    void ReadTimespaceObjective(const GamePacket& fields);
    void ReadTimespaceRoomNote(const GamePacket& fields);
    void RefreshTimespaceObjective();
    // The notice of a refusal's reason, empty for none.
    static std::string TimespaceRejectionNotice(std::string_view reason);

    // The HUD.
    void BuildTimespaceHud(const ElementRef& page);
    void RefreshTimespaceHud();
    // On a new map the last room's clock and goal are gone.
    void RestartTimespaceHud();
    void DrawTimespaceRadar(ui::Painter& painter, const ui::Rect& rect) const;
    void UpdateTimespaceClocks(double now);
    // "mm:ss" of the time left, rewritten only when the whole seconds change; hidden without a deadline.
    static void UpdateTimespaceClock(ui::Label& label, double deadline, double now);

    // The result window.
    void ShowTimespaceResult(const GamePacket& fields);
    static void AddTimespacePerfection(ui::Element& body, std::string label, char state);

    void ResetTimespace();

private:
    void EnterTimespace(const GamePacket& fields);
    void ArriveOnMap();
    void ReadTimespaceRewards(const GamePacket& fields);
    void RepaintRadar() const;
    void ReturnFromTimespace(const ButtonRef& button, bool success);

    MobileApp& app_;
};

}  // namespace quorvel
