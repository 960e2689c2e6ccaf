/*
 * Turns the server's guri, delay, su, cancel, out and map-change packets into waiting states, and
 * those into one prompt, marks over actors and reply packets. A recognised delay is acknowledged
 * at once, held in guriDelay and answered from UpdateGuriActions when its time is up. A
 * destination choice has two stages that share guriRadius and guriTeleportExpires: both are
 * positive while the player chooses, then the radius drops to 0 while the result is awaited.
 * UpdateGuriActions has to run regularly, since expiry, replies and mark positions are worked out
 * there. Without BuildGuriActions the packet logic still runs, but no prompt or mark is shown.
 */
#include "economy/Guri.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "app/MobileApp.h"
#include "app/MobileLanguage.h"
#include "app/MobileUi.h"
#include "combat/Skills.h"
#include "economy/Gathering.h"
#include "economy/GroundItems.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "play/HudLayers.h"
#include "play/Journeys.h"
#include "play/Movement.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

// The marker's offset from the actor's head point, in panel pixels.
constexpr ui::Vec2 ProgressOffset{9, 23};
// The limit is inclusive: a delay of 65535 can be accepted, while 65536 makes TryParseGuriDelay
// refuse the packet.
constexpr std::int32_t MostDelayMilliseconds = 65535;

// Both ends are included, and text that does not parse counts as out of range.
bool UnsignedIn(const std::string& text, std::uint64_t least, std::uint64_t most) {
    const auto value = Text::TryParseULong(text);
    return value && *value >= least && *value <= most;
}

// Parses as a wider integer first, so 40000 is refused by the comparison with 32767 instead of
// wrapping to a negative short.
bool Short0OrMore(const std::string& text) {
    const auto value = Text::TryParseInt(text);
    return value && *value >= 0 && *value <= std::numeric_limits<std::int16_t>::max();
}

// An empty optional equals no id, so text that is not a number is not taken for the player.
bool IsPlayer(const std::string& text, std::int32_t playerId) {
    return Text::TryParseInt(text) == playerId;
}

}  // namespace

// Accepts a fixed set of shapes and leaves all three outputs untouched when it returns false. For
// example "delay 5000 1 #guri^710^10^20^3" gives 5000, the reply "guri 710 10 20 3" and the
// teleport caption.
bool Guri::TryParseGuriDelay(const GamePacket& fields, std::int32_t playerId, std::int32_t& milliseconds,
                             std::string& packet, std::string& caption) {
    // The checks below run left to right, so the fourth field is looked at once the count is known
    // to be 4, and the duration is dereferenced after it is known to exist.
    const auto duration = fields.TryInt(1);
    if (!fields.Is("delay") || fields.Count() != 4 || !duration || *duration < 0 || *duration > MostDelayMilliseconds ||
        !fields[3].starts_with('#')) {
        return false;
    }
    const std::vector<std::string> p = Text::Split(std::string_view(fields[3]).substr(1), '^');
    const std::string& kind = fields[2];
    // Compares the first parts with a fixed head; the size test comes first so that std::equal
    // cannot read past the end of p.
    const auto is = [&p](std::initializer_list<std::string_view> head) {
        return p.size() >= head.size() && std::equal(head.begin(), head.end(), p.begin());
    };
    const std::uint64_t uint32Most = std::numeric_limits<std::uint32_t>::max();
    // Each branch tests the number of parts before it indexes them. Keep that order when adding a
    // shape.
    if (kind == "1" && *duration == 5000 && p.size() == 5 && is({"guri", "710"}) && Short0OrMore(p[2]) &&
        Short0OrMore(p[3]) && UnsignedIn(p[4], 1, uint32Most)) {
        caption = "Teleporting...";
    } else if (kind == "4" && *duration >= 1 && p.size() == 3 && is({"guri", "400"}) &&
               UnsignedIn(p[2], 1, uint32Most)) {
        caption = "Harvesting...";
    } else if (kind == "4" && p.size() == 6 && is({"guri", "5", "1"}) && IsPlayer(p[3], playerId) && p[4] == "0" &&
               p[5] == "3") {
        caption = MobileLanguage::Text("Gathering…", "Récolte…");
    } else if (kind == "4" && *duration == 0 && p.size() == 6 && is({"guri", "5", "1"}) && IsPlayer(p[3], playerId) &&
               p[4] == "0" && p[5] == "4") {
        // With a duration of 0 the start and end times are equal, so the reply goes out at the
        // next UpdateGuriActions.
        caption = MobileLanguage::Text("Harvesting…", "Récolte…");
    } else if (kind == "7" && *duration == 5000 && p.size() == 6 && is({"u_i", "1"}) && IsPlayer(p[2], playerId) &&
               UnsignedIn(p[3], 0, std::numeric_limits<std::uint8_t>::max()) && Short0OrMore(p[4]) &&
               (p[5] == "2" || p[5] == "3" || p[5] == "4")) {
        caption = "Returning...";
    } else {
        // A delay of another shape gets neither an acknowledgement nor a reply from this class.
        return false;
    }
    milliseconds = *duration;
    packet.clear();
    // The first part is guri or u_i in the accepted shapes, so the packet is empty just once and
    // gets no leading space.
    for (const std::string& part : p) packet += (packet.empty() ? "" : " ") + part;
    return true;
}

// For skills other than 0 and 277 the area is a square; for those two it is a circle with a looser
// rule on exact diagonals. With radius 5, an offset of (3,4) passes as 25 <= 25 and (5,1) fails as
// 26 > 25, but (4,4) passes because 5 / 1.4142135 rounds up to 4.
bool Guri::GuriDestinationInRange(Cell origin, Cell cell, std::int32_t radius, std::int32_t skill) {
    const std::int64_t dx = std::abs(static_cast<std::int64_t>(cell.x) - origin.x);
    const std::int64_t dy = std::abs(static_cast<std::int64_t>(cell.y) - origin.y);
    if (skill != 0 && skill != 277) return std::max(dx, dy) <= radius;
    if (dx == dy) return dx <= static_cast<std::int64_t>(std::ceil(radius / 1.4142135));
    return dx * dx + dy * dy <= static_cast<std::int64_t>(radius) * radius;
}

void Guri::HandleGuriActionPacket(const GamePacket& fields) {
    const std::size_t n = fields.Count();
    if (fields.Is("guri")) {
        ReceiveGuri(fields);
    } else if (fields.Is("delay")) {
        ReceiveGuriDelay(fields);
    } else if (fields.Is("su")) {
        // Counts only in the second stage, when the destination has been sent and the radius is 0.
        // The same packet during the choice leaves the choice open.
        if (n >= 6 && fields[1] == "1" && fields.Int(2) == app_.playerId && guriRadius <= 0 &&
            guriTeleportExpires > 0 && fields.Int(5) == app_.skills->guriCastSkill) {
            ClearGuriTeleport();
        }
    } else if (fields.Is("cancel")) {
        // Either form ends the choice or the wait; a running guriDelay is not touched.
        if ((n >= 3 && fields[1] == "2") ||
            (n >= 4 && fields[1] == "0" && fields[2] == "1" && fields.Int(3) == app_.playerId)) {
            ClearGuriTeleport();
        }
    } else if (fields.Is("out")) {
        if (n >= 3) ClearGuriProgress({fields.Int(1), fields.Int(2)});
    } else if (fields.Is("scene") || fields.Is("mapout") || fields.Is("mapclear")) {
        ResetGuriActions();
    }
}

void Guri::ReceiveGuri(const GamePacket& fields) {
    const std::size_t n = fields.Count();
    const std::string& subtype = fields[1];
    if (subtype == "1") {
        const auto radius = fields.TryInt(2);
        if (n == 4 && radius && *radius >= 1 && *radius <= std::numeric_limits<std::int16_t>::max() &&
            fields[3] == "0" && app_.worldLoaded) {
            OpenDestinationChoice(*radius);
        }
    } else if (subtype == "3") {
        Cell landing;
        // The landing cell is used only if the world accepts the displacement. The choice and the
        // delayed reply are then dropped, and walking is predicted afresh from the landing cell.
        if (n == 11 && app_.world->ApplyGuriDisplacement(fields, landing)) {
            ClearGuriTeleport();
            guriDelay.reset();
            app_.movement->ResetWalkPrediction(landing, false);
        }
    } else if (subtype == "5") {
        const auto type = fields.TryInt(2), id = fields.TryInt(3), progress = fields.TryInt(4);
        if (n == 6 && type && id && progress) SetGuriProgress({*type, *id}, *progress);
    } else if (subtype == "6") {
        const auto pose = fields.TryInt(4);
        if (n == 6 && fields[2] == "1" && fields.Int(3) == app_.playerId && pose && *pose >= 0 && *pose <= 127) {
            // Stops the player in place: the prediction restarts from the current cell. The pose
            // is merely checked for its range.
            app_.movement->ResetWalkPrediction(app_.movement->playerCell, false);
        }
    }
}

// Drops pickups, attack approaches and walking first, so that none of them carries the player away
// from the origin cell fixed here, from which TrySelectGuriDestination measures the range.
void Guri::OpenDestinationChoice(std::int32_t radius) {
    Movement& movement = *app_.movement;
    app_.groundItems->CancelGroundPickup();
    app_.skills->CancelAttackApproach();
    movement.DropWorldInteraction();
    movement.walkRoute.reset();
    movement.portalArrivalPending = false;
    guriRadius = radius;
    guriTeleportOrigin = movement.playerCell;
    const auto row = app_.skills->skillRanges.find(app_.skills->guriCastSkill);
    // The skill's interval is in tenths of a second and can only shorten the limit: 80 gives 8
    // seconds, while 150, 0 or a missing row gives the full 10.
    const double t = row == app_.skills->skillRanges.end() ? 0 : row->second.IntervalTenths * 0.1;
    guriTeleportExpires = app_.Now() + (t > 0 && t < TeleportReplySeconds ? t : TeleportReplySeconds);
}

void Guri::ReceiveGuriDelay(const GamePacket& fields) {
    std::int32_t milliseconds = 0;
    std::string reply, caption;
    if (!TryParseGuriDelay(fields, app_.playerId, milliseconds, reply, caption)) return;
    const double now = app_.Now();
    // Replaces a delay still running, whose reply is then not sent. The reply is copied because
    // the gathering call below needs it too.
    guriDelay = Delay{reply, now, now + milliseconds / 1000.0, std::move(caption), app_.movement->playerCell};
    app_.gathering->ApplyGatheringDelay(reply, milliseconds, now);
    app_.SendWindowPacket("guri 2");
}

bool Guri::TrySelectGuriDestination(ui::Vec2 viewport) {
    // Once the destination is sent, further taps are still reported as used until the wait ends.
    if (guriRadius <= 0) return guriTeleportExpires > 0;
    Cell cell;
    if (!app_.world->TryPickGuriDestination({viewport.x, viewport.y}, cell) ||
        !GuriDestinationInRange(guriTeleportOrigin, cell, guriRadius, app_.skills->guriCastSkill)) {
        // A tap that hits no cell or one out of range is used up, but the choice stays open for
        // another try.
        return true;
    }
    app_.SendWindowPacket(Text::Format("guri 1 {0} {1} {2}", app_.journeys->worldMapId, cell.x, cell.y));
    // The expiry time is left standing, which keeps GuriMovementBlocked true until the result, a
    // cancel or the time limit.
    guriRadius = 0;
    return true;
}

void Guri::ClearGuriTeleport() {
    guriRadius = 0;
    guriTeleportExpires = 0;
}

// Has to precede the packet that opens the choice, because the time limit and the shape of the
// range are both looked up by this skill.
void Guri::PrepareGuriTeleportCast(std::int32_t vnum) {
    app_.skills->guriCastSkill = vnum;
}

bool Guri::GuriMovementBlocked() const {
    return guriTeleportExpires > 0 || (app_.world && app_.world->GuriPlayerMovementBlocked());
}

// The amount is not displayed: a positive value puts up one fixed mark, repeats change nothing,
// and 0 or less takes it down.
void Guri::SetGuriProgress(std::pair<std::int32_t, std::int32_t> identity, std::int32_t progress) {
    if (progress <= 0) {
        ClearGuriProgress(identity);
        return;
    }
    if (!guriLayer || !guriLayer->IsAttached() || identity.first < 1 || identity.first > 3 ||
        guriProgress.contains(identity)) {
        return;
    }
    LabelRef marker = MobileUi::PlainText("\u2026", "guri-actor-progress");
    marker->SetPickingMode(ui::PickingMode::Ignore);
    guriLayer->Add(marker);
    guriProgress.emplace(identity, std::move(marker));
}

void Guri::ClearGuriProgress(std::pair<std::int32_t, std::int32_t> identity) {
    const auto found = guriProgress.find(identity);
    if (found == guriProgress.end()) return;
    // The layer holds the mark as well as the map, so it must be detached before the entry goes.
    found->second->RemoveFromHierarchy();
    guriProgress.erase(found);
}

void Guri::UpdateGuriActions(double now) {
    const bool defeated = app_.world && app_.world->PlayerDefeated();
    // With nothing pending the expiry is 0, so this clears already empty values.
    if (now >= guriTeleportExpires || defeated) ClearGuriTeleport();
    if (guriDelay) {
        // These two replies require the player to remain on the cell where the delay began; the
        // others survive movement.
        const bool stays = guriDelay->Reply.starts_with("guri 400 ") || guriDelay->Reply.starts_with("guri 710 ")
                               ? guriDelay->Origin == app_.movement->playerCell
                               : true;
        if (defeated || !stays) guriDelay.reset();
    }
    if (guriDelay && now >= guriDelay->End) {
        // The reply is taken out before the reset destroys it, and the delay is gone before
        // sending, so it cannot be answered twice.
        const std::string reply = std::move(guriDelay->Reply);
        guriDelay.reset();
        app_.SendWindowPacket(reply);
    }
    UpdateGuriPrompt(now);
    if (!guriLayer || !guriLayer->IsAttached()) return;
    for (auto& [identity, marker] : guriProgress) {
        glm::vec2 screen;
        const std::optional<ui::Vec2> at = app_.world->TryGetActorScreenPoint(identity.first, identity.second, screen)
                                               ? HudLayers::LayerPoint(*guriLayer, screen)
                                               : std::nullopt;
        // An actor without a screen point keeps its mark, hidden, until it can be placed again.
        marker->SetDisplayed(at.has_value());
        if (!at) continue;
        auto& style = marker->Style();
        style.SetPosition(ui::Position::Absolute);
        style.SetLeft(ui::Length::Px(at->x - ProgressOffset.x));
        style.SetTop(ui::Length::Px(at->y - ProgressOffset.y));
    }
}

void Guri::UpdateGuriPrompt(double now) {
    if (!guriPrompt) return;
    // The choice takes precedence over a running delay: it sets the text and keeps the bar empty.
    const bool choosing = guriRadius > 0;
    guriPrompt->SetDisplayed(choosing || guriDelay);
    guriCancel->SetDisplayed(choosing);
    guriPromptText->SetText(choosing ? std::string("Tap a destination") : guriDelay ? guriDelay->Caption : "");
    float share = 0;
    // Guards the division for a delay of 0. A 5000 ms delay that is 1.25 seconds old fills 25
    // percent.
    if (guriDelay && !choosing && guriDelay->End > guriDelay->Start) {
        share =
            static_cast<float>(std::clamp((now - guriDelay->Start) / (guriDelay->End - guriDelay->Start), 0.0, 1.0));
    }
    guriFill->Style().SetWidth(ui::Length::Percent(100 * share));
}

void Guri::BuildGuriActions(const ElementRef& page) {
    if (auto sheet = MobileUi::LoadStyleSheet(GuriStyleSheet)) page->AddStyleSheet(std::move(sheet));
    guriLayer = MobileUi::Element("guri-layer");
    guriLayer->SetPickingMode(ui::PickingMode::Ignore);
    // Old marks belong to the previous layer; left in the map they would stop SetGuriProgress from
    // adding new ones.
    guriProgress.clear();
    guriPrompt = MobileUi::Element("guri-prompt");
    guriFill = MobileUi::Element("guri-fill");
    guriFill->SetPickingMode(ui::PickingMode::Ignore);
    guriPromptText = MobileUi::PlainText("", "guri-caption");
    // Cancelling is local: it clears the choice and sends no packet.
    guriCancel = MobileUi::Action(
        "Cancel", [this] { ClearGuriTeleport(); }, "guri-cancel");
    guriPrompt->Add(guriFill);
    guriPrompt->Add(guriPromptText);
    guriPrompt->Add(guriCancel);
    guriLayer->Add(guriPrompt);
    page->Add(guriLayer);
    UpdateGuriPrompt(app_.Now());
}

void Guri::ResetGuriActions() {
    ClearGuriTeleport();
    app_.skills->guriCastSkill = 0;
    guriDelay.reset();
    for (auto& [identity, marker] : guriProgress) marker->RemoveFromHierarchy();
    guriProgress.clear();
    // The time does not matter here, as no delay is left to measure.
    UpdateGuriPrompt(0);
}

}  // namespace quorvel
