/*
 * Routes appearance packets to the local player's look or to other players in the world. Each
 * handler checks its fields, builds a look and compares the id with the stored local one: a match
 * goes through the target HUD, another id to the world. Worn gear is cached separately, because it
 * can arrive before there is a local look. MapPlayerAppearance joins the two on entering a map and
 * stores the result under the current player id, which later packets are matched against.
 */
#include "world/PlayerAppearance.h"

#include <map>

#include "app/MobileApp.h"
#include "combat/Equipment.h"
#include "play/TargetHud.h"
#include "world/MobileWorld.h"

namespace quorvel {

void PlayerAppearance::HandlePlayerAppearancePacket(const GamePacket& fields) {
    if (fields.Is("c_info")) {
        HandleCharacterInfo(fields);
    } else if (fields.Is("c_mode")) {
        HandleMorph(fields);
    } else if (fields.Is("eq")) {
        HandleVisibleEquipment(fields);
    } else if (fields.Is("equip")) {
        HandleWornEquipment();
    } else if (fields.Is("pairy")) {
        HandleFairy(fields);
    }
}

MobileWornGear PlayerAppearance::KnownGear() const {
    if (localWornGear) return *localWornGear;
    if (localPlayerAppearance) return localPlayerAppearance->second.Gear;
    // A negative slot becomes a huge unsigned number here and fails the bounds check below, which
    // leads to empty gear.
    const auto slot = static_cast<std::size_t>(app_.characterSlot);
    if (slot < app_.characters.size() && app_.characters[slot]) return app_.characters[slot]->Gear;
    return {};
}

void PlayerAppearance::HandleCharacterInfo(const GamePacket& fields) {
    const auto id = fields.TryInt(6);
    // While the world is being entered any valid id is accepted; afterwards only the id of the
    // current player is.
    if (fields.Count() < 14 || !id || (!app_.enteringWorld && *id != app_.playerId)) return;
    const MobilePlayerAppearance look{.Class = fields.Int(11),
                                      .Gender = fields.Int(8),
                                      .Hair = fields.Int(9),
                                      .HairColor = fields.Int(10),
                                      .Morph = fields.Int(13),
                                      .Gear = KnownGear()};
    app_.targetHud->UpdateLocalPlayerAppearance(*id, look);
}

void PlayerAppearance::HandleMorph(const GamePacket& fields) {
    const auto id = fields.TryInt(2);
    const auto morph = fields.TryInt(3);
    if (fields.Count() < 4 || fields[1] != "1" || !id || !morph) return;
    if (localPlayerAppearance && localPlayerAppearance->first == *id) {
        // Works on a copy so that only the morph changes and the class, hair and gear are kept.
        MobilePlayerAppearance look = localPlayerAppearance->second;
        look.Morph = *morph;
        app_.targetHud->UpdateLocalPlayerAppearance(*id, look);
    } else if (app_.inWorld) {
        app_.world->UpdatePlayerMorph(*id, *morph);
    }
    // Runs for the local player as well as for others. A packet of only four fields sets the
    // upgrade to 0.
    if (app_.inWorld) app_.world->SetPlayerWingUpgrade(*id, *morph, fields.Count() >= 5 ? fields.Int(4) : 0);
}

void PlayerAppearance::HandleVisibleEquipment(const GamePacket& fields) {
    const auto id = fields.TryInt(1);
    if (fields.Count() < 8 || !id) return;
    const MobilePlayerAppearance look{.Class = fields.Int(6),
                                      .Gender = fields.Int(3),
                                      .Hair = fields.Int(4),
                                      .HairColor = fields.Int(5),
                                      .Morph = 0,
                                      .Gear = MobileWornGear::FromVisualList(fields[7])};
    // The two grades are optional: a packet with 8 or 9 fields still changes the look but leaves
    // the grades as they were.
    if (fields.Count() >= 10) {
        app_.world->UpdateEquipmentGrades(*id, MobileEquipmentGrade::Read(fields[8]),
                                          MobileEquipmentGrade::Read(fields[9]));
    }
    if (localPlayerAppearance && localPlayerAppearance->first == *id) {
        // Caching the gear here makes KnownGear prefer it for the next "c_info".
        localWornGear = look.Gear;
        MobilePlayerAppearance dressed = look;
        // The packet's look is built with morph 0, so the stored morph is put back; otherwise
        // changing equipment would end the local player's transformation.
        dressed.Morph = localPlayerAppearance->second.Morph;
        app_.targetHud->UpdateLocalPlayerAppearance(*id, dressed);
    } else if (app_.inWorld) {
        app_.world->UpdatePlayerStyle(*id, look);
    }
}

void PlayerAppearance::HandleWornEquipment() {
    // The equipment state has already read the same packet into its worn-equipment map.
    const auto& worn = app_.equipment->wornEquipment;
    std::map<std::int32_t, std::int32_t> items;
    for (const auto& [slot, item] : worn) items[slot] = item.Vnum;
    // Stored before the check for a local look, so gear that arrives early is still there for
    // MapPlayerAppearance.
    localWornGear = MobileWornGear::FromEquipment(items);
    if (!localPlayerAppearance) return;
    auto grade = [&worn](std::int32_t slot) {
        const auto found = worn.find(slot);
        return found == worn.end() ? MobileEquipmentGrade{}
                                   : MobileEquipmentGrade{found->second.Rarity, found->second.Upgrade};
    };
    const std::int32_t id = localPlayerAppearance->first;
    // Slots 0 and 1 are the primary weapon and the armor, the same numbers FromEquipment reads. An
    // empty slot gives a default grade, which clears the earlier one.
    app_.world->UpdateEquipmentGrades(id, grade(0), grade(1));
    MobilePlayerAppearance look = localPlayerAppearance->second;
    look.Gear = *localWornGear;
    app_.targetHud->UpdateLocalPlayerAppearance(id, look);
}

void PlayerAppearance::HandleFairy(const GamePacket& fields) {
    const auto id = fields.TryInt(2);
    const auto kind = fields.TryInt(3);
    if (fields.Count() < 7 || fields[1] != "1" || !id || !kind) return;
    // Only kind 4 carries a fairy to show; any other kind sends the default state, which replaces
    // the previous fairy.
    const MobileFairyState fairy = *kind == 4 ? MobileFairyState{true, fields.Int(4), fields.Int(5), fields.Int(6)}
                                              : MobileFairyState{};
    app_.world->UpdatePlayerFairy(*id, fairy);
    app_.targetHud->UpdateTargetFairy(*id, fairy);
    if (*id == app_.playerId) app_.equipment->ScheduleEquipmentRefresh(Equipment::EquipmentTab::Character);
}

MobilePlayerAppearance PlayerAppearance::MapPlayerAppearance(const MobilePlayerAppearance& lobby) {
    MobilePlayerAppearance look = lobby;
    // A stored look for the same player wins over the lobby's, since packets may have changed it.
    // Without one, or with one for another id, the lobby look is used with the cached gear laid
    // over it.
    if (localPlayerAppearance && localPlayerAppearance->first == app_.playerId) {
        look = localPlayerAppearance->second;
    } else if (localWornGear) {
        look.Gear = *localWornGear;
    }
    localPlayerAppearance = std::pair(app_.playerId, look);
    return look;
}

}  // namespace quorvel
