/*
 * Turns the server's time-space packets into the state that the HUD and radar show.
 * HandleTimespacePacket checks the field counts, and for most packets that timespaceId is above 0,
 * then changes the state and asks for a refresh. At most one operation is pending at a time:
 * sending stores it, and a matching answer, a refusal, a reset or the page's timer clears it. The
 * radar packets depend on order, since the grid size must be known before rooms are accepted and
 * the current room before doors are attached to it.
 */
#include "group/Timespaces.h"

#include <algorithm>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileLanguage.h"
#include "content/MobileItems.h"
#include "group/Raids.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Label.h"
#include "play/MobileMapViews.h"
#include "social/MobileChatText.h"

namespace quorvel {
namespace {

constexpr std::size_t RoomNoteLength = 512;

// A counter "….{current}/{total}": exactly one "/", a total above 0, the count after the last "." (0 when it does
// not parse).
bool TryReadCounter(const std::string& field, std::int32_t& current, std::int32_t& total) {
    // "1.5/10" splits into "1.5" and "10", so current becomes 5 and total 10. Without a dot the
    // whole left part is parsed.
    const std::vector<std::string> parts = Text::Split(field, '/');
    if (parts.size() != 2) return false;
    const auto whole = Text::TryParseInt(parts[1]);
    if (!whole || *whole <= 0) return false;
    const std::size_t dot = parts[0].rfind('.');
    current = Text::ParseInt(dot == std::string::npos ? parts[0] : parts[0].substr(dot + 1));
    total = *whole;
    return true;
}

bool Inside(std::int32_t value, std::int32_t limit) {
    return value >= 0 && value < limit;
}

}  // namespace

void Timespaces::ExpectTimespaceOperation(std::string action, std::function<void()> recover, bool askMentor) {
    // The deadline also identifies the operation: the scheduled check below compares it to tell
    // whether its own operation is still the pending one.
    const double expiresAt = app_.Now() + OperationSeconds;
    // Read before the move on the next line, after which `recover` no longer tells whether a
    // callback was given.
    const bool recovers = static_cast<bool>(recover);
    timespaceOperation = PendingOperation{std::move(action), expiresAt, std::move(recover), askMentor};
    // Without a callback no check is scheduled, so the operation stays stored past its deadline.
    // Code that cares about expiry therefore compares ExpiresAt itself.
    if (!recovers || !app_.gameWindows || !app_.gameWindows->Page()) return;
    // The page's scheduler runs the check only while the HUD page is shown, so a torn-down HUD never recovers.
    app_.gameWindows->Page()->Schedule(
        [this, expiresAt] {
            // An answer, a refusal or a newer operation has taken this one's place.
            if (!timespaceOperation || timespaceOperation->ExpiresAt != expiresAt) return;
            // The callback is taken out and the slot emptied before the call, so that an operation
            // started by the callback is not wiped by the reset.
            std::function<void()> recover = std::move(timespaceOperation->Recover);
            timespaceOperation.reset();
            recover();
        },
        OperationSeconds);
}

void Timespaces::SendTimespaceOperation(std::string action, const std::string& packet, std::function<void()> recover,
                                        bool askMentor) {
    // Stored before the packet goes out, so that an answer or refusal finds the operation it
    // belongs to.
    ExpectTimespaceOperation(std::move(action), std::move(recover), askMentor);
    app_.SendWindowPacket(packet);
}

void Timespaces::CompleteTimespaceOperation(std::string_view action) {
    // The name must match, so a late answer to one operation leaves a different pending one alone.
    // The deadline plays no part here.
    if (timespaceOperation && timespaceOperation->Action == action) timespaceOperation.reset();
}

bool Timespaces::PendingTimespaceMentorRequest() const {
    // Ask this before CompleteTimespaceOperation, which clears the very operation that holds the
    // flag.
    return timespaceOperation && timespaceOperation->AskMentor &&
           (timespaceOperation->Action == "enter" || timespaceOperation->Action == "confirm_room_entry") &&
           app_.Now() < timespaceOperation->ExpiresAt;
}

void Timespaces::InspectTimespaceStone(Cell cell) {
    // Kept until the entry succeeds, the inspection is refused or the time-space is reset. Cell
    // (12, 7) sends "treq 12 7 0 0".
    timespaceEntryCell = cell;
    SendTimespaceOperation("inspect", Text::Format("treq {0} {1} 0 0", cell.x, cell.y), nullptr, false);
}

void Timespaces::HandleTimespacePacket(const GamePacket& fields) {
    // The count includes the packet's name at index 0, so a packet with one value has a count of
    // 2.
    const std::size_t n = fields.Count();
    const bool inside = timespaceId > 0;
    if (fields.Is("at")) {
        ArriveOnMap();
    } else if (fields.Is("gp")) {
        const auto direction = fields.TryInt(5);
        // The direction range matters beyond this check, because the radar later uses the stored
        // direction as an index into its table of steps.
        if (!inside || n < 6 || !direction || *direction < 0 || *direction > 3) return;
        const std::string& type = fields[4];
        // The door is filed under the current room: type "5" in direction 2 of room (3, 1) stores
        // true under {{3, 1}, 2}. Other types store false and are still drawn, in the other
        // colour.
        timespaceEdges[{{timespaceRoom.x, timespaceRoom.y}, *direction}] = type == "1" || type == "5" || type == "7";
        RepaintRadar();
    } else if (fields.Is("dlg") || fields.Is("dlgi")) {
        if (n < 3 || fields[1] != "#rstart^1" || fields[2] != "#rstart^0") return;
        // Taken before the next line clears the operation, then handed to the confirmation so that
        // the request survives the extra step.
        const bool askMentor = PendingTimespaceMentorRequest();
        CompleteTimespaceOperation("enter");
        ShowTimespaceConfirmation("Enter the Time-Space now?", "Enter", "#rstart^1", "#rstart^0", askMentor);
    } else if (fields.Is("rbr") || fields.Is("rbri")) {
        if (n < 20) return;
        CompleteTimespaceOperation("inspect");
        ShowTimespaceEntry(fields);
    } else if (fields.Is("rsfm")) {
        if (n < 6) return;
        // This form only hides the radar. The id, rooms and clocks stay, so the time-space itself
        // goes on.
        if (fields[1] == "0" && fields[2] == "1") {
            timespaceRadarOpen = false;
            RefreshTimespaceHud();
            return;
        }
        if (const auto id = fields.TryInt(1); id && *id > 0) EnterTimespace(fields);
    } else if (fields.Is("rsfn")) {
        const auto x = fields.TryInt(1), y = fields.TryInt(2);
        // The bounds come from EnterTimespace. Until it has run, the grid is 1 by 1 and the
        // `inside` check rejects the room anyway.
        if (!inside || n < 4 || !x || !y || !Inside(*x, timespaceSize.x) || !Inside(*y, timespaceSize.y)) return;
        timespaceRooms[{*x, *y}] = fields.Int(3);
        RepaintRadar();
    } else if (fields.Is("rsfp")) {
        const auto y = fields.TryInt(2);
        if (n < 3 || !y) return;
        // A negative row means there is no room any more, and all time-space state is dropped.
        if (*y < 0) {
            ResetTimespace();
            return;
        }
        timespaceRoom = {fields.Int(1), *y};
        RepaintRadar();
    } else if (fields.Is("evnt")) {
        // No `inside` check, since the same packet drives the event clock outside time-spaces. An
        // active raid keeps it from being applied here.
        if (n >= 2 && !app_.raids->raidActive) ApplyEventClock(fields, app_.Now());
    } else if (fields.Is("tsop")) {
        ReadTimespaceRejection(fields);
    } else if (fields.Is("rnsc")) {
        if (!inside || n != 2) return;
        timespacePoints = fields.Int(1);
        RefreshTimespaceHud();
    } else if (fields.Is("sinfo")) {
        if (inside) ReadTimespaceRoomNote(fields);
    } else if (fields.Is("minfo")) {
        if (inside && n >= 9) ReadTimespaceObjective(fields);
    } else if (fields.Is("score")) {
        if (!inside || n < 3) return;
        CompleteTimespaceOperation("finish");
        // Zero means no deadline and hides both clocks. The id is kept, so that the reward packet
        // that follows still passes its `inside` check.
        timespaceEndsAt = 0;
        timespaceRoomEndsAt = 0;
        ShowTimespaceResult(fields);
    } else if (fields.Is("repay")) {
        if (inside && timespaceResult && app_.gameWindows->Panel() == GameMenuPanel::TimespaceResult) {
            ReadTimespaceRewards(fields);
        }
    } else if (fields.Is("mapout")) {
        if (!timespaceExitAwaitingMapOut) return;
        // Cleared before sending, so that a second "mapout" does not send "escape" again.
        timespaceExitAwaitingMapOut = false;
        app_.SendWindowPacket("escape");
    } else if (fields.Is("mapclear")) {
        if (!inside) return;
        // Removes the doors stored for the current room only; those of other rooms stay on the
        // radar.
        for (std::int32_t direction = 0; direction < 4; ++direction) {
            timespaceEdges.erase({{timespaceRoom.x, timespaceRoom.y}, direction});
        }
        RepaintRadar();
    }
}

void Timespaces::EnterTimespace(const GamePacket& fields) {
    const bool askMentor = PendingTimespaceMentorRequest();
    // Entry can follow either operation. At most one of the two names matches, and the other call
    // does nothing.
    CompleteTimespaceOperation("enter");
    CompleteTimespaceOperation("confirm_room_entry");
    const std::int32_t id = fields.Int(1);
    // Moving straight into another time-space must not carry over its predecessor's score, doors
    // or clocks. A repeated packet with the same id keeps them and only starts the room list
    // afresh.
    if (timespaceId != 0 && timespaceId != id) ResetTimespace();
    timespaceId = id;
    timespaceRadarOpen = true;
    eventEndsAt = 0;
    const auto side = [](const std::string& field) {
        // Keeps the side between 1 and 64: "0" and unreadable text give 1, and "200" gives 64.
        return std::clamp(Text::TryParseInt(field).value_or(1), 1, MaxGridSide);
    };
    timespaceSize = {side(fields[3]), side(fields[4])};
    timespaceRooms.clear();
    timespaceEntryCell.reset();
    RefreshTimespaceHud();
    if (askMentor) app_.SendWindowPacket("mentor help");
}

void Timespaces::ArriveOnMap() {
    // Every arrival closes the result window: a reset between "Return" and the arrival (the time-space ending or
    // another one starting) has dropped the pending exit, and the window must not outlive the time-space.
    if (app_.gameWindows->Panel() == GameMenuPanel::TimespaceResult) app_.gameWindows->Close();
    CompleteTimespaceOperation("exit");
    timespaceExitAwaitingMapOut = false;
    timespaceRoomNote.clear();
    RefreshTimespaceObjective();
}

std::string Timespaces::TimespaceRejectionNotice(std::string_view reason) {
    if (reason == "character_dead" || reason == "level_out_of_range" || reason == "prerequisites_required") return {};
    if (reason == "reward_not_available") {
        return MobileLanguage::Text("This Time-Space reward is unavailable.",
                                    "La récompense de cet espace-temps n'est pas disponible.");
    }
    if (reason == "timespace_not_active") {
        return MobileLanguage::Text("This Time-Space is no longer active.", "Cet espace-temps n'est plus actif.");
    }
    if (reason == "objectives_incomplete") {
        return MobileLanguage::Text("Complete the objectives before leaving through this door.",
                                    "Terminez les objectifs avant de franchir cette porte.");
    }
    if (reason == "party_leader_required") return MobileItems::MessageOf("CANNOT_ENTER_BEFORE_LEADER");
    if (reason == "timespace_not_reached") {
        return MobileLanguage::Text("Move closer to the Time-Space stone.",
                                    "Rapprochez-vous de la pierre espace-temps.");
    }
    if (reason == "room_transition_failed" || reason == "entry_confirmation_required") {
        return MobileLanguage::Text("The entry has expired. Approach the portal again.",
                                    "L'entrée a expiré. Approchez-vous de nouveau du portail.");
    }
    if (reason == "timespace_already_started") {
        return MobileLanguage::Text("Your party's Time-Space has already started.",
                                    "L'espace-temps de votre groupe a déjà commencé.");
    }
    if (reason == "gameplay_action_in_progress") {
        return MobileLanguage::Text("Finish the current action and try again.",
                                    "Terminez l'action en cours, puis réessayez.");
    }
    // Reasons not listed above end here, so an unknown refusal still gives the player a message.
    return MobileLanguage::Text("The Time-Space request could not be completed.",
                                "La demande d'espace-temps n'a pas pu aboutir.");
}

void Timespaces::ReadTimespaceRejection(const GamePacket& fields) {
    // Expects "tsop {action} rejected {reason}", four fields with the name. A refusal of another
    // action, or one arriving after the deadline, is ignored.
    if (fields.Count() != 4 || fields[2] != "rejected" || !timespaceOperation ||
        timespaceOperation->Action != fields[1] || app_.Now() >= timespaceOperation->ExpiresAt) {
        return;
    }
    // Moved out and cleared first, for the same reason as in the timer: Recover may start a new
    // operation.
    PendingOperation refused = std::move(*timespaceOperation);
    timespaceOperation.reset();
    if (refused.Recover) refused.Recover();
    if (refused.Action == "inspect") timespaceEntryCell.reset();
    app_.ShowPlayerNotice(TimespaceRejectionNotice(fields[3]));
}

void Timespaces::ApplyEventClock(const GamePacket& fields, double now) {
    const bool inside = timespaceId > 0;
    // Handled before the length check below, because this form needs no times. It leaves the room
    // clock running.
    if (fields[1] == "10") {
        eventEndsAt = 0;
        timespaceEndsAt = 0;
        return;
    }
    const auto a = fields.TryInt(3), b = fields.TryInt(4);
    if (fields.Count() < 5 || !a || !b) return;
    // The times are tenths of a second, and the smaller one wins: at now = 100, values 600 and 450
    // give 100 + 45 = 145. A nonzero third field or a negative time gives 0, which hides the
    // clock.
    const double value = fields[2] == "0" && *a >= 0 && *b >= 0 ? now + std::min(*a, *b) * 0.1 : 0;
    if (fields[1] == "1") {
        (inside ? timespaceEndsAt : eventEndsAt) = value;
    } else if (fields[1] == "3" && inside) {
        timespaceRoomEndsAt = value;
    }
}

void Timespaces::ReadTimespaceObjective(const GamePacket& fields) {
    std::vector<std::string> lines;
    // Completion replaces the other goals, so no counters are listed after it.
    if (fields[1] == "2") {
        lines.emplace_back("Mission complete. Reach the exit.");
    } else {
        if (fields[1] == "1") lines.emplace_back("Defeat all monsters.");
        if (fields[7] == "1") lines.emplace_back("Protect the guard.");
        // Added only when neither line above applies; counters may still follow it.
        if (fields[2] == "1" && lines.empty()) lines.emplace_back("Reach the exit.");
        static constexpr const char* Counters[] = {"Defeat", "Collect", "Talk", "Activate"};
        for (std::size_t i = 0; i < 4; ++i) {
            std::int32_t current = 0, total = 0;
            // Fields 3 to 6 pair with the four verbs in order, so "1.2/5" in field 4 becomes
            // "Collect 2/5". A field that is no counter adds no line.
            if (TryReadCounter(fields[3 + i], current, total)) {
                lines.push_back(Text::Format("{0} {1}/{2}", Counters[i], current, total));
            }
        }
    }
    timespaceGoal.clear();
    for (const std::string& line : lines) timespaceGoal += (timespaceGoal.empty() ? "" : "\n") + line;
    timespaceLifeCount = fields.Int(8);
    RefreshTimespaceObjective();
    // The label is missing until the HUD is built. The count is stored either way and
    // RefreshTimespaceHud writes it later.
    if (timespaceLives) timespaceLives->SetText(Text::Format("Lives {0}", *timespaceLifeCount));
}

void Timespaces::ReadTimespaceRoomNote(const GamePacket& fields) {
    // Decoded first, so that cleaning and the length limit work on the text the player will read.
    timespaceRoomNote = MobileChatText::CleanChatText(MobileChatText::DecodeChatText(fields.Join(1)), RoomNoteLength);
    RefreshTimespaceObjective();
}

void Timespaces::RefreshTimespaceObjective() {
    if (!timespaceObjective) return;
    // A note already contained in the goal is not shown twice; otherwise it goes above the goal.
    if (timespaceRoomNote.empty() || timespaceGoal.find(timespaceRoomNote) != std::string::npos) {
        timespaceObjective->SetText(timespaceGoal);
    } else {
        timespaceObjective->SetText(timespaceGoal.empty() ? timespaceRoomNote
                                                          : timespaceRoomNote + "\n" + timespaceGoal);
    }
}

void Timespaces::ResetTimespace() {
    timespaceId = 0;
    timespacePoints = 0;
    timespaceEndsAt = 0;
    timespaceRoomEndsAt = 0;
    eventEndsAt = 0;
    timespaceRadarOpen = false;
    timespaceExitAwaitingMapOut = false;
    timespaceGoal.clear();
    timespaceRoomNote.clear();
    timespaceLifeCount.reset();
    timespaceEntryCell.reset();
    // Dropped without calling Recover. A check still scheduled for it finds no matching operation
    // and does nothing.
    timespaceOperation.reset();
    timespaceRooms.clear();
    timespaceEdges.clear();
    timespaceResult.reset();
    // Comes last because it reads the fields cleared above: with id 0 it hides the HUD and brings
    // the public minimap back.
    RefreshTimespaceHud();
}

}  // namespace quorvel
