// MobileWorld's presentation of the other actors: the packets that change how they stand, move and look.
#include <cmath>

#include "platform/core/Text.h"
#include "platform/engine/Engine.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

// A player id as presence packets carry it: signed, or unsigned with the same bits; 0 is nobody.
std::optional<std::int32_t> TryReadPresenceId(std::string_view token) {
    if (const auto id = Text::TryParseInt(token)) return *id == 0 ? std::nullopt : id;
    // Only tokens that do not fit a signed integer get here, so zero is already ruled out. The
    // cast keeps the bits: "4294967295" becomes -1, the same key a signed "-1" gives.
    if (const auto bits = Text::TryParseUInt(token)) return static_cast<std::int32_t>(*bits);
    return std::nullopt;
}

}  // namespace

void MobileWorld::MoveActor(std::int32_t type, std::int32_t id, std::int32_t x, std::int32_t y, std::int32_t speed) {
    const auto found = actors.find({type, id});
    if (found == actors.end()) return;
    MobileSceneActor& actor = *found->second;
    float seconds = 0;
    // A speed below 1 leaves the duration at 0 and keeps the division below away from zero.
    if (speed >= 1) {
        // The subtraction is done in double so that far apart coordinates cannot overflow an int.
        // From cell (2, 3) to (5, 7) the distance is 5, and at speed 10 the move takes 5 * 2.5 /
        // 10 = 1.25 seconds.
        const double dx = static_cast<double>(x) - actor.Cell.x;
        const double dy = static_cast<double>(y) - actor.Cell.y;
        seconds = static_cast<float>(std::sqrt(dx * dx + dy * dy)) * 2.5f / static_cast<float>(speed);
    }
    actor.Move({x, y}, Position(x, y), seconds);
}

void MobileWorld::PlayAttack(std::int32_t attackerType, std::int32_t attackerId, std::int32_t targetType,
                             std::int32_t targetId, std::int32_t playerId, std::int32_t pose, std::int32_t reduction) {
    // The local player lives in avatar, outside the actors map, so its id has to be tested before
    // the map is searched. An unknown attacker ends the call without effect, while an unknown
    // target is handed on as null and the attacker still plays its pose.
    auto lookUp = [&](std::int32_t type, std::int32_t id) -> MobileSceneActor* {
        if (type == 1 && id == playerId) return avatar.get();
        const auto found = actors.find({type, id});
        return found == actors.end() ? nullptr : found->second.get();
    };
    if (MobileSceneActor* attacker = lookUp(attackerType, attackerId)) {
        attacker->PlayAttack(lookUp(targetType, targetId), pose, reduction);
    }
}

void MobileWorld::DefeatActor(MobileSceneActor& actor, std::int32_t type) {
    actor.Defeat(type == 3);
    RemoveDefeatedActorEffects(actor);
}

void MobileWorld::UpdatePlayerAppearance(std::int32_t id, const MobilePlayerAppearance& look) {
    if (MobileSceneActor* actor = PlayerActor(id)) actor->ChangeAppearance(look);
}

void MobileWorld::UpdatePlayerMorph(std::int32_t id, std::int32_t morph) {
    MobileSceneActor* actor = PlayerActor(id);
    if (!actor) return;
    // The edit is made on a copy, so actor->Look still holds the old look when ChangeAppearance
    // receives the new one.
    MobilePlayerAppearance look = actor->Look;
    look.Morph = morph;
    actor->ChangeAppearance(look);
}

void MobileWorld::UpdatePlayerStyle(std::int32_t id, const MobilePlayerAppearance& style) {
    MobileSceneActor* actor = PlayerActor(id);
    if (!actor) return;
    MobilePlayerAppearance look = style;
    look.Morph = actor->Look.Morph;
    actor->ChangeAppearance(look);
}

void MobileWorld::UpdatePlayerFairy(std::int32_t id, const MobileFairyState& fairy) {
    if (MobileSceneActor* actor = PlayerActor(id)) actor->Fairy = fairy;
}

void MobileWorld::UpdateEquipmentGrades(std::int32_t id, MobileEquipmentGrade weapon, MobileEquipmentGrade armor) {
    if (MobileSceneActor* actor = PlayerActor(id)) actor->SetEquipmentGrades(weapon, armor);
}

void MobileWorld::SetPlayerWingUpgrade(std::int32_t id, std::int32_t morph, std::int32_t upgrade) {
    if (MobileSceneActor* actor = PlayerActor(id)) actor->WingEffectId = WingEffectId(morph, upgrade);
}

// The upgrade steps join up without gaps: 1 and 2 give 1200, 9 and 10 give 1204, 11 gives 1205, 14
// gives 1208, and 15 to 20 all give 1209. Morphs outside the two ranges and upgrades outside 1 to
// 20 have no effect.
std::int32_t MobileWorld::WingEffectId(std::int32_t morph, std::int32_t upgrade) {
    const bool winged = (morph >= 1 && morph <= 19) || (morph >= 104 && morph <= 106);
    if (!winged || upgrade <= 0 || upgrade >= 21) return 0;
    if (upgrade >= 15) return 1209;
    if (upgrade >= 11) return upgrade + 1194;
    return 1200 + (upgrade - 1) / 2;
}

// The header counts as field 0, so a packet with two arguments has a count of 3. Branches check
// their fields before they touch an actor, and a packet that does not match is dropped without a
// partial change.
void MobileWorld::HandleActorPresentationPacket(const GamePacket& fields) {
    const std::size_t n = fields.Count();
    std::int32_t type = 0;
    MobileSceneActor* actor = nullptr;
    // On success this fills both type and actor, which the branches read only after it has
    // returned true.
    auto find = [&](std::size_t a, std::size_t b) { return TryFindActor(fields[a], fields[b], type, actor); };
    const std::string& header = fields.Header();

    if (header == "cl") {
        if (n < 3 || n > 5 || (fields[2] != "0" && fields[2] != "1")) return;
        // The five-field form is accepted only as an active cloak whose last field is 127; it is
        // what sets the third argument of SetCloak.
        if (n == 5 && (fields[2] != "1" || fields[4] != "127")) return;
        const auto id = TryReadPresenceId(fields[1]);
        if (!id) return;
        if (MobileSceneActor* player = PlayerActor(*id)) {
            player->SetCloak(fields[2] == "1", player == avatar.get(), n == 5);
        }
    } else if (header == "su") {
        if (n < 16 || !find(3, 4)) return;
        // Defeat is tested first, so a killing hit never also plays the hit reaction. Otherwise
        // the reaction needs one of four hit modes and a positive field 13; an unreadable number
        // counts as 0 and plays nothing.
        if (fields[11] == "0") {
            DefeatActor(*actor, type);
        } else if ((fields[14] == "0" || fields[14] == "3" || fields[14] == "5" || fields[14] == "6") &&
                   fields.TryInt(13).value_or(0) > 0) {
            actor->PlayHitReaction();
        }
    } else if (header == "die") {
        if (n >= 3 && find(1, 2)) DefeatActor(*actor, type);
    } else if (header == "ctl") {
        if (n < 4 || fields[1] != "2" || !find(1, 2)) return;
        // Zero releases the companion, and any other value makes it the local player's, whatever
        // the number is.
        if (fields[3] == "0") {
            actor->CompanionOwner.reset();
        } else {
            actor->CompanionOwner = avatarId;
        }
    } else if (header == "dir") {
        const auto direction = fields.TryInt(3);
        if (n != 4 || !direction || *direction < 0 || *direction > 7 || !find(1, 2)) return;
        actor->Direction = *direction;
    } else if (header == "guri") {
        if (n == 6 && fields[1] == "0") {
            const auto count = fields.TryInt(4);
            const auto interval = fields.TryInt(5);
            // A count of 0 is allowed, and larger counts are capped at 8: a packet asking for 20
            // afterimages sets 8.
            if (!count || *count < 0 || !interval || !find(2, 3)) return;
            actor->SetAfterimages(std::min(*count, 8), static_cast<float>(*interval));
        } else if (n >= 4 && fields[1] == "2") {
            if (find(2, 3)) actor->SetGesture(43, false);
        } else if (n >= 5 && fields[1] == "6") {
            const auto pose = fields.TryInt(4);
            if (!pose || *pose < 0 || *pose > 127 || !find(2, 3)) return;
            actor->SetGesture(*pose, true);
        }
    } else if (header == "pidx") {
        const auto party = fields.TryInt(1);
        if (n < 2 || !party) return;
        // Entries look like "1.42", where the part after the prefix is the player id. With party
        // 5, "1.42 1.77 2.9" puts players 42 and 77 in party 5 and skips the last entry. A
        // negative party removes the listed players; players not listed keep their entry.
        for (std::size_t i = 2; i < n; ++i) {
            const std::string& entry = fields[i];
            if (entry.rfind("1.", 0) != 0) continue;
            const auto id = Text::TryParseInt(std::string_view(entry).substr(2));
            if (!id) continue;
            if (*party < 0) {
                actorParties.erase(*id);
            } else {
                actorParties[*id] = *party;
            }
        }
    } else if (header == "rest") {
        if (n < 4 || !find(1, 2)) return;
        if (fields[3] == "1") {
            actor->SetGesture(1, true);
        } else {
            actor->SetGesture(0, false);
        }
    } else if (header == "dance") {
        if (n == 1) {
            // A negative time means that no dance is on, which PlayerReadyToRest requires before
            // the local player may rest.
            worldDanceAt = -1;
        } else if (n == 2 && fields[1] == "2") {
            worldDanceAt = GetEngine().GetTime().UnscaledTime();
        }
    } else if (header == "pflag") {
        if (n != 4 || fields[1] != "1") return;
        const auto id = TryReadPresenceId(fields[2]);
        const auto flag = Text::TryParseULong(fields[3]);
        if (!id || !flag) return;
        // The set is keyed by player id and needs no actor, so a flag may arrive before its player
        // does. Repeating the same flag changes nothing.
        if (*flag != 0) {
            personalShopOwners.insert(*id);
        } else {
            personalShopOwners.erase(*id);
        }
    } else if (header == "c_mode") {
        const auto form = fields.TryInt(3);
        if (n >= 4 && fields[1] == "3" && form && find(1, 2)) actor->ChangeCreatureForm(*form);
    } else if (header == "revive") {
        if (n >= 3 && find(1, 2)) actor->Revive(actor == avatar.get());
    }
}

}  // namespace quorvel
