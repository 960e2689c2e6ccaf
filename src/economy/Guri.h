#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "app/GamePacket.h"
#include "app/UiRefs.h"
#include "platform/ui/Geometry.h"
#include "world/Cell.h"

namespace quorvel {

class MobileApp;

// Guri: the server's timed actions (acknowledged, shown as a filling prompt, then answered with their reply), the
// teleport destination choice with its wait, forced glides and stops of the player, and progress marks over
// actors.
class Guri {
public:
    // The pending reply of a timed action.
    struct Delay {
        std::string Reply;
        double Start = 0;
        double End = 0;
        std::string Caption;
        Cell Origin;
    };
    // The longest time, in seconds, for the destination choice and its wait.
    static constexpr double TeleportReplySeconds = 10;
    static constexpr std::string_view GuriStyleSheet = "Quorvel/MobileGuriActions";

    explicit Guri(MobileApp& app) : app_(app) {}

    // Range of a teleport destination being chosen, 0 when none.
    std::int32_t guriRadius = 0;
    Cell guriTeleportOrigin;
    // Real time until which the choice and its confirmation stand; 0 when none.
    double guriTeleportExpires = 0;
    std::optional<Delay> guriDelay;
    // (actor type, id) -> its progress mark.
    std::map<std::pair<std::int32_t, std::int32_t>, LabelRef> guriProgress;
    ElementRef guriLayer;
    ElementRef guriPrompt;
    LabelRef guriPromptText;
    ElementRef guriFill;
    ButtonRef guriCancel;

    void BuildGuriActions(const ElementRef& page);
    void HandleGuriActionPacket(const GamePacket& fields);
    void ReceiveGuri(const GamePacket& fields);
    void ReceiveGuriDelay(const GamePacket& fields);
    // A "delay" this feature answers: its duration, the reply to send (parts joined with spaces) and the caption.
    static bool TryParseGuriDelay(const GamePacket& fields, std::int32_t playerId, std::int32_t& milliseconds,
                                  std::string& packet, std::string& caption);
    bool TrySelectGuriDestination(ui::Vec2 viewport);
    static bool GuriDestinationInRange(Cell origin, Cell cell, std::int32_t radius, std::int32_t skill);
    void ClearGuriTeleport();
    void PrepareGuriTeleportCast(std::int32_t vnum);
    void SetGuriProgress(std::pair<std::int32_t, std::int32_t> identity, std::int32_t progress);
    void ClearGuriProgress(std::pair<std::int32_t, std::int32_t> identity);
    void UpdateGuriActions(double now);
    void UpdateGuriPrompt(double now);
    bool GuriMovementBlocked() const;
    void ResetGuriActions();

private:
    void OpenDestinationChoice(std::int32_t radius);

    MobileApp& app_;
};

}  // namespace quorvel
